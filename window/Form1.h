// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "CommandButton.h"
#include "CountLabel.h"
#include "PictureView.h"
#include "Pictures.h"
#include "RunState.h"
#include "RunView.h"

#include <QWidget>

#include <array>
#include <chrono>

class QPushButton;

// The texts Label1 shows, as far as their ink goes in `font`: the ready text, and for every digit
// a count and a result of five digits that begin with it, and a count that ends with it.
QStringList Label1Texts(const QFont& font);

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

    // Declared bottom first: a later sibling is drawn over an earlier one.
    PictureView* const Image1;
    CountLabel* const Label1;
    QPushButton* const Command1;
    const FrameSet Image2;
    const FrameChanges Image2Changes;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitialiseForm1();
    void Command1Click();
    // Hands what the run last asked for to Image1 and Label1, which repaint what changed.
    void Present();

    RunState state;
    const TimeSource clock;
    bool running = false;
    bool closedDuringRun = false;
    // During a run the frame and the count text are recorded, and shown once per refresh of
    // the screen: a frame changes about every 0.06 ms, and the screen shows a new picture
    // every 16 ms or so.
    std::chrono::steady_clock::duration paintInterval {};
    std::chrono::steady_clock::time_point nextPaint {};
    int wantedFrame = 0;
    int shownFrame = 0;
    // The run sets the text in every iteration, and it changes once per eating cycle: it is
    // kept as given and converted for the label only when shown.
    std::array<char, 64> countText {};
    std::size_t countLength = 0;
    bool countChanged = false;
};
