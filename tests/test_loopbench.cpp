// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "LoopReport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// A run of `seconds` at `rate` iterations a second, `share` of it on the processor.
Sample Run(double rate, double seconds = 10, double share = 1, double endLateMs = 4.6)
{
    // A sample holds whole iterations, so the rate read back from it can differ slightly from the
    // one asked for: 1234567.4 a second for 9.25 s is 11,419,748.45, kept as 11,419,748.
    const auto iterations = std::int64_t(std::llround(rate * seconds));
    // Adding CycleTick - BiteTick before the division makes the score go up when BiteTick is
    // reached within a cycle, not at the cycle's end. Score k therefore takes at least (k - 1) *
    // CycleTick + BiteTick iterations. The processor time is derived from the share: 0.99 of 9.5 s
    // is 9.405 s.
    return { (iterations + CycleTick - BiteTick) / CycleTick, iterations, seconds, endLateMs,
        share * seconds };
}

// The two lists go by index: Reference[i] is reported beside Null[i]. The length of Null sets the
// number of runs, and Reference is indexed without a check, so a list that is neither empty nor as
// long as Null breaks Report.
struct Runs {
    std::vector<Sample> Null;
    std::vector<Sample> Reference; // empty, or one for each run
};

// Everything the benchmark prints for these runs.
Printed Report(const Runs& runs, bool json, std::string_view zone = "Asia/Tokyo")
{
    // The report is told the number of runs before the first one. It then takes them in order, and
    // Summary comes last, once it has seen them all.
    LoopReport report(json, int(runs.Null.size()), zone);
    Printed all;
    for (std::size_t i = 0; i < runs.Null.size(); ++i) {
        // A run without a reference is passed as nullopt, not as a sample of zeros, so the report
        // can leave out the reference figures.
        const Printed run = report.Run(
            runs.Null[i], runs.Reference.empty() ? std::nullopt : std::optional(runs.Reference[i]));
        all.Out += run.Out;
        all.Err += run.Err;
    }
    const Printed summary = report.Summary();
    // Output and warnings stay apart, each in the order printed: what the runs gave, then what the
    // summary gave. The expected lists in warnings_data rely on that order.
    return { all.Out + summary.Out, all.Err + summary.Err };
}

// Splits the output into lines and parses each as an object of its own, so a line break left raw
// inside a string shows up as two broken lines.
QList<QJsonObject> JsonLines(const std::string& out)
{
    QList<QJsonObject> objects;
    for (const QByteArray& line : QByteArray::fromStdString(out).split('\n')) {
        // The newline that ends the output leaves an empty piece after the split, which is no
        // object.
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // QVERIFY can't be used here, since it returns without a value. A bad line is logged and
        // still appended, as an empty object, so the count of lines holds and the caller's
        // comparisons of its keys fail.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qWarning() << "not a JSON object:" << line << error.errorString();
        objects.append(document.object());
    }
    return objects;
}

// The slowest run is in the middle and the median one is last, so a summary that took figures by
// position without sorting would give wrong ones. The second run is also shorter and has a share
// below 1, which makes the totals differ from simple multiples.
const Runs ThreeRuns { { Run(120e6), Run(108e6, 9.5, 0.99), Run(115e6) }, {} };
// The latest end, 4.7 ms, belongs to the first reference sample. Taking the last sample, or the
// Null samples alone, would give 4.65 or 4.6 instead.
const Runs BesideReference { { Run(120e6), Run(110e6) },
    { Run(125e6, 10, 1, 4.7), Run(120e6, 10, 1, 4.65) } };

}

// QFETCH and addColumn carry a Runs through Qt's meta-type system, which needs this declaration.
// It has to stand at global scope, after the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(Runs)

