// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// Start-up of the program's window beside the smallest Qt window programs: launch to first
// painted window, and peak resident memory, the probes run in turn.

#include "BenchCommon.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// Times each probe from outside: RunProbe forks and executes it, reads back through a pipe the
// clock value it prints, and fills a Launch from that and the child's resource usage. main
// discards one warm-up round, then gathers samples per probe and prints medians and ratios. Parent
// and probe must read the same monotonic clock, as one's reading is subtracted from the other's.
struct Launch {
    double Milliseconds;
    double PeakMiB;
};

long long MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

bool RunProbe(const char* probe, Launch& out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    // Read before the fork, so process creation and program loading count as start-up.
    const long long launched = MonotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(probe, probe, static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit skips flushing stdio buffers copied from the parent.
        _exit(127);
    }
    // While the parent held this end open, the read loop would never see end of file.
    close(pipeFds[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    // wait4 reports this child's usage alone, not a maximum over all children so far.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || text.empty())
        return false;
    // Nanoseconds to milliseconds, and Linux's KiB to MiB: 84500000 ns gives 84.5, 51200 KiB gives
    // 50.
    out = { double(std::stoll(text) - launched) / 1e6, double(usage.ru_maxrss) / 1024.0 };
    return true;
}

}

int main(int argc, char** argv)
{
    // The program's probe, the button window, the bare window; then the number of runs.
    const int runs = argc == 5 ? std::atoi(argv[4]) : 15;
    // atoi gives 0 for text without a number, which is refused here too.
    if ((argc != 4 && argc != 5) || runs < 1) {
        std::fprintf(stderr, "usage: %s FORM1_PROBE BUTTON_PROBE BARE_PROBE [RUNS]\n", argv[0]);
        return 2;
    }
    const char* names[] = { "Form1", "window with a button", "bare window" };
    std::vector<double> ms[3], mib[3];
    Launch warm {};
    for (int p = 0; p < 3; ++p)
        RunProbe(argv[1 + p], warm); // fills the file cache for all
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < 3; ++p) {
            Launch l {};
            if (!RunProbe(argv[1 + p], l)) {
                std::fprintf(stderr, "%s failed: is there a display?\n", argv[1 + p]);
                return 1;
            }
            ms[p].push_back(l.Milliseconds);
            mib[p].push_back(l.PeakMiB);
        }
    }
    double medianMs[3], medianMiB[3];
    for (int p = 0; p < 3; ++p) {
        medianMs[p] = Median(ms[p]);
        medianMiB[p] = Median(mib[p]);
        std::printf("%s: launch to first paint %.1f ms, peak resident %.1f MiB (median of %d)\n",
            names[p], medianMs[p], medianMiB[p], runs);
    }
    std::printf("against the bare window: startup %.3f, resident %.3f\n", medianMs[0] / medianMs[2],
        medianMiB[0] / medianMiB[2]);
    // These ratios divide by the button window, not the bare one: medians of 90, 80 and 60 ms
    // print 1.500 above but 1.125 here.
    std::printf("startup_ms=%.1f button_window_startup_ms=%.1f startup_ratio=%.3f peak_rss_mib=%.1f"
                " button_window_peak_rss_mib=%.1f rss_ratio=%.3f\n",
        medianMs[0], medianMs[1], medianMs[0] / medianMs[1], medianMiB[0], medianMiB[1],
        medianMiB[0] / medianMiB[1]);
    return 0;
}
