// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Clock.h"

#include <ctime>

namespace {

// glibc's localtime_r reads the zone only on first use, unlike localtime(), which checks the
// zone file on every call; tzset() once makes that first use happen here.
struct ZoneReadOnce {
    ZoneReadOnce() { tzset(); }
};

}

TimeText TimeOfDayText()
{
    static const ZoneReadOnce zone;
    std::tm local {};
#ifdef _WIN32
    std::timespec now {};
    std::timespec_get(&now, TIME_UTC);
    localtime_s(&local, &now.tv_sec);
#else
    // clock_gettime is answered in user space (vDSO), and unlike timespec_get it is a call that
    // time-faking tools can stand in for.
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    localtime_r(&now.tv_sec, &local);
#endif
    return FormatTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec);
}
