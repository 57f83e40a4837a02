// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "CommandButton.h"
#include "CountLabel.h"
#include "EventBeat.h"
#include "PictureView.h"
#include "Pictures.h"
#include "RefreshBeat.h"
#include "RunState.h"
#include "RunView.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QPushButton;

// Counts and results up to this many digits fit Label1 whole: today's machines score five, one
// a hundred times as fast seven.
inline constexpr int LongestCount = 7;

// What a run of `length`, `cpu` of which the processor was the run's, says of itself: below
// BusyShare, that another program took the rest and the score is low by about as much.
inline constexpr double BusyShare = 0.95;
QString RunReport(MonotonicTime length, MonotonicTime cpu);

// The kinds of text Label1 shows: the ready text, and counts and results of each length.
QList<TextKind> Label1Texts();

// Where no font has Japanese, a line saying so and which package has one; empty otherwise.
QString MissingJapaneseFont();

// The program's only window: the girl, the count over the bottom of her picture, the button.
class Form1 final : public QWidget, public RunView {
    Q_OBJECT

public:
    // On the wall clock and the coarse monotonic clock, as the program runs.
    Form1();
    // Runs on `scriptedClock`, for tests; and paces the screen and the events by `monotonic`, and
    // tells a run's share of the processor by `cpu`, where they are given.
    explicit Form1(
        TimeSource scriptedClock, MonotonicSource monotonic = {}, CpuTimeSource cpu = {});

    void SetButtonText(std::string_view text) override;
    void ShowFrame(int frame) override;
    bool ProcessPendingEvents() override;
    // The run calls it in every iteration and the text changes once per eating cycle: it is only
    // noted, and taken at the run's next call on the window (see RunView).
    void SetCountText(std::string_view text) override { givenCount = text; }
    // Outside a run: Label1 shows `text` at once.
    void ShowCountText(std::string_view text)
    {
        SetCountText(text);
        TakeCountText();
    }

    const RunState& State() const { return state; }
    bool IsRunning() const { return running; }

    // Declared bottom first: a later sibling is drawn over an earlier one.
    PictureView* const Image1;
    CountLabel* const Label1;
    QPushButton* const Command1;
    // Drawn for the scale of the screen the window is on.
    FrameSet Image2;
    FrameChanges Image2Changes;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void InitialiseForm1();
    // The frames and the label's fit for the window's scale, where they are for another.
    void FitToScale();
    void Command1Click();
    // Hands `frame` and the count text the run last gave to Image1 and Label1, which repaint
    // what changed.
    void Present(int frame);
    void TakeCountText();
    // Label1's name follows the count during a run at most once per CountNameSpacing; the run's
    // end tells the result once.
    void NameCount(MonotonicTime now);
    void TellResult();
    MonotonicTime Now() const { return monotonic ? monotonic() : CoarseMonotonicNow(); }
    MonotonicTime CpuNow() const { return cpu ? cpu() : ThreadCpuTime(); }
    // After a run, what Label1 tells of it when asked: how long it ran, and how much of that the
    // processor was the run's.
    void TellRun(MonotonicTime length, MonotonicTime cpu);

    RunState state;
    const TimeSource scriptedClock; // empty: the wall clock
    const MonotonicSource monotonic; // empty: the coarse monotonic clock
    const CpuTimeSource cpu; // empty: the thread's processor time
    bool running = false;
    bool closedDuringRun = false;
    // During a run the frame and the count text are recorded, and shown once per refresh of the
    // screen; events are handled once a tick of the coarse clock (see EventSpacing), and
    // whenever a paint is waiting.
    RefreshBeat refresh;
    EventBeat events;
    bool paintWaiting = false;
    int shownFrame = 0;
    std::string_view givenCount; // the run's text, until taken
    std::string countText;
    bool countChanged = false;
    std::optional<MonotonicTime> countNamedAt; // this run's last naming of Label1 by its count
    qreal fittedScale = 0; // of Image2 and Label1's fits
};
