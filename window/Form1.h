#pragma once

#include "Clock.h"
#include "Pictures.h"
#include "RunState.h"
#include "RunView.h"

#include <QWidget>

#include <string>

class QLabel;
class QPushButton;

// The program's only window: the girl, the count over the bottom of her picture, the button.
class Form1 : public QWidget, public RunView {
    Q_OBJECT

public:
    explicit Form1(TimeSource clock = WallClock, QWidget* parent = nullptr);

    void SetButtonText(std::string_view text) override;
    void ShowFrame(int frame) override;
    bool ProcessPendingEvents() override;
    void SetCountText(std::string_view text) override;

    const RunState& State() const { return state; }
    bool IsRunning() const { return running; }

    // Placed over the screen's free area once, before it is first shown; not where the
    // compositor places windows itself (Wayland).
    void CentreOnScreen();

    // Declared bottom first: a later sibling is drawn over an earlier one.
    QLabel* const Image1;
    QLabel* const Label1;
    QPushButton* const Command1;
    const FrameSet Image2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitialiseForm1();
    void Command1Click();

    RunState state;
    const TimeSource clock;
    bool running = false;
    bool closedDuringRun = false;
    std::string countText; // what the label shows, to skip conversions when it is unchanged
};
