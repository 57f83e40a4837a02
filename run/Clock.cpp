// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Clock.h"

TimeText LocalTimeOfDay::Convert(std::time_t second)
{
    // localtime_r reads the zone only on first use, unlike localtime(), which checks the zone
    // file on every call; tzset() once makes that first use happen here.
    static const bool zoneRead = (tzset(), true);
    (void)zoneRead;
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &second);
#else
    localtime_r(&second, &local);
#endif
    return FormatTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec);
}

TimeText TimeOfDayText()
{
    // One per thread, so that readings on different threads never share a cache.
    static thread_local LocalTimeOfDay local;
#ifdef _WIN32
    std::timespec now {};
    std::timespec_get(&now, TIME_UTC);
#else
    // clock_gettime is answered in user space (vDSO), and unlike timespec_get it is a call that
    // time-faking tools can stand in for.
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
#endif
    return local.At(now.tv_sec);
}
