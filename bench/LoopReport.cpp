// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "LoopReport.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

#if defined(__GNUC__) && !defined(_WIN32)
// Lets the compiler check each call's values against its format: parameter 1 is the format string
// and the values begin at parameter 2.
__attribute__((format(printf, 1, 2)))
#endif
std::string
Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The values are walked twice, once to measure and once to write. The first pass leaves `args`
    // indeterminate, so the second needs its own copy, taken beforehand.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative length is vsnprintf's sign of failure and gives an empty string here.
    std::string text(std::size_t(std::max(length, 0)), '\0');
    // The size passed counts the terminating null, which lands on the one that the string already
    // keeps after its last character.
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// The length of the valid UTF-8 sequence that `text` begins with, or 0.
std::size_t Utf8Length(std::string_view text)
{
    // A plain char may be signed, and bytes from 0x80 up would then compare as negative. Byte 0 is
    // read without a size test, so `text` must not be empty.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so the two-byte leads start at 0xC2.
    // A stray continuation byte, 0x80 to 0xBF, matches no branch and gives 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80; // not overlong
        high = lead == 0xED ? 0x9F : 0xBF; // not a surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // not past U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so byte(1) is not read past the end: E2 82 at the end of a text
    // wants three bytes, has two, and gives 0.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Equal figures give 1. A lowest figure of 0 gives infinity, or NaN if the highest is 0 too, which
// is why SpreadPercent asks whether the ratio is finite.
double RangeRatio(const Spread& s) { return s.Highest / s.Lowest; }

// How much higher the highest was than the lowest, or "-" where the lowest was 0.
std::string SpreadPercent(const Spread& s)
{
    const double ratio = RangeRatio(s);
    return std::isfinite(ratio) ? Format("%.1f %%", 100 * (ratio - 1)) : "-";
}

// A median of whole numbers: whole, or half way between two.
std::string GroupedMedian(double median)
{
    // Scores of 3 and 4 have the median 3.5 and need the decimal; a median of 12 is printed as 12.
    return Grouped(median, median == std::floor(median) ? 0 : 1);
}

// The rate the run would have had with the processor to itself.
double OwnRate(const Sample& s)
{
    // A rate of 80 at a share of 0.8 becomes 100. A share of 0 would divide by zero, so the
    // measured rate stands.
    const double share = s.CpuShare();
    return share > 0 ? s.Rate() / share : s.Rate();
}

// Takes one figure from every sample, in run order, as the plain list that SpreadOf and CvPercent
// work on.
std::vector<double> Figures(const std::vector<Sample>& runs, double (*figure)(const Sample&))
{
    std::vector<double> values;
    for (const Sample& s : runs)
        values.push_back(figure(s));
    return values;
}

double ScoreOf(const Sample& s) { return double(s.Score); }
double RateOf(const Sample& s) { return s.Rate(); }

// Rows of cells, the first column to the left and the others to the right, two spaces apart.
std::string Table(const std::vector<std::vector<std::string>>& rows)
{
    // Rows may differ in length: the list grows to the longest, and a new column starts at width
    // 0. Widths are in bytes, so columns line up for ASCII cells.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string pad(widths[i] - row[i].size(), ' ');
            line += i == 0 ? row[i] + pad : "  " + pad + row[i];
        }
        // A row that ends in its first column or in empty cells would otherwise carry its padding
        // to the end of the line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + '\n';
    }
    return text;
}

}

Spread SpreadOf(const std::vector<double>& values)
{
    // `values` must not be empty, since both iterators are dereferenced; Summary returns early for
    // that reason. Median sorts its own copy, so the caller's order is kept.
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return { Median(values), *lowest, *highest };
}

std::string Grouped(double value, int decimals)
{
    std::string text = Format("%.*f", decimals, value);
    // Without a decimal point find returns npos, and the minimum turns that into the text's
    // length.
    const std::size_t digits = std::min(text.find('.'), text.size());
    // Going from right to left keeps the positions still to come unshifted: 1234567.5 has 7 whole
    // digits, so commas go in at 4 and then at 1, giving 1,234,567.5.
    for (std::size_t at = digits; at > 3; at -= 3)
        text.insert(at - 3, 1, ',');
    return text;
}

