// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// The cost of the real window: the same measurement through Form1 and through the null view,
// interleaved, with the real wall clock. Needs a display (see window-bench.sh for Xvfb).

#include "BenchCommon.h"
#include "Form1.h"
#include "WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace {

bool WaitForExposed(QWidget& window)
{
    const auto until = Monotonic::now() + std::chrono::seconds(5);
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (Monotonic::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

struct WindowSample {
    Sample Run;
    double WorstGapMs;
};

}

int main(int argc, char** argv)
{
    const int runs = ParseOptions(argc, argv, 3).Runs;
    PrepareWindowSystem(); // as the program does
    QApplication app(argc, argv);

    // On the wall clock, as the program runs.
    Form1 form;
    form.show();
    if (!WaitForExposed(form)) {
        std::fprintf(stderr, "the window never showed\n");
        return 1;
    }

    // Every ProcessPendingEvents wakes the event dispatcher once.
    std::vector<Monotonic::time_point> wakes;
    wakes.reserve(1 << 20);
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&wakes, &form] {
            if (form.IsRunning())
                wakes.push_back(Monotonic::now());
        });

    auto measureWindow = [&] {
        wakes.clear();
        const auto start = Monotonic::now();
        form.Command1->click();
        const double seconds = SecondsSince(start);
        double worst = 0;
        for (std::size_t i = 1; i < wakes.size(); ++i)
            worst = std::max(
                worst, std::chrono::duration<double, std::milli>(wakes[i] - wakes[i - 1]).count());
        const std::int64_t score
            = form.Label1->text().section(QStringLiteral("杯"), 0, 0).toLongLong();
        return WindowSample { { score, IterationsOfRun(score, form.State().Tick), seconds },
            worst };
    };

    std::vector<double> windowRates, nullRates, pairedRatios;
    std::int64_t total = 0;
    double worstGap = 0;
    for (int i = 1; i <= runs; ++i) {
        // Taking turns at going first, so that neither gains from what the machine does next.
        Sample n {};
        if (i % 2 == 0)
            n = MeasureNullRun();
        const WindowSample w = measureWindow();
        if (i % 2 == 1)
            n = MeasureNullRun();
        windowRates.push_back(w.Run.Rate());
        nullRates.push_back(n.Rate());
        // Each pair runs back to back, so its ratio is less moved by the machine's own drift.
        pairedRatios.push_back(w.Run.Rate() / n.Rate());
        total += w.Run.Iterations;
        worstGap = std::max(worstGap, w.WorstGapMs);
        std::printf(
            "run %d: window score=%lld iterations=%lld seconds=%.3f iterations_per_second=%.0f"
            " worst_event_gap_ms=%.2f | null view score=%lld iterations_per_second=%.0f\n",
            i, (long long)w.Run.Score, (long long)w.Run.Iterations, w.Run.Seconds, w.Run.Rate(),
            w.WorstGapMs, (long long)n.Score, n.Rate());
        std::fflush(stdout);
    }
    // What one frame change costs once it is painted, sent to the display with the label over
    // it; and what handling the events costs at a cue that paints nothing, as most do in a run.
    constexpr int Changes = 2000, Cues = 200000;
    auto start = Monotonic::now();
    for (int i = 0; i < Changes; ++i) {
        form.ShowFrame(i % 2 ? 3 : 5);
        QCoreApplication::processEvents();
    }
    const double paintedUs = SecondsSince(start) * 1e6 / Changes;
    start = Monotonic::now();
    for (int i = 0; i < Cues; ++i)
        form.ProcessPendingEvents();
    const double cueUs = SecondsSince(start) * 1e6 / Cues;
    std::printf("painted frame change: %.1f us; events at a cue that paints nothing: %.2f us\n",
        paintedUs, cueUs);

    const double windowMedian = Median(windowRates);
    const double nullMedian = Median(nullRates);
    std::printf("null view: median iterations_per_second=%.0f cv_percent=%.2f\n", nullMedian,
        CvPercent(nullRates));
    std::printf("worst gap between event handling: %.2f ms\n", worstGap);
    std::printf("iterations_per_second_median=%.0f cv_percent=%.2f iterations_total=%lld "
                "worst_event_gap_ms=%.2f window_vs_null=%.3f window_vs_null_paired=%.3f"
                " frame_change_painted_us=%.1f cue_events_us=%.2f platform=%s\n",
        windowMedian, CvPercent(windowRates), (long long)total, worstGap, windowMedian / nullMedian,
        Median(pairedRatios), paintedUs, cueUs, qPrintable(QGuiApplication::platformName()));
    return 0;
}