class TestLoopbench : public QObject {
    Q_OBJECT
private slots:
    // What a user reads: one line a run, then the table, its figures where their headings say.
    void text_data()
    {
        // Qt Test calls a function named with _data first, then the slot of the same name once for
        // each row. The column names and types here must match the QFETCH lines there.
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QString>("expected");
        // Spread is the highest over the lowest, less one: 88,889 / 76,000 gives 17.0 %, and 120 /
        // 108 gives 11.1 %. It differs between the rows because the score also depends on how long
        // a run lasted.
        QTest::newRow("three runs") << ThreeRuns
                                    << "run 1:  score  88,889  120,000,000 iterations/s  10.000 s  "
                                       "cpu 100.0 %\n"
                                       "run 2:  score  76,000  108,000,000 iterations/s   9.500 s  "
                                       "cpu  99.0 %\n"
                                       "run 3:  score  85,185  115,000,000 iterations/s  10.000 s  "
                                       "cpu 100.0 %\n"
                                       "\n"
                                       "3 runs               best       median       lowest      "
                                       "highest  spread\n"
                                       "score              88,889       85,185       76,000       "
                                       "88,889  17.0 %\n"
                                       "iterations/s  120,000,000  115,000,000  108,000,000  "
                                       "120,000,000  11.1 %\n";
        // With two runs the median is the mean of both, so (88,889 + 81,482) / 2 shows a decimal
        // that the whole scores beside it don't have. The ratio divides the medians: 115 / 122.5 =
        // 0.939.
        QTest::newRow("two runs beside the reference")
            << BesideReference
            << "run 1:  score  88,889  120,000,000 iterations/s  10.000 s  cpu 100.0 %  reference "
               "125,000,000 iterations/s\n"
               "run 2:  score  81,482  110,000,000 iterations/s  10.000 s  cpu 100.0 %  reference "
               "120,000,000 iterations/s\n"
               "\n"
               "2 runs                         best       median       lowest      highest  "
               "spread\n"
               "score                        88,889     85,185.5       81,482       88,889   9.1 "
               "%\n"
               "iterations/s            120,000,000  115,000,000  110,000,000  120,000,000   9.1 "
               "%\n"
               "reference iterations/s  125,000,000  122,500,000  120,000,000  125,000,000   4.2 "
               "%\n"
               "null view / reference, medians: 0.939\n"
               "latest end, into the target second on the precise clock: 4.70 ms\n";
        QTest::newRow("one run")
            << Runs { { Run(1234567.4, 9.25, 0.5) }, {} }
            << "run 1:  score     846    1,234,567 iterations/s   9.250 s  cpu "
               " 50.0 %\n"
               "\n"
               "1 run, so no median or range:\n"
               "score               846\n"
               "iterations/s  1,234,567\n";
    }
    void text()
    {
        QFETCH(Runs, runs);
        QFETCH(QString, expected);
        // Only standard output is compared. Some of these rows also cause warnings, such as the
        // run with half of the processor, and those go to Err.
        QCOMPARE(QString::fromStdString(Report(runs, false).Out), expected);
    }

