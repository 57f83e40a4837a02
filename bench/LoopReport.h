// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include "BenchCommon.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What myorupa-loopbench prints, worked out from its runs' samples alone, so that a test can hand
// it any sequence of runs.

// Below this share of its length on the processor, a run says that another program took the rest.
inline constexpr double LowCpuShare = 0.95;
// Above this ratio of the fastest run's rate to the slowest's, the summary says the runs differ.
inline constexpr double WideRange = 1.10;

// What goes to standard output and to standard error.
struct Printed {
    std::string Out;
    std::string Err;
};

// The median and the range of one figure over the runs. Interference only ever slows a run, so
// the best is the highest.
struct Spread {
    double Median;
    double Lowest;
    double Highest;
};

Spread SpreadOf(const std::vector<double>& values);

// `value` rounded to `decimals`, its whole part in groups of three digits: 1,234,567.5.
std::string Grouped(double value, int decimals = 0);

// `text` as a JSON string: quotes, backslashes and control characters escaped, and any byte that
// is not part of valid UTF-8 written as U+FFFD.
std::string JsonString(std::string_view text);

class LoopReport {
public:
    // `runs` is how many runs there will be, for the width of the run numbers.
    LoopReport(bool json, int runs, std::string_view zone);

    // One run, with the inline reference's run after it where there was one.
    Printed Run(const Sample& run, const std::optional<Sample>& reference = std::nullopt);
    // After the last run.
    Printed Summary() const;

private:
    bool Json;
    int NumberWidth;
    std::string Zone;
    std::vector<Sample> Runs;
    std::vector<Sample> References;
};
