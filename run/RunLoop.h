// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "Decimal.h"
#include "FrameSchedule.h"
#include "RunState.h"

#include <string>
#include <string_view>

inline constexpr std::string_view ButtonRunningText = "計測中♪";
inline constexpr std::string_view ButtonDoneText = "RETRY?";
inline constexpr std::string_view ResultSuffix = "杯食べた。";

enum class RunEnd { Finished, ViewGone };

inline void ApplyEffect(const FrameCue& cue, RunState& state)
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

// One whole run on `view`, a RunView, and `readClock()`, the wall clock's reader or a scripted
// clock. A template so that a run on a view of a final class calls it directly.
template <typename View, typename ReadClock>
RunEnd RunLoop(RunState& state, View& view, ReadClock&& readClock)
{
    view.SetButtonText(ButtonRunningText);
    state.Target = TargetSecond(SecondsNow(readClock));
    state.Tick = 0;
    view.ShowFrame(0);

    // The loop works on a copy of the record, which stays in registers instead of being reloaded
    // after every call on the view; the record is brought up to date at every cue and at the end.
    RunState run = state;
    DecimalBuffer buffer;
    for (;;) {
        ++run.Tick;
        if (const FrameCue* cue = LookUpCue(run.Tick, run.PaceFactor)) {
            view.ShowFrame(cue->Frame);
            ApplyEffect(*cue, run);
            state = run;
            if (!view.ProcessPendingEvents()) {
                state.Count = 0;
                return RunEnd::ViewGone;
            }
        }
        view.SetCountText(WriteDecimal(run.Count, buffer));
        if (SecondsNow(readClock) == run.Target)
            break;
    }
    state = run;

    std::string result(WriteDecimal(state.Count, buffer));
    result += ResultSuffix;
    view.SetCountText(result);
    view.SetButtonText(ButtonDoneText);
    state.Count = 0;
    return RunEnd::Finished;
}
