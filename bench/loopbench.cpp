// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// Loop rate of the measurement run with a view that does nothing, and, where asked, beside the
// same steps written inline in one plain function. Each run lasts the real 9 to 10 seconds.

#include "BenchCommon.h"
#include "InlineReference.h"
#include "LoopReport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The zone the clock is read in: TZ when set, otherwise the system's, as named by the link
// /etc/localtime; empty when neither says.
std::string ZoneName()
{
    if (const char* tz = std::getenv("TZ"))
        return tz;
    std::error_code error;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
    const std::size_t at = target.find("zoneinfo/");
    return at == std::string::npos ? std::string() : target.substr(at + 9);
}

void Print(const Printed& printed)
{
    std::fputs(printed.Out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(printed.Err.c_str(), stderr);
}

}

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv, 5, JsonOption | ReferenceOption,
        "The loop of myorupa-bench's measurement through a view that does nothing; each run\n"
        "measures 9 to 10 seconds, as the window does. After the runs, the best, the median and\n"
        "the range of the score and of the rate: to compare machines, compare the best runs.");
    LoopReport report(options.Json, options.Runs, ZoneName());
    for (int i = 1; i <= options.Runs; ++i) {
        const Sample run = MeasureNullRun();
        std::optional<Sample> reference;
        if (options.Reference)
            reference = MeasureReference();
        Print(report.Run(run, reference));
    }
    Print(report.Summary());
    return 0;
}
