// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "RunMeasurement.h"

#include "Decimal.h"
#include "FrameSchedule.h"

#include <array>
#include <string>

namespace {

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

// `readClock()` gives the time of day: the wall clock's own function, or a scripted clock.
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

RunEnd RunMeasurement(RunState& state, RunView& view)
{
    return RunLoop(state, view, TimeOfDayText);
}

RunEnd RunMeasurement(RunState& state, RunView& view, const TimeSource& clock)
{
    return RunLoop(state, view, clock);
}
