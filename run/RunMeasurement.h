// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "RunState.h"
#include "RunView.h"

#include <string_view>

inline constexpr std::string_view ButtonRunningText = "計測中♪";
inline constexpr std::string_view ButtonDoneText = "RETRY?";
inline constexpr std::string_view ResultSuffix = "杯食べた。";

enum class RunEnd { Finished, ViewGone };

// One whole run: spins until the clock's seconds field shows the second ten seconds after the
// start, counting one serving per eating cycle. Returns ViewGone, having left the view alone
// since, when the window was closed during the run.
//
// On the wall clock, read directly in every iteration.
RunEnd RunMeasurement(RunState& state, RunView& view);
// On a scripted clock, for tests: each reading is a call through the std::function.
RunEnd RunMeasurement(RunState& state, RunView& view, const TimeSource& clock);
