// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// Whole runs on the real wall clock, as users have it. CTest runs this under faketime (a faked
// clock that every reading moves on) with the readings it expects in the environment.

#include "RunMeasurement.h"
#include "WallClockReading.h"

#include <QTest>

#include <chrono>
#include <ctime>
#include <string>

namespace {

// Keeps the last texts only, and the time of day at the run's start and end: a view that records
// every call would grow by millions of entries in a run.
class LastTexts : public RunView {
public:
    std::string Button, Count;
    TimeText Started, Ended;
    void SetButtonText(std::string_view text) override
    {
        if (text == ButtonRunningText)
            Started = TimeOfDayText();
        Button = text;
    }
    void ShowFrame(int) override { }
    bool ProcessPendingEvents() override { return true; }
    void SetCountText(std::string_view text) override
    {
        if (text.ends_with(ResultSuffix))
            Ended = TimeOfDayText();
        Count = text;
    }
};

}

class TestWallClock : public QObject {
    Q_OBJECT

private slots:
    // The run fixes its target from the first reading and ends at the first reading of the
    // target second, ten seconds on.
    void wholeRun()
    {
        const QString start = qEnvironmentVariable("EXPECT_START");
        const QString end = qEnvironmentVariable("EXPECT_END");
        if (start.isEmpty())
            QSKIP("needs EXPECT_START and EXPECT_END; CTest runs it under faketime");
        RunState state;
        LastTexts view;
        const auto began = std::chrono::steady_clock::now();
        // The wall clock's own way through the run, as the program takes it.
        QCOMPARE(RunMeasurement(state, view), RunEnd::Finished);
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        QCOMPARE(Text(view.Started), start);
        QCOMPARE(Text(view.Ended), end);
        // Ten seconds from a start on the whole second, on the faked monotonic clock too.
        QVERIFY2(seconds > 9.9 && seconds < 10.1, qPrintable(QString::number(seconds)));
        QCOMPARE(view.Button, std::string("RETRY?"));
        QVERIFY(view.Count.ends_with("杯食べた。"));
    }

    // The reading is the local time of the user's zone.
    void localZoneOffset()
    {
        bool ok = false;
        const int offsetHours = qEnvironmentVariableIntValue("EXPECT_UTC_OFFSET_HOURS", &ok);
        if (!ok)
            QSKIP("needs EXPECT_UTC_OFFSET_HOURS");
        const auto reading = ReadingInOneSecond();
        QVERIFY2(reading, "the clock never held still for a second");
        const std::time_t shifted = reading->first + offsetHours * 3600;
        std::tm utc {};
#ifdef _WIN32
        gmtime_s(&utc, &shifted);
#else
        gmtime_r(&shifted, &utc);
#endif
        QCOMPARE(Text(reading->second), Text(FormatTimeOfDay(utc.tm_hour, utc.tm_min, utc.tm_sec)));
    }
};

QTEST_GUILESS_MAIN(TestWallClock)
#include "test_wallclock.moc"
