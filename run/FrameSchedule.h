// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>

// What follows a cue's frame change.
enum class CueEffect { None, AddServing, RestartCycle };

struct FrameCue {
    int BaseTick; // the Tick it fires at, times PaceFactor when Scaled
    bool Scaled;
    int Frame;
    CueEffect Effect;

    constexpr int FiresAt(int paceFactor) const
    {
        return Scaled ? BaseTick * paceFactor : BaseTick;
    }
};

// One eating cycle, stepped by loop iterations rather than time, so a faster machine eats more.
// The last cue shows frame 1; frame 0 comes back one iteration later through the first.
inline constexpr std::array<FrameCue, 8> FrameSchedule { {
    { 1, false, 0, CueEffect::None },
    { 600, true, 1, CueEffect::None },
    { 800, true, 2, CueEffect::None },
    { 1000, true, 3, CueEffect::AddServing },
    { 1300, true, 4, CueEffect::None },
    { 1500, true, 5, CueEffect::None },
    { 2500, true, 6, CueEffect::None },
    { 2700, true, 1, CueEffect::RestartCycle },
} };

// The first cue that fires at `tick`, or nullptr when the iteration changes no frame.
constexpr const FrameCue* LookUpCue(int tick, int paceFactor)
{
    for (const FrameCue& cue : FrameSchedule) {
        if (cue.FiresAt(paceFactor) == tick)
            return &cue;
    }
    return nullptr;
}
