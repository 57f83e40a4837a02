// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "FrameSchedule.h"
#include "RunMeasurement.h"

#include <algorithm>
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
static_assert(IterationsOfRun(1, 5000) == 5000 && IterationsOfRun(1, 0) == 13500
    && IterationsOfRun(1, 4999) == 18499 && IterationsOfRun(0, 4999) == 4999);

// A window that does nothing: the run's own cost alone. It takes one character of each count
// text, as the inline reference does, so that the text must still be written.
class NullView final : public RunView {
public:
    std::int64_t Bites = 0;
    volatile char Taken = 0;
    void SetButtonText(std::string_view) override { }
    void ShowFrame(int frame) override { Bites += frame == BiteFrame; }
    bool ProcessPendingEvents() override { return true; }
    void SetCountText(std::string_view text) override { Taken = text.front(); }
};

struct Sample {
    std::int64_t Score;
    std::int64_t Iterations;
    double Seconds;
    double EndLateMs = 0; // how far into the target second, on the precise clock, the run ended
    double Rate() const { return double(Iterations) / Seconds; }
};

inline double SecondsSince(Monotonic::time_point start)
{
    return std::chrono::duration<double>(Monotonic::now() - start).count();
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
    const auto start = Monotonic::now();
    RunMeasurement(state, view);
    const double seconds = SecondsSince(start);
    return { view.Bites, IterationsOfRun(view.Bites, state.Tick), seconds, EndLateMs() };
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
};

// --runs N, and --json where `json` is allowed; exits with the usage on anything else.
inline Options ParseOptions(int argc, char** argv, int runs, bool json = false)
{
    Options options { runs };
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        if (std::strcmp(argv[i], "--runs") == 0 && end && *end == '\0' && n > 0 && n <= 100000) {
            options.Runs = int(n);
            ++i;
        } else if (json && std::strcmp(argv[i], "--json") == 0) {
            options.Json = true;
        } else {
            std::fprintf(stderr, "usage: %s [--runs N]%s\n", argv[0], json ? " [--json]" : "");
            std::exit(2);
        }
    }
    return options;
}
