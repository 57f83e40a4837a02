// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Clock.h"
#include "FakeRunView.h"
#include "RunMeasurement.h"
#include "WallClockReading.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
#ifdef _WIN32
    return _mkgmtime(&t);
#else
    return timegm(&t);
#endif
}

// The time of day Qt's own local time gives for `second`, in the clock's form: for a zone no row
// can name, the system's.
QString QtText(std::time_t second)
{
    return QDateTime::fromSecsSinceEpoch(second).time().toString(QStringLiteral("H:mm:ss"));
}

#ifdef _WIN32
// Windows has one zone for the process, which wine sets from TZ when it starts: a zone can only
// be tested in a run of the test with that TZ.
struct ZoneScope {
    explicit ZoneScope(const QString& zone)
        : Applies(zone == qEnvironmentVariable("TZ", QStringLiteral("-")))
    {
    }
    const bool Applies;
};
#else
// TZ for the life of the object ("-" for unset); the zone is read again on both ends.
class ZoneScope {
public:
    const bool Applies = true;

    explicit ZoneScope(const QString& zone)
    {
        if (const char* old = std::getenv("TZ"))
            saved = old;
        if (zone == "-")
            unsetenv("TZ");
        else
            setenv("TZ", zone.toUtf8().constData(), 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved;
};
#endif

// A missing zone file is a machine without tzdata: skipped, but where CI is set a failure.
#define SKIP_UNLESS_CI(why)                                                                        \
    do {                                                                                           \
        if (!qEnvironmentVariableIsEmpty("CI"))                                                    \
            QFAIL(why);                                                                            \
        QSKIP(why);                                                                                \
    } while (false)

// A zone from the system's zone files, which a missing file would silently turn into UTC.
bool ZoneInstalled(const QString& zone)
{
    return !zone.contains('/') || QFile::exists("/usr/share/zoneinfo/" + zone);
}

}

class TestClock : public QObject {
    Q_OBJECT

private slots:
    // Every second the clock can show leads to the second it shows ten seconds later; the cases
    // worth a name are named.
    void targetSecond()
    {
        const std::map<int, const char*> examples { { 0, "00 adds ten: 10" }, { 9, "09 gives 19" },
            { 49, "49 is the last plain addition: 59" }, { 50, "50 wraps to 00" },
            { 55, "55 wraps to 05" }, { 59, "59 wraps to 09" },
            { 60, "a leap second, 60, gives 10, not 70" } };
        for (int v = 0; v <= 60; ++v) {
            const auto example = examples.find(v);
            const QByteArray name
                = example != examples.end() ? QByteArray(example->second) : QByteArray::number(v);
            const SecondsText s { { char('0' + v / 10), char('0' + v % 10) } };
            const SecondsText t = TargetSecond(s);
            const QByteArray expected = QByteArray::number((v + 10) % 60).rightJustified(2, '0');
            QVERIFY2(QByteArray(t.Digits.data(), 2) == expected, name);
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
        // No clock gives these; a wrong one still must not make a run read past the text.
        QTest::newRow("a short text gives its last two") << "1:2:34"
                                                         << "34";
        QTest::newRow("one character") << "7" << QChar(0) + QStringLiteral("7");
        QTest::newRow("nothing") << "" << QString(2, QChar(0));
    }
    void cutSeconds()
    {
        QFETCH(QString, timeOfDay);
        QFETCH(QString, seconds);
        const TimeText t = TimeText::From(timeOfDay.toStdString());
        QCOMPARE(QString::fromStdString(std::string(CutSeconds(t).View())), seconds);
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

    // The zone's rules are applied once per new second: every reading, around every kind of
    // jump and in every kind of zone, is still exactly what the C library says.
    void localTimeOfDay_data()
    {
        QTest::addColumn<QString>("zone"); // "-": TZ unset, the system's zone
        QTest::addColumn<qint64>("instant");
        QTest::addColumn<QString>("before"); // the text one second earlier; empty: Qt's
        QTest::addColumn<QString>("at");
        auto row = [](const char* name, const char* zone, std::time_t instant, const char* before,
                       const char* at) {
            QTest::newRow(name) << zone << qint64(instant) << before << at;
        };
        row("Berlin springs forward", "Europe/Berlin", Utc(2027, 3, 28, 1, 0, 0), "1:59:59",
            "3:00:00");
        row("Berlin falls back", "Europe/Berlin", Utc(2027, 10, 31, 1, 0, 0), "2:59:59", "2:00:00");
        row("New York springs forward", "America/New_York", Utc(2027, 3, 14, 7, 0, 0), "1:59:59",
            "3:00:00");
        row("New York falls back", "America/New_York", Utc(2027, 11, 7, 6, 0, 0), "1:59:59",
            "1:00:00");
        row("Lord Howe goes back half an hour", "Australia/Lord_Howe", Utc(2027, 4, 3, 15, 0, 0),
            "1:59:59", "1:30:00");
        row("Lord Howe goes on half an hour", "Australia/Lord_Howe", Utc(2027, 10, 2, 15, 30, 0),
            "1:59:59", "2:30:00");
        row("Chatham at +12:45 springs to +13:45", "Pacific/Chatham", Utc(2027, 9, 25, 14, 0, 0),
            "2:44:59", "3:45:00");
        row("Kathmandu at +5:45", "Asia/Kathmandu", Utc(2027, 1, 1, 0, 0, 0), "5:44:59", "5:45:00");
        row("Tokyo past midnight", "Asia/Tokyo", Utc(2027, 1, 1, 15, 0, 0), "23:59:59", "0:00:00");
        row("UTC", "UTC", Utc(2027, 6, 1, 9, 59, 59), "9:59:58", "9:59:59");
        row("a POSIX rule, JST-9", "JST-9", Utc(2027, 6, 1, 1, 0, 0), "9:59:59", "10:00:00");
        row("TZ unset: the system's zone", "-", Utc(2027, 6, 1, 12, 0, 0), "", "");
        // right/UTC counts leap seconds, so its clock shows the 60th second.
        row("a leap second", "right/UTC", 1483228826, "23:59:59", "23:59:60");
    }
    void localTimeOfDay()
    {
        QFETCH(QString, zone);
        QFETCH(qint64, instant);
        QFETCH(QString, before);
        QFETCH(QString, at);
        if (!ZoneInstalled(zone))
            SKIP_UNLESS_CI("zone file missing");
        const ZoneScope scope(zone);
        if (!scope.Applies)
            QSKIP("another zone than this run's");
        LocalTimeOfDay clock;
        // Repeated readings within a second, across the jump both ways, and back again; where the
        // row gives no texts, what Qt's own local time says.
        for (const int step : { -1, -1, 0, 0, -1, 0, 0, -1 }) {
            const std::time_t t = std::time_t(instant) + step;
            const QString expected = before.isEmpty() ? QtText(t) : step < 0 ? before : at;
            QCOMPARE(Text(clock.At(t)), expected);
        }
    }

    // The zone's rules are applied once per new second, not at every reading: in Tokyo they
    // would cost the loop most of its speed.
    void zoneAppliedOncePerNewSecond()
    {
        LocalTimeOfDay clock;
        for (const std::time_t second : { 100, 100, 100, 101, 101, 101, 100, 100, 102 })
            clock.At(second);
        QCOMPARE(clock.Conversions(), 4);
    }

    // A run across a jump of the clock still ends ten seconds after its start: the seconds
    // field goes on counting through the jump.
    void runThroughAJump_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::newRow("Berlin springs forward")
            << "Europe/Berlin" << qint64(Utc(2027, 3, 28, 0, 59, 55)) << "1:59:55"
            << "3:00:05";
        QTest::newRow("Berlin falls back")
            << "Europe/Berlin" << qint64(Utc(2027, 10, 31, 0, 59, 55)) << "2:59:55"
            << "2:00:05";
        QTest::newRow("Lord Howe goes on half an hour")
            << "Australia/Lord_Howe" << qint64(Utc(2027, 10, 2, 15, 29, 55)) << "1:59:55"
            << "2:30:05";
        QTest::newRow("New York falls back to a one-digit hour")
            << "America/New_York" << qint64(Utc(2027, 11, 7, 5, 59, 55)) << "1:59:55"
            << "1:00:05";
    }
    void runThroughAJump()
    {
        QFETCH(QString, zone);
        QFETCH(qint64, start);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        if (!ZoneInstalled(zone))
            SKIP_UNLESS_CI("zone file missing");
        const ZoneScope scope(zone);
        if (!scope.Applies)
            QSKIP("another zone than this run's");
        LocalTimeOfDay local;
        constexpr int ReadsPerSecond = 1000;
        int reads = 0;
        QString first, last;
        const TimeSource clock = [&] {
            const TimeText t = local.At(std::time_t(start) + reads++ / ReadsPerSecond);
            if (first.isEmpty())
                first = Text(t);
            last = Text(t);
            return t;
        };
        RunState state;
        FakeRunView view;
        view.RecordCalls = false;
        QCOMPARE(RunMeasurement(state, view, clock), RunEnd::Finished);
        QCOMPARE(first, startText);
        QCOMPARE(last, endText);
        QCOMPARE(reads, 10 * ReadsPerSecond + 1);
    }

    // The wall clock gives the local time in the program's own form, whatever the locale.
    void wallClockIsLocalTimeInOurForm()
    {
        const auto reading = ReadingInOneSecond();
        QVERIFY2(reading, "the clock never held still for a second");
        const auto& [second, t] = *reading;
#ifdef _WIN32
        // The zone set in Windows, not the C runtime's idea of TZ.
        SYSTEMTIME now;
        GetLocalTime(&now);
        std::tm local {};
        local.tm_hour = now.wHour;
        local.tm_min = now.wMinute;
        local.tm_sec = now.wSecond;
        (void)second;
#else
        std::tm local {};
        localtime_r(&second, &local);
#endif
        const QString text = Text(t);
        QVERIFY2(
            QRegularExpression("^(1?[0-9]|2[0-3]):[0-5][0-9]:[0-6][0-9]$").match(text).hasMatch(),
            qPrintable(text));
        QCOMPARE(text, Text(FormatTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec)));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