// Each step consumes one byte or one whole UTF-8 sequence. The result includes its surrounding
// quotes, so callers append it as it is.
std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20) {
            out += Format("\\u%04x", c);
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else if (const std::size_t length = Utf8Length(text.substr(i))) {
            out += text.substr(i, length);
            i += length;
        } else {
            // These three bytes are U+FFFD in UTF-8. Skipping a single byte lets valid text resume
            // at once: E2 82 41 gives two replacements and then A.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out + '"';
}

// The width is the digit count of the last run number: 100 runs give 3, so run 1 is padded to
// match. The zone is stored already quoted and escaped, ready for the JSON lines.
LoopReport::LoopReport(bool json, int runs, std::string_view zone)
    : Json(json)
    , NumberWidth(int(std::to_string(runs).size()))
    , Zone(JsonString(zone))
{
}

Printed LoopReport::Run(const Sample& run, const std::optional<Sample>& reference)
{
    // Stored before anything is formatted, so the list's size is this run's number, counted from
    // 1, and Summary will include it.
    Runs.push_back(run);
    if (reference)
        References.push_back(*reference);
    const int number = int(Runs.size());
    Printed printed;
    if (Json) {
        // The object is left open after a comma, so that the optional reference fields can follow
        // and the zone can close it.
        printed.Out = Format("{\"run\":%d,\"score\":%lld,\"iterations\":%lld,\"seconds\":%.6f,"
                             "\"cpu_seconds\":%.6f,\"cpu_share\":%.4f,"
                             "\"iterations_per_second\":%.0f,\"end_late_ms\":%.2f,",
            number, (long long)run.Score, (long long)run.Iterations, run.Seconds, run.CpuSeconds,
            run.CpuShare(), run.Rate(), run.EndLateMs);
        if (reference)
            printed.Out += Format("\"reference_iterations_per_second\":%.0f,"
                                  "\"reference_end_late_ms\":%.2f,",
                reference->Rate(), reference->EndLateMs);
        printed.Out += "\"zone\":" + Zone + "}\n";
    } else {
        printed.Out = Format("run %*d:  score %7s  %11s iterations/s  %6.3f s  cpu %5.1f %%",
            NumberWidth, number, Grouped(double(run.Score)).c_str(), Grouped(run.Rate()).c_str(),
            run.Seconds, 100 * run.CpuShare());
        if (reference)
            printed.Out
                += Format("  reference %11s iterations/s", Grouped(reference->Rate()).c_str());
        printed.Out += '\n';
    }
    const double share = run.CpuShare();
    // The warning goes to Err in both modes, which keeps the JSON on Out parseable. A share of 0.8
    // reads as 80.0 % and a score low by about 20 %; exactly 0.95 gives no warning.
    if (share < LowCpuShare)
        printed.Err = Format("warning: run %d had the processor for %.1f %% of its %.2f s: another "
                             "program took the rest, and its score is low by about %.0f %%\n",
            number, 100 * share, run.Seconds, 100 * (1 - share));
    return printed;
}

Printed LoopReport::Summary() const
{
    Printed printed;
    // Everything below needs at least one run: a median, a lowest and a highest do not exist for
    // an empty list.
    if (Runs.empty())
        return printed;
    const Spread score = SpreadOf(Figures(Runs, ScoreOf));
    const std::vector<double> rates = Figures(Runs, RateOf);
    const Spread rate = SpreadOf(rates);
    double seconds = 0, cpuSeconds = 0, latestEnd = 0;
    for (const Sample& s : Runs) {
        seconds += s.Seconds;
        cpuSeconds += s.CpuSeconds;
        latestEnd = std::max(latestEnd, s.EndLateMs);
    }
    for (const Sample& s : References)
        latestEnd = std::max(latestEnd, s.EndLateMs);
    // A sample standing for all runs together, so that its CpuShare weighs each run by its length
    // instead of averaging the shares. The score and iterations are unused zeros.
    const Sample whole { 0, 0, seconds, 0, cpuSeconds };
    const bool referenced = !References.empty();
    // Without references this is all zeros, and each use below is behind `referenced`.
    const Spread reference = referenced ? SpreadOf(Figures(References, RateOf)) : Spread {};
    const int runs = int(Runs.size());

    if (Json) {
        // The median may end in .5, so it is written with 17 significant digits, enough to restore
        // the exact double; the other scores are whole.
        printed.Out = Format("{\"runs\":%d,\"best_score\":%.0f,\"median_score\":%.17g,"
                             "\"min_score\":%.0f,\"max_score\":%.0f,"
                             "\"best_iterations_per_second\":%.0f,"
                             "\"median_iterations_per_second\":%.0f,"
                             "\"min_iterations_per_second\":%.0f,"
                             "\"max_iterations_per_second\":%.0f,\"cv_percent\":%.2f,"
                             "\"seconds\":%.6f,\"cpu_seconds\":%.6f,\"cpu_share\":%.4f,",
            runs, score.Highest, score.Median, score.Lowest, score.Highest, rate.Highest,
            rate.Median, rate.Lowest, rate.Highest, CvPercent(rates), seconds, cpuSeconds,
            whole.CpuShare());
        if (referenced)
            printed.Out += Format("\"median_reference_iterations_per_second\":%.0f,"
                                  "\"null_vs_reference\":%.4f,",
                reference.Median, rate.Median / reference.Median);
        printed.Out += "\"zone\":" + Zone + "}\n";
    } else {
        std::string heading;
        std::vector<std::vector<std::string>> rows;
        if (runs == 1) {
            heading = "1 run, so no median or range:\n";
            rows = { { "score", Grouped(score.Highest) },
                { "iterations/s", Grouped(rate.Highest) } };
            if (referenced)
                rows.push_back({ "reference iterations/s", Grouped(reference.Highest) });
        } else {
            // The median comes as finished text because a score's may need a decimal while a
            // rate's is rounded to a whole number. Best and highest are the same figure under two
            // headings.
            const auto row = [](const char* name, const Spread& s, std::string median) {
                return std::vector<std::string> { name, Grouped(s.Highest), std::move(median),
                    Grouped(s.Lowest), Grouped(s.Highest), SpreadPercent(s) };
            };
            rows = { { std::to_string(runs) + " runs", "best", "median", "lowest", "highest",
                         "spread" },
                row("score", score, GroupedMedian(score.Median)),
                row("iterations/s", rate, Grouped(rate.Median)) };
            if (referenced)
                rows.push_back(row("reference iterations/s", reference, Grouped(reference.Median)));
        }
        // The heading is empty for several runs, whose table has its own heading row.
        printed.Out = '\n' + heading + Table(rows);
        if (referenced)
            printed.Out += Format("null view / reference, medians: %.3f\n"
                                  "latest end, into the target second on the precise clock: "
                                  "%.2f ms\n",
                rate.Median / reference.Median, latestEnd);
    }

    // The range on the rates: a score also follows its run's length, 9 to 10 s.
    if (runs > 1 && RangeRatio(rate) > WideRange) {
        // True if at least one run fell below the limit and so was already warned about in Run.
        const bool shared = std::any_of(
            Runs.begin(), Runs.end(), [](const Sample& s) { return s.CpuShare() < LowCpuShare; });
        // Dividing by the share shows whether lost processor time explains the range. Rates of 120
        // at share 1 and 100 at share 0.84 differ by a ratio of 1.2, but their own rates, 120 and
        // about 119, do not, so nothing more is said.
        const Spread own = SpreadOf(Figures(Runs, OwnRate));
        if (!shared)
            printed.Err = Format("warning: the fastest run was %s faster than the slowest: other "
                                 "work on the machine or on the host slows some runs; the best run "
                                 "is the figure to compare\n",
                SpreadPercent(rate).c_str());
        else if (RangeRatio(own) > WideRange)
            printed.Err = Format("warning: even per second of processor time, the fastest run was "
                                 "%s faster than the slowest: work that the processor time does "
                                 "not show (on the host, or on the core's other hardware thread) "
                                 "slows some runs; the best run is the figure to compare\n",
                SpreadPercent(own).c_str());
        // Otherwise the runs' own warnings have said why.
    }
    return printed;
}
