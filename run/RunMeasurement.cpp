// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "RunMeasurement.h"

RunEnd RunMeasurement(RunState& state, RunView& view)
{
    // `View` is the abstract RunView here, so the loop's view calls stay virtual.
    return RunLoop(state, view, WallClockReader(), CoarseMonotonicNow);
}

RunEnd RunMeasurement(RunState& state, RunView& view, const TimeSource& clock)
{
    // With no bounds, a clock that never shows the target second runs until the view goes.
    return RunLoop(state, view, clock, NoMonotonicClock());
}

RunEnd RunMeasurement(
    RunState& state, RunView& view, const TimeSource& clock, const MonotonicSource& monotonic)
{
    // RunLoop copies `clock` but takes `monotonic` by reference.
    return RunLoop(state, view, clock, monotonic);
}
