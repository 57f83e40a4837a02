// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "RunLoop.h"
#include "RunState.h"
#include "RunView.h"

#include <concepts>
#include <type_traits>

// One whole run: spins until the clock's seconds field shows the second ten seconds after the
// start, counting one serving per eating cycle; whatever the wall clock does, it lasts between
// ShortestRun and LongestRun on the monotonic clock. Returns ViewGone, having left the view alone
// since, when the window was closed during the run.
//
// On the wall clock, read directly in every iteration.
RunEnd RunMeasurement(RunState& state, RunView& view);
// On a scripted wall clock alone, for tests: each reading is a call through the std::function,
// and the run ends on the target second only.
RunEnd RunMeasurement(RunState& state, RunView& view, const TimeSource& clock);
// On a scripted wall clock and a scripted monotonic clock, for tests.
RunEnd RunMeasurement(
    RunState& state, RunView& view, const TimeSource& clock, const MonotonicSource& monotonic);

template <typename View>
concept FinalRunView = std::derived_from<View, RunView> && std::is_final_v<View>;

// On the wall clock, for a view of a final class: the loop calls it directly, and what the view
// does in every iteration is compiled into the loop rather than called through RunView.
template <FinalRunView View> RunEnd RunMeasurement(RunState& state, View& view)
{
    return RunLoop(state, view, WallClockReader(), CoarseMonotonicNow);
}
