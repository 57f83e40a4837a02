// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "BenchCommon.h"
#include "Decimal.h"

#include <ctime>
#include <limits>

// The run's steps written inline in one plain function, as the figure the run through a view is
// held against.

inline volatile char ReferenceSink;

// The time of day's seconds field by the program's own rule: one reading of the coarse wall clock
// per call, the zone's rules applied only when the clock shows a new second.
struct ReferenceClock {
    std::time_t shown = std::numeric_limits<std::time_t>::min();
    char seconds[2] {};

    void Read()
    {
        const std::time_t now = std::time(nullptr);
        if (now == shown)
            return;
        shown = now;
        std::tm local {};
#ifdef _WIN32
        // The C runtime's zone: only the seconds field counts here, which no zone changes.
        localtime_s(&local, &now);
#else
        localtime_r(&now, &local);
#endif
        char text[9];
        int n = 0;
        if (local.tm_hour >= 10)
            text[n++] = char('0' + local.tm_hour / 10);
        text[n++] = char('0' + local.tm_hour % 10);
        text[n++] = ':';
        text[n++] = char('0' + local.tm_min / 10);
        text[n++] = char('0' + local.tm_min % 10);
        text[n++] = ':';
        text[n++] = char('0' + local.tm_sec / 10);
        text[n++] = char('0' + local.tm_sec % 10);
        const int first = n == 8 ? 6 : 5;
        seconds[0] = text[first];
        seconds[1] = text[first + 1];
    }
};

constexpr bool FiresPlainCue(int tick)
{
    for (const FrameCue& cue : FrameSchedule)
        if (cue.Effect == CueEffect::None && cue.FiresAt(FixedPaceFactor) == tick)
            return true;
    return false;
}

// The same steps inline: increment, cue test, count to text, time of day, compare; at a cue and at
// the target the monotonic bounds too.
inline Sample MeasureReference()
{
    std::int64_t count = 0, iterations = 0, bites = 0;
    int tick = 0;
    const MonotonicTime cpu = ThreadCpuTime();
    const auto start = Monotonic::now();
    ReferenceClock clock;
    DecimalBuffer digits;
    const MonotonicTime began = CoarseMonotonicNow();
    clock.Read();
    const SecondsText target = TargetSecond({ { clock.seconds[0], clock.seconds[1] } });
    const MonotonicTime deadline = CoarseMonotonicNow() + LongestRun;
    const auto atTarget = [&clock, target] {
        return clock.seconds[0] == target.Digits[0] && clock.seconds[1] == target.Digits[1];
    };
    for (;;) {
        ++tick;
        ++iterations;
        if (FiresPlainCue(tick) || tick == BiteTick || tick == CycleTick) {
            if (tick == BiteTick) {
                ++count;
                ++bites;
            } else if (tick == CycleTick) {
                tick = 0;
            }
            ReferenceSink = WriteDecimal(count, digits).front();
            clock.Read();
            if (atTarget() ? CoarseMonotonicNow() - began >= ShortestRun
                           : CoarseMonotonicNow() >= deadline)
                break;
            continue;
        }
        ReferenceSink = WriteDecimal(count, digits).front();
        clock.Read();
        if (atTarget() && CoarseMonotonicNow() - began >= ShortestRun)
            break;
    }
    return { bites, iterations, SecondsSince(start), EndLateMs(), CpuSecondsSince(cpu) };
}
