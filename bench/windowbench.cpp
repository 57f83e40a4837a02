// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// The cost of the real window: the same measurement through Form1 and through the null view,
// interleaved, with the real wall clock. Needs a display (see window-bench.sh for Xvfb).

#include "BenchCommon.h"
#include "Form1.h"
#include "WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QInputEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <atomic>
#include <thread>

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

double MonotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// How long events wait during a run: those posted to it from another thread, and the keys and
// clicks the window system sends (its time stamps are the monotonic clock's milliseconds on X).
class Latency : public QObject {
public:
    explicit Latency(const Form1& form)
        : form(form)
    {
    }
    struct Posted : QEvent {
        Posted()
            : QEvent(QEvent::User)
        {
        }
        double At = MonotonicMs();
    };
    double WorstPostedMs = 0, WorstInputMs = 0;
    int Inputs = 0;

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User && form.IsRunning())
            WorstPostedMs
                = std::max(WorstPostedMs, MonotonicMs() - static_cast<Posted*>(event)->At);
        return QObject::event(event);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (form.IsRunning() && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)) {
            const auto stamp = static_cast<QInputEvent*>(event)->timestamp();
            const double waited = MonotonicMs() - double(stamp);
            // Time stamps from elsewhere than the monotonic clock are not comparable.
            if (stamp != 0 && waited >= 0 && waited < 10000) {
                WorstInputMs = std::max(WorstInputMs, waited);
                ++Inputs;
            }
        }
        return false;
    }

private:
    const Form1& form;
};

template <typename Call> double NanosecondsEach(int calls, Call call)
{
    const auto start = Monotonic::now();
    for (int i = 0; i < calls; ++i)
        call();
    return SecondsSince(start) * 1e9 / calls;
}

}

int main(int argc, char** argv)
{
    const int runs = ParseOptions(argc, argv, 3, 0,
        "The measurement in myorupa-bench's window beside a view that does nothing.")
                         .Runs;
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

    Latency latency(form);
    app.installEventFilter(&latency);

    auto measureWindow = [&] {
        wakes.clear();
        std::atomic<bool> running { true };
        std::thread poster([&] {
            while (running) {
                QCoreApplication::postEvent(&latency, new Latency::Posted);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        const MonotonicTime cpu = ThreadCpuTime();
        const auto start = Monotonic::now();
        form.Command1->click();
        const double seconds = SecondsSince(start);
        const double cpuSeconds = CpuSecondsSince(cpu);
        running = false;
        poster.join();
        QCoreApplication::processEvents();
        double worst = 0;
        for (std::size_t i = 1; i < wakes.size(); ++i)
            worst = std::max(
                worst, std::chrono::duration<double, std::milli>(wakes[i] - wakes[i - 1]).count());
        const std::int64_t score
            = form.Label1->text().section(QStringLiteral("杯"), 0, 0).toLongLong();
        return WindowSample {
            { score, IterationsOfRun(score, form.State().Tick), seconds, 0, cpuSeconds }, worst
        };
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
            " cpu_share=%.4f worst_event_gap_ms=%.2f | null view score=%lld"
            " iterations_per_second=%.0f cpu_share=%.4f\n",
            i, (long long)w.Run.Score, (long long)w.Run.Iterations, w.Run.Seconds, w.Run.Rate(),
            w.Run.CpuShare(), w.WorstGapMs, (long long)n.Score, n.Rate(), n.CpuShare());
        std::fflush(stdout);
    }
    // What one frame change costs once it is painted, sent to the display with the label over
    // it; what handling the events costs where nothing is queued and nothing painted; and what
    // the window's own steps cost at a cue that neither paints nor handles events.
    constexpr int Changes = 2000, Cues = 200000;
    const double paintedUs = NanosecondsEach(Changes, [&form] {
        static int i = 0;
        form.ShowFrame(++i % 2 ? 3 : 5);
        QCoreApplication::processEvents();
    }) / 1e3;
    const double eventsUs = NanosecondsEach(Cues, [] { QCoreApplication::processEvents(); }) / 1e3;
    RunView& view = form;
    const double cueNs = NanosecondsEach(Cues, [&view] { view.ProcessPendingEvents(); });
    std::printf("painted frame change: %.1f us; events with nothing queued: %.2f us\n", paintedUs,
        eventsUs);
    std::printf("posted events waited at most %.2f ms; keys and clicks from the window system at "
                "most %.0f ms (%d seen)\n",
        latency.WorstPostedMs, latency.WorstInputMs, latency.Inputs);

    const double windowMedian = Median(windowRates);
    const double nullMedian = Median(nullRates);
    std::printf("null view: median iterations_per_second=%.0f cv_percent=%.2f\n", nullMedian,
        CvPercent(nullRates));
    std::printf("worst gap between event handling: %.2f ms\n", worstGap);
    std::printf("iterations_per_second_median=%.0f cv_percent=%.2f iterations_total=%lld "
                "worst_event_gap_ms=%.2f window_vs_null=%.3f window_vs_null_paired=%.3f"
                " frame_change_painted_us=%.1f events_nothing_queued_us=%.2f cue_ns=%.2f"
                " worst_posted_wait_ms=%.2f worst_input_wait_ms=%.0f"
                " platform=%s\n",
        windowMedian, CvPercent(windowRates), (long long)total, worstGap, windowMedian / nullMedian,
        Median(pairedRatios), paintedUs, eventsUs, cueNs, latency.WorstPostedMs,
        latency.WorstInputMs, qPrintable(QGuiApplication::platformName()));
    return 0;
}
