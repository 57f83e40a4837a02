// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Clock.h"
#include "FrameSchedule.h"

#include <cstdint>

// The window's one record of run state; it carries over from one run to the next.
struct RunState {
    std::int64_t Count = 0; // servings eaten in the current run
    SecondsText Target {}; // the seconds text at which the run ends
    int Tick = 0; // iterations since the last cycle reset
    int PaceFactor = FixedPaceFactor; // scale of the frame schedule
};
