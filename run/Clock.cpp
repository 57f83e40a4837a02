// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Clock.h"

#include <cstdint>
#include <ctime>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {
// FILETIME counts 100 ns steps since 1601.
constexpr ULONGLONG TicksPerSecond = 10'000'000;
constexpr ULONGLONG UnixEpoch = 11'644'473'600 * TicksPerSecond;
}

// The system time as it was at the last timer tick: no clock hardware is read.
std::time_t CoarseWallSecond()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return std::time_t((ticks - UnixEpoch) / TicksPerSecond);
}

// The zone is the one set in Windows; the C runtime's localtime would follow its own TZ
// variable instead, and knows no zone names.
TimeText LocalTimeOfDay::Convert(std::time_t second)
{
    const ULONGLONG ticks = ULONGLONG(second) * TicksPerSecond + UnixEpoch;
    FILETIME instant { DWORD(ticks), DWORD(ticks >> 32) };
    SYSTEMTIME utc, local;
    if (!FileTimeToSystemTime(&instant, &utc)
        || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        local = {};
    return FormatTimeOfDay(local.wHour, local.wMinute, local.wSecond);
}
#else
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
#endif

MonotonicTime CoarseMonotonicNow()
{
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
    // Where there is no coarse clock; on Windows, the performance counter, which costs about as
    // much as a coarse reading there.
    return std::chrono::steady_clock::now().time_since_epoch();
#endif
}

MonotonicTime ThreadCpuTime()
{
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return {};
    const auto ticks = [](const FILETIME& t) {
        return std::int64_t((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return MonotonicTime((ticks(kernel) + ticks(user)) * 100);
#else
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
}

TimeText TimeOfDayText()
{
    // One per thread, so that readings on different threads never share a cache.
    static thread_local WallClockReader clock;
    return clock();
}
