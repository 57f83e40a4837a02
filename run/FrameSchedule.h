// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>

// The pictures of the eating animation; a frame index is 0 to FrameCount - 1.
inline constexpr int FrameCount = 7;

// The scale of the schedule; fixed in the program.
inline constexpr int FixedPaceFactor = 5;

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

// What the run relies on, checked whenever the table changes.
constexpr bool CheckSchedule()
{
    int servings = 0;
    for (std::size_t i = 0; i < FrameSchedule.size(); ++i) {
        const FrameCue& cue = FrameSchedule[i];
        if (cue.Frame < 0 || cue.Frame >= FrameCount)
            return false;
        // The scaled cues fire in table order at every pace, after the first cue.
        if (i > 0 && (!cue.Scaled || cue.BaseTick <= (i > 1 ? FrameSchedule[i - 1].BaseTick : 1)))
            return false;
        // Only the last cue closes the cycle; anywhere else, later cues would never fire.
        if ((cue.Effect == CueEffect::RestartCycle) != (i == FrameSchedule.size() - 1))
            return false;
        servings += cue.Effect == CueEffect::AddServing;
    }
    const FrameCue& first = FrameSchedule.front();
    return !first.Scaled && first.BaseTick == 1 && servings == 1;
}
static_assert(CheckSchedule(),
    "the schedule must start unscaled at 1, rise strictly, show frames 0 to FrameCount - 1, count "
    "one serving per cycle and close the cycle with its last cue");

// The first cue with `effect`; every effect the run relies on has one.
constexpr const FrameCue& CueWith(CueEffect effect)
{
    for (const FrameCue& cue : FrameSchedule)
        if (cue.Effect == effect)
            return cue;
    return FrameSchedule.front();
}

// The frame at which a serving is counted: the bite.
inline constexpr int BiteFrame = CueWith(CueEffect::AddServing).Frame;

// At the fixed pace a serving is counted at the 5000th iteration of each cycle of 13500: the
// numbers that the tests and readers of the benchmarks' figures go by.
static_assert(CueWith(CueEffect::AddServing).FiresAt(FixedPaceFactor) == 5000
    && CueWith(CueEffect::RestartCycle).FiresAt(FixedPaceFactor) == 13500);

// The first cue that fires at `tick`, or nullptr when the iteration changes no frame.
constexpr const FrameCue* LookUpCue(int tick, int paceFactor)
{
    for (const FrameCue& cue : FrameSchedule) {
        if (cue.FiresAt(paceFactor) == tick)
            return &cue;
    }
    return nullptr;
}

// The schedule as a run steps through it: the cues' ticks at the run's pace, worked out once at
// its start, and the cue that comes next. Tick only climbs by one from 0 and the cues rise in
// table order, so the next cue is the only one that can fire: an iteration holds Tick against
// its tick alone, and fires what LookUpCue would find.
class CueTrack {
public:
    explicit constexpr CueTrack(int paceFactor)
    {
        for (std::size_t i = 0; i < FrameSchedule.size(); ++i)
            ticks[i] = FrameSchedule[i].FiresAt(paceFactor);
    }

    constexpr int NextTick() const { return ticks[next]; }

    // The next cue, which has just fired; the one after it is next from now on.
    constexpr const FrameCue& Fire()
    {
        const FrameCue& cue = FrameSchedule[next];
        next = cue.Effect == CueEffect::RestartCycle ? 0 : next + 1;
        return cue;
    }

private:
    std::array<int, FrameSchedule.size()> ticks {};
    std::size_t next = 0;
};
