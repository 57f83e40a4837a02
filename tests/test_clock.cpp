// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Clock.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <ctime>

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void targetSecond_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("target");
        QTest::newRow("00 adds ten") << "00"
                                     << "10";
        QTest::newRow("07 adds ten") << "07"
                                     << "17";
        QTest::newRow("09 adds ten") << "09"
                                     << "19";
        QTest::newRow("49 is the last plain addition") << "49"
                                                       << "59";
        QTest::newRow("50 wraps to 00") << "50"
                                        << "00";
        QTest::newRow("55 wraps to 05") << "55"
                                        << "05";
        QTest::newRow("56 wraps to 06") << "56"
                                        << "06";
        QTest::newRow("59 wraps to 09") << "59"
                                        << "09";
        QTest::newRow("leap second 60 gives 10, not 70") << "60"
                                                         << "10";
    }
    void targetSecond()
    {
        QFETCH(QString, seconds);
        QFETCH(QString, target);
        const auto s = SecondsText::From(seconds.toStdString());
        QCOMPARE(QString::fromStdString(std::string(TargetSecond(s).View())), target);
    }

    // Every second the clock can show leads to a second it will show.
    void targetSecondIsAlwaysOnTheClock()
    {
        for (int v = 0; v <= 60; ++v) {
            const SecondsText s { { char('0' + v / 10), char('0' + v % 10) } };
            const SecondsText t = TargetSecond(s);
            const int target = (t.Digits[0] - '0') * 10 + (t.Digits[1] - '0');
            QVERIFY2(target >= 0 && target <= 59, qPrintable(QString::number(v)));
            QCOMPARE(target, (v + 10) % 60);
        }
    }

    void cutSeconds_data()
    {
        QTest::addColumn<QString>("timeOfDay");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("7 chars 9:59:59") << "9:59:59"
                                         << "59";
        QTest::newRow("8 chars 10:00:00") << "10:00:00"
                                          << "00";
        QTest::newRow("7 chars 0:00:07 keeps its leading zero") << "0:00:07"
                                                                << "07";
        QTest::newRow("8 chars 23:59:58") << "23:59:58"
                                          << "58";
        QTest::newRow("8 chars 12:34:56") << "12:34:56"
                                          << "56";
    }
    void cutSeconds()
    {
        QFETCH(QString, timeOfDay);
        QFETCH(QString, seconds);
        const TimeText t = TimeText::From(timeOfDay.toStdString());
        QCOMPARE(QString::fromStdString(std::string(CutSeconds(t).View())), seconds);
    }

    // Seconds compare as text: "05" is not "5", and the run ends on equal text only.
    void secondsCompareAsText()
    {
        QVERIFY(SecondsText::From("05") == SecondsText::From("05"));
        QVERIFY(!(SecondsText::From("05") == SecondsText::From("50")));
    }

    void secondsNowReadsTheClockOnce()
    {
        int reads = 0;
        const TimeSource clock = [&reads] {
            ++reads;
            return TimeText::From(reads == 1 ? "12:34:56" : "9:00:00");
        };
        QCOMPARE(SecondsNow(clock), SecondsText::From("56"));
        QCOMPARE(reads, 1);
    }

    void formatTimeOfDay_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight has a one-digit hour") << 0 << 0 << 7 << "0:00:07";
        QTest::newRow("morning 9:05:03") << 9 << 5 << 3 << "9:05:03";
        QTest::newRow("10 o'clock has two digits") << 10 << 0 << 0 << "10:00:00";
        QTest::newRow("afternoon is 24-hour") << 15 << 9 << 18 << "15:09:18";
        QTest::newRow("last second of the day") << 23 << 59 << 59 << "23:59:59";
    }
    void formatTimeOfDay()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QString, text);
        const TimeText t = FormatTimeOfDay(hour, minute, second);
        QCOMPARE(QString::fromStdString(std::string(t.View())), text);
    }

    // The wall clock gives the local time in the program's own form, whatever the locale.
    void wallClockIsLocalTimeInOurForm()
    {
        qputenv("LC_ALL", "de_DE.UTF-8");
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::time_t before = std::time(nullptr);
            const TimeText t = TimeOfDayText();
            if (std::time(nullptr) != before)
                continue; // the second turned over in between
            std::tm local {};
            localtime_r(&before, &local);
            const QString text = QString::fromLatin1(t.View().data(), t.Length);
            QVERIFY2(QRegularExpression("^(1?[0-9]|2[0-3]):[0-5][0-9]:[0-6][0-9]$")
                         .match(text)
                         .hasMatch(),
                qPrintable(text));
            QCOMPARE(text,
                QString::fromStdString(std::string(
                    FormatTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec).View())));
            return;
        }
        QFAIL("the clock never held still for a second");
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
