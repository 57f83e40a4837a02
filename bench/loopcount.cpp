// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// One run, for bench/instructions.sh to count its instructions under valgrind: through the null
// view or Form1 from a given count, or the inline reference; or Form1's painted refreshes. Prints
// the run's iterations (the refreshes). Run it with the counted clock preloaded, which makes the
// run as long as it says (a refresh for every hundred readings).

#include "BenchCommon.h"
#include "Form1.h"
#include "InlineReference.h"

#include <QApplication>
#include <QPushButton>

#include <cstring>
#include <string>

// Out of line, so that valgrind can tell the runs' instructions from the rest.
[[gnu::noinline]] std::int64_t NullRun(std::int64_t from)
{
    RunState state;
    state.Count = from;
    NullView view;
    RunMeasurement(state, view);
    return IterationsOfRun(view.Bites, state.Tick);
}

[[gnu::noinline]] std::int64_t ReferenceRun() { return MeasureReference().Iterations; }

// What the screen's refresh costs during a run: a new frame and a new count, painted.
[[gnu::noinline]] void PaintedRefreshes(Form1& form, int refreshes)
{
    std::string count;
    for (int i = 0; i < refreshes; ++i) {
        count = std::to_string(1'234'567 + i);
        form.ShowCountText(count);
        form.ShowFrame(i % 2 ? 3 : 5);
        QCoreApplication::processEvents();
    }
}

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    const std::int64_t from = argc > 2 ? std::stoll(argv[2]) : 0;
    std::int64_t iterations = 0;
    if (std::strcmp(kind, "null") == 0) {
        iterations = NullRun(from);
    } else if (std::strcmp(kind, "reference") == 0) {
        iterations = ReferenceRun();
    } else if (std::strcmp(kind, "refresh") == 0) {
        QApplication app(argc, argv);
        Form1 form;
        form.show();
        QCoreApplication::processEvents();
        // As many refreshes as the counted clock gives readings.
        const char* readings = std::getenv("MYORUPA_READINGS");
        iterations = readings ? std::atoi(readings) / 100 : 100;
        PaintedRefreshes(form, int(iterations));
    } else if (std::strcmp(kind, "form1") == 0) {
        QApplication app(argc, argv);
        Form1 form;
        form.show();
        QCoreApplication::processEvents();
        // No run gets to a high count under valgrind: the count starts there. The record is the
        // window's own, not a constant.
        const_cast<RunState&>(form.State()).Count = from;
        form.Command1->click();
        const QString score = form.Label1->text().section(QStringLiteral("杯"), 0, 0);
        iterations = IterationsOfRun(score.toLongLong() - from, form.State().Tick);
    } else {
        std::fprintf(stderr, "usage: %s null|form1 FROM_COUNT | reference | refresh\n", argv[0]);
        return 2;
    }
    std::printf("iterations=%lld\n", (long long)iterations);
    return 0;
}
