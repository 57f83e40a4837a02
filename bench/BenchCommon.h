// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "FrameSchedule.h"
#include "RunMeasurement.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using Monotonic = std::chrono::steady_clock;

// The schedule's ticks at the program's pace, taken from the schedule itself.
constexpr int BiteTick = CueWith(CueEffect::AddServing).FiresAt(FixedPaceFactor);
constexpr int CycleTick = CueWith(CueEffect::RestartCycle).FiresAt(FixedPaceFactor);

// A run's iterations from its score and the Tick it stopped at: every whole cycle has counted
// its serving, and the last one its own if it got past the bite.
constexpr std::int64_t IterationsOfRun(std::int64_t score, int tick)
{
    return (score - (tick >= BiteTick ? 1 : 0)) * CycleTick + tick;
}

// A window that does nothing: the run's own cost alone. It keeps where each count text is and
// how long, as a window does, so that the text must still be written and handed over.
class NullView final : public RunView {
public:
    std::int64_t Bites = 0;
    const char* volatile Text = nullptr;
    volatile std::size_t Length = 0;
    void SetButtonText(std::string_view) override { }
    void ShowFrame(int frame) override { Bites += frame == BiteFrame; }
    bool ProcessPendingEvents() override { return true; }
    void SetCountText(std::string_view text) override
    {
        Text = text.data();
        Length = text.size();
    }
};

struct Sample {
    std::int64_t Score;
    std::int64_t Iterations;
    double Seconds;
    double EndLateMs = 0; // how far into the target second, on the precise clock, the run ended
    double CpuSeconds = 0; // the processor time the run's thread had meanwhile
    double Rate() const { return double(Iterations) / Seconds; }
    double CpuShare() const
    {
        using Span = std::chrono::duration<double>;
        return ::CpuShare(Span(CpuSeconds), Span(Seconds));
    }
};

inline double SecondsSince(Monotonic::time_point start)
{
    return std::chrono::duration<double>(Monotonic::now() - start).count();
}

inline double CpuSecondsSince(MonotonicTime cpu)
{
    return std::chrono::duration<double>(ThreadCpuTime() - cpu).count();
}

// Milliseconds into the current second of the precise wall clock: read as a run ends, how late it
// saw the target second begin.
inline double EndLateMs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_nsec) / 1e6;
}

inline Sample MeasureNullRun()
{
    RunState state;
    NullView view;
    const MonotonicTime cpu = ThreadCpuTime();
    const auto start = Monotonic::now();
    RunMeasurement(state, view);
    const double seconds = SecondsSince(start);
    return { view.Bites, IterationsOfRun(view.Bites, state.Tick), seconds, EndLateMs(),
        CpuSecondsSince(cpu) };
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double CvPercent(const std::vector<double>& values)
{
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    double var = 0;
    for (double v : values)
        var += (v - mean) * (v - mean);
    var /= double(values.size() > 1 ? values.size() - 1 : 1);
    return 100.0 * std::sqrt(var) / mean;
}

struct Options {
    int Runs;
    bool Json = false;
    bool Reference = false;
};

// The options a program takes besides --runs.
inline constexpr unsigned JsonOption = 1, ReferenceOption = 2;

// The program's name as the user knows it, without the folder it was started from.
inline const char* ProgramName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    return name;
}

// --runs N (or --runs=N), and those of --json and --reference that `allowed` has; --help and
// --version print to stdout and exit 0. Anything else exits 2 with one line on stderr: which
// argument, and why.
inline Options ParseOptions(int argc, char** argv, int runs, unsigned allowed, const char* about)
{
    const char* name = ProgramName(argc > 0 ? argv[0] : "myorupa-bench");
    const bool json = allowed & JsonOption, reference = allowed & ReferenceOption;
    char usage[160];
    std::snprintf(usage, sizeof usage, "usage: %s [--runs N]%s%s", name, json ? " [--json]" : "",
        reference ? " [--reference]" : "");
    const auto fail = [&](const char* why, const char* argument) {
        std::fprintf(stderr, "%s: %s '%s' (%s)\n", name, why, argument, usage);
        std::exit(2);
    };
    Options options { runs };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = nullptr;
        if (std::strcmp(arg, "--runs") == 0) {
            if (i + 1 == argc)
                fail("a number of runs must follow", arg);
            value = argv[++i];
        } else if (std::strncmp(arg, "--runs=", 7) == 0) {
            value = arg + 7;
        } else if (json && std::strcmp(arg, "--json") == 0) {
            options.Json = true;
            continue;
        } else if (reference && std::strcmp(arg, "--reference") == 0) {
            options.Reference = true;
            continue;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::printf("%s\n%s\n\n"
                        "  --runs N     number of runs, 1 to 100000 (default %d)\n"
                        "%s%s"
                        "  --help, -h   this text\n"
                        "  --version    the version\n",
                usage, about, runs,
                json ? "  --json       one JSON object per run, then one for the summary\n" : "",
                reference ? "  --reference  after each run, the same steps written inline, their "
                            "rate beside it\n"
                          : "");
            std::exit(0);
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s %s\n", name, MYORUPA_VERSION);
            std::exit(0);
        } else {
            fail(arg[0] == '-' ? "unknown option" : "unexpected argument", arg);
        }
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(value, &end, 10);
        if (*value == '\0' || *end != '\0' || errno != 0 || n < 1 || n > 100000)
            fail("the number of runs is a whole number from 1 to 100000, not", value);
        options.Runs = int(n);
    }
    return options;
}