    // --json: each run's figures, and the summary's, unrounded where they can be halves.
    void json_data()
    {
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QJsonObject>("summary");
        // cv_percent is the sample standard deviation of the rates, with n - 1 as divisor, over
        // their mean: about 6.03 / 114.33 million gives 5.27. cpu_share is taken from the totals,
        // 29.405 / 29.5 = 0.9968, not averaged over the runs.
        QTest::newRow("three runs")
            << ThreeRuns
            << QJsonObject { { "runs", 3 }, { "best_score", 88889 }, { "median_score", 85185 },
                   { "min_score", 76000 }, { "max_score", 88889 },
                   { "best_iterations_per_second", 120e6 },
                   { "median_iterations_per_second", 115e6 },
                   { "min_iterations_per_second", 108e6 }, { "max_iterations_per_second", 120e6 },
                   { "cv_percent", 5.27 }, { "seconds", 29.5 }, { "cpu_seconds", 29.405 },
                   { "cpu_share", 0.9968 }, { "zone", "Asia/Tokyo" } };
        // Equal rates over different times: the scores differ, 74,074 and 70,371, while the
        // variation of the rates is 0.
        QTest::newRow("two scores, the median half way")
            << Runs { { Run(100e6), Run(100e6, 9.5) }, {} }
            << QJsonObject { { "runs", 2 }, { "best_score", 74074 }, { "median_score", 72222.5 },
                   { "min_score", 70371 }, { "max_score", 74074 }, { "cv_percent", 0 },
                   { "seconds", 19.5 }, { "cpu_share", 1 } };
        QTest::newRow("one run") << Runs { { Run(1234567.4, 9.25, 0.5) }, {} }
                                 << QJsonObject { { "runs", 1 }, { "best_score", 846 },
                                        { "median_score", 846 }, { "min_score", 846 },
                                        { "max_score", 846 },
                                        { "best_iterations_per_second", 1234567 },
                                        { "median_iterations_per_second", 1234567 },
                                        { "min_iterations_per_second", 1234567 },
                                        { "max_iterations_per_second", 1234567 },
                                        { "seconds", 9.25 }, { "cpu_seconds", 4.625 },
                                        { "cpu_share", 0.5 } };
        QTest::newRow("two runs beside the reference")
            << BesideReference
            << QJsonObject { { "median_score", 85185.5 }, { "median_iterations_per_second", 115e6 },
                   { "median_reference_iterations_per_second", 122.5e6 },
                   { "null_vs_reference", 0.9388 } };
    }
    void json()
    {
        QFETCH(Runs, runs);
        QFETCH(QJsonObject, summary);
        const QList<QJsonObject> lines = JsonLines(Report(runs, true).Out);
        // One line for each run, then the summary. This check comes before the loop because
        // lines[i] and last() need those lines to exist.
        QCOMPARE(lines.size(), qsizetype(runs.Null.size()) + 1);
        for (qsizetype i = 0; i < qsizetype(runs.Null.size()); ++i) {
            const Sample& s = runs.Null[std::size_t(i)];
            const QJsonObject& run = lines[i];
            // A key that is missing or isn't a number reads as -1, which none of the expected
            // figures can equal, so it can't pass for a real 0.
            const auto figure = [&run](const char* key) { return run.value(key).toDouble(-1); };
            QCOMPARE(figure("run"), double(i + 1));
            QCOMPARE(figure("score"), double(s.Score));
            QCOMPARE(figure("iterations"), double(s.Iterations));
            QCOMPARE(figure("seconds"), s.Seconds);
            QCOMPARE(figure("cpu_seconds"), s.CpuSeconds);
            QCOMPARE(figure("cpu_share"), std::round(s.CpuShare() * 1e4) / 1e4);
            QCOMPARE(figure("iterations_per_second"), std::round(s.Rate()));
            // This is the default of Run, which the Null samples keep. The reference samples end
            // at 4.7 and 4.65 ms, so a mix-up of the two would fail here.
            QCOMPARE(figure("end_late_ms"), 4.6);
            QCOMPARE(run.value("zone").toString(), "Asia/Tokyo");
            if (runs.Reference.empty())
                QVERIFY(!run.contains("reference_iterations_per_second"));
            else
                QCOMPARE(figure("reference_iterations_per_second"),
                    std::round(runs.Reference[std::size_t(i)].Rate()));
        }
        const QJsonObject& got = lines.last();
        // Only the keys that a row lists are checked, so a row may name just the ones it is about.
        // A missing key gives an undefined value, which equals none of them.
        for (auto at = summary.begin(); at != summary.end(); ++at) {
            const QString shown = got.value(at.key()).toVariant().toString();
            const QString wanted = at.value().toVariant().toString();
            const QString message = QString("%1: %2, not %3").arg(at.key(), shown, wanted);
            QVERIFY2(got.value(at.key()) == at.value(), qPrintable(message));
        }
    }

    // Lines on stderr: one for each run that had under 0.95 of the processor; one for rates
    // more than 1.10 apart, where the runs' own lines have not said why.
    void warnings_data()
    {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<QStringList>("expected");
        // The 10.00 s is fixed in the text, so warnings() must build each run with 10 seconds.
        // Each arg() call fills the lowest marker left, hence the order: run, share, loss.
        const QString busy = "warning: run %1 had the processor for %2 % of its 10.00 s: another "
                             "program took the rest, and its score is low by about %3 %";
        const QString wide = "warning: the fastest run was %1 % faster than the slowest: other "
                             "work on the machine or on the host slows some runs; the best run is "
                             "the figure to compare";
        const QString unexplained = "warning: even per second of processor time, the fastest run "
                                    "was %1 % faster than the slowest: work that the processor "
                                    "time does not show (on the host, or on the core's other "
                                    "hardware thread) slows some runs; the best run is the figure "
                                    "to compare";
        QTest::newRow("one run alone") << QList { 100e6 } << QList { 1.0 } << QStringList {};
        QTest::newRow("one run, busy")
            << QList { 70e6 } << QList { 0.7 } << QStringList { busy.arg(1).arg("70.0").arg(30) };
        QTest::newRow("a share of 0.95 is the run's own")
            << QList { 100e6, 100e6 } << QList { 0.95, 1.0 } << QStringList {};
        // The loss is the missing share in whole percent: 100 - 94.9 = 5.1 is printed as 5.
        QTest::newRow("a share of 0.949") << QList { 100e6, 100e6 } << QList { 1.0, 0.949 }
                                          << QStringList { busy.arg(2).arg("94.9").arg(5) };
        QTest::newRow("rates 1.10 apart")
            << QList { 100e6, 110e6, 105e6 } << QList { 1.0, 1.0, 1.0 } << QStringList {};
        QTest::newRow("rates 1.11 apart")
            << QList { 100e6, 111e6, 105e6 } << QList { 1.0, 1.0, 1.0 }
            << QStringList { wide.arg("11.0") };
        // Per second of processor time the busy run did 70 / 0.7 = 100 million, as many as the
        // other, so its own warning is enough.
        QTest::newRow("the busy run explains the spread") << QList { 100e6,
            70e6 } << QList { 1.0, 0.7 } << QStringList { busy.arg(2).arg("70.0").arg(30) };
        // Corrected for their shares the rates are 100, 100 and 85 million. 100 / 85 is still 17.6
        // % apart, above the limit, so the second warning follows.
        QTest::newRow("the busy run explains part of it")
            << QList { 100e6, 70e6, 85e6 } << QList { 1.0, 0.7, 1.0 }
            << QStringList { busy.arg(2).arg("70.0").arg(30), unexplained.arg("17.6") };
    }
    void warnings()
    {
        QFETCH(QList<double>, rates);
        QFETCH(QList<double>, shares);
        QFETCH(QStringList, expected);
        Runs runs;
        for (qsizetype i = 0; i < rates.size(); ++i)
            runs.Null.push_back(Run(rates[i], 10, shares[i]));
        // Warnings must be the same in both modes.
        for (const bool json : { false, true }) {
            const Printed printed = Report(runs, json);
            QStringList got = QString::fromStdString(printed.Err).split('\n');
            // Splitting text that ends in a newline leaves an empty last piece. With no warnings
            // that piece is the whole list, and taking it off leaves the empty list the quiet rows
            // expect.
            QCOMPARE(got.takeLast(), QString()); // each line ends
            QCOMPARE(got, expected);
        }
    }

