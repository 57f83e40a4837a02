// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// Loop rate of the measurement run with a view that does nothing, beside the same steps written
// inline in one plain function. Each run lasts the real ten seconds.

#include "BenchCommon.h"
#include "InlineReference.h"

#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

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

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

}

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv, 3, true,
        "The loop of myorupa-bench's measurement through a view that does nothing, beside the "
        "same\n"
        "steps written inline; each run measures ten seconds of each, about twenty in all.");
    const std::string zone = JsonString(ZoneName());

    std::vector<double> rates, referenceRates, scores;
    std::int64_t total = 0;
    double endLate = 0;
    for (int i = 1; i <= options.Runs; ++i) {
        const Sample s = MeasureNullRun();
        const Sample r = MeasureReference();
        rates.push_back(s.Rate());
        referenceRates.push_back(r.Rate());
        scores.push_back(double(s.Score));
        total += s.Iterations;
        endLate = std::max({ endLate, s.EndLateMs, r.EndLateMs });
        if (options.Json)
            std::printf("{\"run\":%d,\"score\":%lld,\"iterations\":%lld,\"seconds\":%.3f,"
                        "\"iterations_per_second\":%.0f,\"reference_iterations_per_second\":%.0f,"
                        "\"end_late_ms\":%.2f,\"zone\":%s}\n",
                i, (long long)s.Score, (long long)s.Iterations, s.Seconds, s.Rate(), r.Rate(),
                s.EndLateMs, zone.c_str());
        else
            std::printf("run %d: score=%lld iterations=%lld seconds=%.3f iterations_per_second=%.0f"
                        " | reference iterations_per_second=%.0f | end_late_ms=%.2f %.2f\n",
                i, (long long)s.Score, (long long)s.Iterations, s.Seconds, s.Rate(), r.Rate(),
                s.EndLateMs, r.EndLateMs);
        std::fflush(stdout);
    }
    const double median = Median(rates);
    const double referenceMedian = Median(referenceRates);
    if (options.Json) {
        std::printf("{\"runs\":%d,\"median_score\":%.17g,\"median_iterations_per_second\":%.0f,"
                    "\"cv_percent\":%.2f,\"median_reference_iterations_per_second\":%.0f,"
                    "\"null_vs_reference\":%.3f,\"zone\":%s}\n",
            options.Runs, Median(scores), median, CvPercent(rates), referenceMedian,
            median / referenceMedian, zone.c_str());
        return 0;
    }
    std::printf(
        "null view: median iterations_per_second=%.0f cv_percent=%.2f\n", median, CvPercent(rates));
    std::printf("inline reference: median iterations_per_second=%.0f cv_percent=%.2f\n",
        referenceMedian, CvPercent(referenceRates));
    std::printf("null view vs inline reference: %.3f\n", median / referenceMedian);
    std::printf("latest end, into the target second on the precise clock: %.2f ms\n", endLate);
    std::printf("iterations_per_second_median=%.0f cv_percent=%.2f iterations_total=%lld\n", median,
        CvPercent(rates), (long long)total);
    return 0;
}
