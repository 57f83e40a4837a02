// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// One run, for bench/instructions.sh to count its instructions under valgrind: through the null
// view or Form1 from a given count, or the inline reference. Prints the run's iterations. Run it
// with the counted clock preloaded, which makes the run as long as it says.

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

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    const std::int64_t from = argc > 2 ? std::stoll(argv[2]) : 0;
    std::int64_t iterations = 0;
    if (std::strcmp(kind, "null") == 0) {
        iterations = NullRun(from);
    } else if (std::strcmp(kind, "reference") == 0) {
        iterations = ReferenceRun();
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
        std::fprintf(stderr, "usage: %s null|form1 FROM_COUNT | reference\n", argv[0]);
        return 2;
    }
    std::printf("iterations=%lld\n", (long long)iterations);
    return 0;
}
