// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Clock.h"

#include <ctime>

MonotonicTime CoarseMonotonicNow()
{
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
    return std::chrono::steady_clock::now().time_since_epoch();
#endif
}

TimeText LocalTimeOfDay::Convert(std::time_t second)
{
    // localtime_r reads the zone only on first use, unlike localtime(), which checks the zone
    // file on every call; tzset() once makes that first use happen here.
    static const bool zoneRead = (tzset(), true);
    (void)zoneRead;
    std::tm local {};
    localtime_r(&second, &local);
    return FormatTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec);
}

TimeText TimeOfDayText()
{
    // One per thread, so that readings on different threads never share a cache.
    static thread_local WallClockReader clock;
    return clock();
}
