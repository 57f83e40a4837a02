// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "RunMeasurement.h"

#include "FrameSchedule.h"

#include <array>
#include <string>

namespace {

// Room for any int64 in decimal and the result suffix.
using DecimalBuffer = std::array<char, 32>;

// Decimal without leading zeros, by hand: this runs once per iteration.
std::string_view WriteDecimal(std::int64_t value, DecimalBuffer& buffer)
{
    char* end = buffer.data() + buffer.size();
    char* p = end;
    const bool negative = value < 0;
    // Work in the negative range so that the most negative value does not overflow.
    std::int64_t rest = negative ? value : -value;
    do {
        *--p = char('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        *--p = '-';
    return { p, std::size_t(end - p) };
}

void ApplyEffect(const FrameCue& cue, RunState& state)
{
    switch (cue.Effect) {
    case CueEffect::None:
        break;
    case CueEffect::AddServing:
        ++state.Count;
        break;
    case CueEffect::RestartCycle:
        state.Tick = 0;
        break;
    }
}

// `readClock` is the wall clock itself or a TimeSource; see RunMeasurement.
template <typename ReadClock>
RunEnd RunLoop(RunState& state, RunView& view, const ReadClock& readClock)
{
    view.SetButtonText(ButtonRunningText);
    state.Target = TargetSecond(SecondsNow(readClock));
    state.Tick = 0;
    view.ShowFrame(0);

    // Nothing changes the pace during a run; a local copy lets the cue ticks stay in registers
    // instead of being reloaded after every call on the view.
    const int paceFactor = state.PaceFactor;
    DecimalBuffer buffer;
    for (;;) {
        ++state.Tick;
        if (const FrameCue* cue = LookUpCue(state.Tick, paceFactor)) {
            view.ShowFrame(cue->Frame);
            ApplyEffect(*cue, state);
            if (!view.ProcessPendingEvents()) {
                state.Count = 0;
                return RunEnd::ViewGone;
            }
        }
        view.SetCountText(WriteDecimal(state.Count, buffer));
        if (SecondsNow(readClock) == state.Target)
            break;
    }

    std::string result(WriteDecimal(state.Count, buffer));
    result += ResultSuffix;
    view.SetCountText(result);
    view.SetButtonText(ButtonDoneText);
    state.Count = 0;
    return RunEnd::Finished;
}

}

RunEnd RunMeasurement(RunState& state, RunView& view, const TimeSource& clock)
{
    // The wall clock is called directly: going through std::function in every iteration would
    // be part of the score.
    if (const auto* function = clock.target<TimeText (*)()>();
        function && *function == &TimeOfDayText)
        return RunLoop(state, view, TimeOfDayText);
    return RunLoop(state, view, clock);
}
