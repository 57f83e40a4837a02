// Start-up of the program's window beside the smallest Qt window program: launch to first
// painted window, and peak resident memory, each probe run alternately.
// Usage: myorupa-startupbench FORM1_PROBE MINIMAL_PROBE [RUNS]

#include "BenchCommon.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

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
    const long long launched = MonotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(probe, probe, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || text.empty())
        return false;
    out = { double(std::stoll(text) - launched) / 1e6, double(usage.ru_maxrss) / 1024.0 };
    return true;
}

}

int main(int argc, char** argv)
{
    const int runs = argc == 4 ? std::atoi(argv[3]) : 15;
    if ((argc != 3 && argc != 4) || runs < 1) {
        std::fprintf(stderr, "usage: %s FORM1_PROBE MINIMAL_PROBE [RUNS]\n", argv[0]);
        return 2;
    }
    const char* form1 = argv[1];
    const char* minimal = argv[2];

    std::vector<double> formMs, formMiB, minimalMs, minimalMiB;
    Launch warm {};
    RunProbe(minimal, warm); // the first launch fills the file cache for both
    RunProbe(form1, warm);
    for (int i = 0; i < runs; ++i) {
        Launch f {}, m {};
        if (!RunProbe(form1, f) || !RunProbe(minimal, m)) {
            std::fprintf(stderr, "a probe failed: is there a display?\n");
            return 1;
        }
        formMs.push_back(f.Milliseconds);
        formMiB.push_back(f.PeakMiB);
        minimalMs.push_back(m.Milliseconds);
        minimalMiB.push_back(m.PeakMiB);
    }
    const double fMs = Median(formMs), mMs = Median(minimalMs);
    const double fMiB = Median(formMiB), mMiB = Median(minimalMiB);
    std::printf("Form1: launch to first paint %.1f ms, peak resident %.1f MiB (median of %d)\n",
        fMs, fMiB, runs);
    std::printf(
        "minimal Qt window: launch to first paint %.1f ms, peak resident %.1f MiB\n", mMs, mMiB);
    std::printf("startup_ms=%.1f minimal_startup_ms=%.1f startup_ratio=%.3f peak_rss_mib=%.1f"
                " minimal_peak_rss_mib=%.1f rss_ratio=%.3f\n",
        fMs, mMs, fMs / mMs, fMiB, mMiB, fMiB / mMiB);
    return 0;
}
