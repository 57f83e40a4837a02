// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "RunMeasurement.h"

RunEnd RunMeasurement(RunState& state, RunView& view)
{
    return RunLoop(state, view, WallClockReader());
}

RunEnd RunMeasurement(RunState& state, RunView& view, const TimeSource& clock)
{
    return RunLoop(state, view, clock);
}