    // Whatever TZ holds, the JSON is valid and gives it back.
    void jsonWhateverTheZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash and quotes")
            << QByteArray("C:\\zones\\\"x\"") << QString("C:\\zones\\\"x\"");
        QTest::newRow("control characters")
            << QByteArray("\x01\t\n\x1f\x7f") << QString("\x01\t\n\x1f\x7f");
        QTest::newRow("Japanese") << QByteArray("日本/東京") << QString("日本/東京");
        QTest::newRow("four bytes") << QByteArray("\xF0\x9D\x84\x9E") << QString("\U0001D11E");
        // From here on the bytes aren't valid UTF-8. Each bad byte becomes one U+FFFD, not each
        // bad sequence: the two bytes of a character cut short give two, the three of a surrogate
        // give three.
        QTest::newRow("a byte of no character") << QByteArray("a\xff") << QString("a\uFFFD");
        QTest::newRow("a character cut short") << QByteArray("\xE6\x9D") << QString(2, u'\uFFFD');
        QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << QString(3, u'\uFFFD');
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString(2, u'\uFFFD');
    }
    void jsonWhateverTheZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, expected);
        // Report takes the zone as a string_view. The temporary string lives until the end of this
        // statement, which covers the whole call.
        const std::string out = Report(ThreeRuns, true, zone.toStdString()).Out;
        // JSON forbids raw bytes below 0x20 inside strings. Newlines are let through because they
        // end the lines; one left raw in the zone is caught by the parsing below. The cast matters
        // where char is signed: bytes from 0x80 up would be negative and count as control
        // characters.
        for (std::size_t i = 0; i + 1 < out.size(); ++i)
            QVERIFY2(static_cast<unsigned char>(out[i]) >= 0x20 || out[i] == '\n',
                "a control character as it is");
        const QList<QJsonObject> lines = JsonLines(out);
        QCOMPARE(lines.size(), 4);
        for (const QJsonObject& line : lines)
            QCOMPARE(line["zone"].toString(), expected);
    }

    void grouped_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0.0 << 0 << "0";
        QTest::newRow("999") << 999.0 << 0 << "999";
        QTest::newRow("1,000") << 1000.0 << 0 << "1,000";
        QTest::newRow("123,456,789") << 123456789.0 << 0 << "123,456,789";
        QTest::newRow("a half") << 72222.5 << 1 << "72,222.5";
        // Rounding has to come before grouping, since it can add a digit: 999,999.6 becomes
        // 1,000,000.
        QTest::newRow("rounded up into a new group") << 999999.6 << 0 << "1,000,000";
    }
    void grouped()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(Grouped(value, decimals)), expected);
    }
};

// The guiless main sets up a QCoreApplication, so the tests run without a display. The moc file is
// included after the class because a Q_OBJECT class defined in a .cpp file needs its generated
// code in the same unit.
QTEST_GUILESS_MAIN(TestLoopbench)
#include "test_loopbench.moc"
