// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// What one reading of each clock costs, and the program's own time-of-day reading. Run it also
// with the slow-clock fixture preloaded (see window-bench.sh) to see a machine whose clock
// source user space cannot read.

#include "Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace {

volatile long Sink;

template <typename Read> double NanosecondsPerCall(Read read)
{
    constexpr int Calls = 2'000'000;
    double best = 1e9;
    // The best of five rounds: the least disturbed by the rest of the machine.
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Calls; ++i)
            Sink = read();
        const std::chrono::duration<double, std::nano> took
            = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / Calls);
    }
    return best;
}

long Read(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return now.tv_nsec;
}

}

int main()
{
    const struct {
        const char* Name;
        double Ns;
    } rows[] = {
        { "clock_gettime(CLOCK_REALTIME)",
            NanosecondsPerCall([] { return Read(CLOCK_REALTIME); }) },
        { "clock_gettime(CLOCK_MONOTONIC)",
            NanosecondsPerCall([] { return Read(CLOCK_MONOTONIC); }) },
        { "gettimeofday()", NanosecondsPerCall([] {
             timeval now {};
             gettimeofday(&now, nullptr);
             return long(now.tv_usec);
         }) },
        { "clock_gettime(CLOCK_REALTIME_COARSE)",
            NanosecondsPerCall([] { return Read(CLOCK_REALTIME_COARSE); }) },
        { "clock_gettime(CLOCK_MONOTONIC_COARSE)",
            NanosecondsPerCall([] { return Read(CLOCK_MONOTONIC_COARSE); }) },
        { "time()", NanosecondsPerCall([] { return long(std::time(nullptr)); }) },
        { "TimeOfDayText() (the run's reading)",
            NanosecondsPerCall([] { return long(TimeOfDayText().Chars[6]); }) },
    };
    for (const auto& row : rows)
        std::printf("%-40s %8.1f ns per call\n", row.Name, row.Ns);
    timespec tick {};
    clock_getres(CLOCK_REALTIME_COARSE, &tick);
    std::printf("coarse clock resolution: %.3f ms\n", double(tick.tv_nsec) / 1e6);
    return 0;
}
