// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <string_view>

// The local time of day as the run reads it: "9:05:03" or "15:09:18", 24-hour clock, the hour
// without a leading zero. Held by value so that reading the clock never touches the heap, and
// kept at the end of its array, so that the seconds field, the last two characters of either
// length, is always in the same place for the loop to read.
struct TimeText {
    std::array<char, 8> Chars {};
    int Length = 0;

    constexpr std::string_view View() const
    {
        return { Chars.data() + Chars.size() - std::size_t(Length), std::size_t(Length) };
    }

    // Takes at most 8 characters; for scripted clocks and tests.
    static constexpr TimeText From(std::string_view text)
    {
        TimeText t;
        t.Length = int(text.size() < t.Chars.size() ? text.size() : t.Chars.size());
        for (int i = 0; i < t.Length; ++i)
            t.Chars[t.Chars.size() - std::size_t(t.Length - i)] = text[std::size_t(i)];
        return t;
    }
};

// The two-digit seconds field of one time-of-day text, compared as text.
struct SecondsText {
    std::array<char, 2> Digits { '0', '0' };

    constexpr std::string_view View() const { return { Digits.data(), Digits.size() }; }
    friend constexpr bool operator==(const SecondsText&, const SecondsText&) = default;

    // The first two characters of `text`; for tests and scripted clocks. A shorter text is
    // filled with '\0', which no clock shows, rather than read past its end.
    static constexpr SecondsText From(std::string_view text)
    {
        return { { text.size() > 0 ? text[0] : '\0', text.size() > 1 ? text[1] : '\0' } };
    }
};

// A time of day that tests script; a run on the real clock reads TimeOfDayText() directly.
using TimeSource = std::function<TimeText()>;

// Writes hour, minute and second (24-hour) in the time-of-day form.
constexpr TimeText FormatTimeOfDay(int hour, int minute, int second)
{
    TimeText t;
    t.Chars = { hour >= 10 ? char('0' + hour / 10) : '\0', char('0' + hour % 10), ':',
        char('0' + minute / 10), char('0' + minute % 10), ':', char('0' + second / 10),
        char('0' + second % 10) };
    t.Length = hour >= 10 ? 8 : 7;
    return t;
}

// The local time of day of instants on the system clock (seconds since the epoch). The zone's
// rules are applied at most once per new second: within one second the text cannot change, and
// the C library's conversion costs what the zone makes it cost (several times more in Tokyo
// than in UTC), which a benchmark must not measure. A reading within the same second costs a
// compare.
class LocalTimeOfDay {
public:
    // The text stays until the next call: the loop reads its seconds field where it is kept
    // rather than copy it in every iteration.
    const TimeText& At(std::time_t second)
    {
        if (second != converted) {
            text = Convert(second);
            converted = second;
            ++conversions;
        }
        return text;
    }

    // How often the zone's rules were applied.
    int Conversions() const { return conversions; }

private:
    static TimeText Convert(std::time_t second);

    std::time_t converted = std::numeric_limits<std::time_t>::min(); // no clock shows this
    TimeText text;
    int conversions = 0;
};

// The wall clock's current second since the epoch, from what the kernel keeps at its last tick:
// no clock hardware is read, so a reading costs the same on every machine, whatever its clock
// source. It may lag the precise clock by up to one tick (a few milliseconds).
#ifdef _WIN32
std::time_t CoarseWallSecond();
#else
// time() is one that time-faking tools stand in for.
inline std::time_t CoarseWallSecond() { return std::time(nullptr); }
#endif

// The wall clock as a run reads it in every iteration: a coarse reading, converted to the local
// time of day when it shows a new second. Inline and kept by the run, so that the loop holds
// its last second and text in registers.
class WallClockReader {
public:
    const TimeText& operator()() { return local.At(CoarseWallSecond()); }

private:
    LocalTimeOfDay local;
};

// The local wall clock, read once, whatever the user's regional format. The time zone is
// read once per process: no system call per reading.
TimeText TimeOfDayText();

// The seconds field: characters 7 and 8 of an 8-character text, otherwise 6 and 7: the last two
// of either, which is where TimeText keeps them. Of a shorter text, which no clock gives, the
// field is its last two characters too, the missing ones '\0', so that a wrong clock cannot make
// a run read past the text. (That such a clock never shows the target does not make a run
// endless: LongestRun ends it.)
inline SecondsText CutSeconds(const TimeText& t)
{
    SecondsText s;
    std::memcpy(s.Digits.data(), t.Chars.data() + 6, s.Digits.size());
    return s;
}

// The seconds field of one reading of `clock`.
template <typename Clock> SecondsText SecondsNow(Clock&& clock) { return CutSeconds(clock()); }

// A monotonic clock's time, read from what the kernel keeps at its last tick where it can be: it
// moves in steps of a few milliseconds, and reading it costs a few nanoseconds on any machine.
using MonotonicTime = std::chrono::nanoseconds;
MonotonicTime CoarseMonotonicNow();

// A monotonic clock that tests script.
using MonotonicSource = std::function<MonotonicTime()>;

// The processor time the calling thread has had, in user and kernel mode. Over a run, beside
// the run's length on the monotonic clock, it tells how much of that time the run had the
// processor: other programs, or the host of a virtual machine, take the rest.
MonotonicTime ThreadCpuTime();

// A CPU time source that tests script.
using CpuTimeSource = std::function<MonotonicTime()>;

// The share of `length` that `cpu` was: 0 to 1, 1 for a length of 0.
template <typename Rep, typename Period>
constexpr double CpuShare(
    std::chrono::duration<Rep, Period> cpu, std::chrono::duration<Rep, Period> length)
{
    if (length <= length.zero())
        return 1;
    const double share = double(cpu.count()) / double(length.count());
    return share < 0 ? 0 : share > 1 ? 1 : share;
}

// The seconds field the clock shows ten seconds after it shows `s`.
constexpr SecondsText TargetSecond(SecondsText s)
{
    const int value = (s.Digits[0] - '0') * 10 + (s.Digits[1] - '0');
    if (value >= 50 && value <= 59)
        return { { '0', char('0' + value - 50) } };
    // A leap second (60) is followed by 00, so ten seconds on the clock shows 10; adding
    // plainly would give 70, which never comes, and the run would never end.
    if (value == 60)
        return { { '1', '0' } };
    const int target = value + 10;
    return { { char('0' + target / 10), char('0' + target % 10) } };
}
