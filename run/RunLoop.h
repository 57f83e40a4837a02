// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "Decimal.h"
#include "FrameSchedule.h"
#include "RunState.h"

#include <chrono>
#include <string>
#include <string_view>
#include <type_traits>

inline constexpr std::string_view ButtonRunningText = "計測中♪";
inline constexpr std::string_view ButtonDoneText = "RETRY?";
inline constexpr std::string_view ResultSuffix = "杯食べた。";

enum class RunEnd { Finished, ViewGone };

// A run's length on the monotonic clock, which a step of the wall clock (set by hand or by NTP,
// or moved on by a resume from suspend) leaves alone: the target second ends a run only once the
// shortest length has passed, and a run ends at the first cue after the longest in any case.
inline constexpr MonotonicTime ShortestRun = std::chrono::seconds(9);
inline constexpr MonotonicTime LongestRun = std::chrono::seconds(10);

// In place of a monotonic clock, for a scripted wall clock given alone: the run then ends on the
// target second only, as on a wall clock that never steps.
struct NoMonotonicClock { };

inline void ApplyEffect(const FrameCue& cue, std::int64_t& count, int& tick)
{
    switch (cue.Effect) {
    case CueEffect::None:
        break;
    case CueEffect::AddServing:
        ++count;
        break;
    case CueEffect::RestartCycle:
        tick = 0;
        break;
    }
}

// One whole run on `view`, a RunView, on `readClock()`, the wall clock's reader or a scripted
// clock, bounded by `monotonic()`. A template so that a run on a view of a final class calls it
// directly. The reader is the run's own, so that what it keeps stays in registers.
template <typename View, typename ReadClock, typename Monotonic>
RunEnd RunLoop(RunState& state, View& view, ReadClock readClock, Monotonic&& monotonic)
{
    constexpr bool bounded = !std::is_same_v<std::remove_cvref_t<Monotonic>, NoMonotonicClock>;
    const auto now = [&monotonic] {
        if constexpr (bounded)
            return MonotonicTime(monotonic());
        else
            return MonotonicTime();
    };
    view.SetButtonText(ButtonRunningText);
    // Read on both sides of the start reading: on a wall clock that does not step, the target
    // second then always comes more than 9 s after the one and within 10 s of the other, and the
    // bounds never decide the end.
    const MonotonicTime began = now();
    state.Target = TargetSecond(SecondsNow(readClock));
    const MonotonicTime deadline = now() + LongestRun;
    state.Tick = 0;
    view.ShowFrame(0);

    // The loop keeps the record's fields in locals, which stay in registers instead of being
    // reloaded after every call on the view; the record is brought up to date at every cue and at
    // the end. The pace is read once, for the cues' ticks.
    std::int64_t count = state.Count;
    int tick = state.Tick;
    const SecondsText target = state.Target;
    CueTrack cues(state.PaceFactor);
    DecimalBuffer buffer;
    for (;;) {
        if (++tick == cues.NextTick()) [[unlikely]] {
            const FrameCue& cue = cues.Fire();
            view.ShowFrame(cue.Frame);
            ApplyEffect(cue, count, tick);
            state.Count = count;
            state.Tick = tick;
            if (!view.ProcessPendingEvents()) {
                state.Count = 0;
                return RunEnd::ViewGone;
            }
            // The iteration's end at a cue, where the deadline is checked too: cues come
            // microseconds apart, and a reading of the monotonic clock in every iteration would
            // cost the loop. Written out apart from the end below, which stays as lean as it was.
            view.SetCountText(WriteDecimal(count, buffer));
            if (SecondsNow(readClock) == target) {
                if (!bounded || now() - began >= ShortestRun)
                    break;
            } else if (bounded && now() >= deadline) {
                break;
            }
            continue;
        }
        view.SetCountText(WriteDecimal(count, buffer));
        if (SecondsNow(readClock) == target && (!bounded || now() - began >= ShortestRun))
            break;
    }
    state.Count = count;
    state.Tick = tick;

    std::string result(WriteDecimal(state.Count, buffer));
    result += ResultSuffix;
    view.SetCountText(result);
    view.SetButtonText(ButtonDoneText);
    state.Count = 0;
    return RunEnd::Finished;
}
