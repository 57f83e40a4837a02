// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Decimal.h"
#include "EventBeat.h"
#include "FakeRunView.h"
#include "FrameSchedule.h"
#include "RefreshBeat.h"
#include "RunMeasurement.h"

#include <QTest>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;
using std::chrono::milliseconds;

namespace {

// What a screen refreshed every `refresh` shows of a run whose frame changes come at the
// schedule's ticks, `cycle` apart, for `cycles` cycles: how often it is given each frame.
std::array<int, FrameCount> FramesPainted(MonotonicTime refresh, MonotonicTime cycle, int cycles)
{
    RefreshBeat beat(refresh);
    beat.BeginRun();
    std::array<int, FrameCount> painted {};
    const int cycleTick = CueWith(CueEffect::RestartCycle).FiresAt(FixedPaceFactor);
    for (int c = 0; c < cycles; ++c)
        for (const FrameCue& cue : FrameSchedule) {
            const auto tick = std::int64_t(c) * cycleTick + cue.FiresAt(FixedPaceFactor);
            if (const auto frame = beat.Show(cue.Frame, cycle * tick / cycleTick))
                ++painted[std::size_t(*frame)];
        }
    return painted;
}

// Of every cycle, the share of its iterations in which each frame is on.
std::array<double, FrameCount> FrameShares()
{
    std::array<double, FrameCount> shares {};
    const double cycleTick = CueWith(CueEffect::RestartCycle).FiresAt(FixedPaceFactor);
    for (std::size_t k = 0; k < FrameSchedule.size(); ++k) {
        const int from = FrameSchedule[k].FiresAt(FixedPaceFactor);
        const int to = k + 1 < FrameSchedule.size() ? FrameSchedule[k + 1].FiresAt(FixedPaceFactor)
                                                    : int(cycleTick) + 1;
        shares[std::size_t(FrameSchedule[k].Frame)] += (to - from) / cycleTick;
    }
    return shares;
}

// A run's clocks on a machine of 500 000 iterations a second: each wall-clock reading takes 2 µs
// of real time, and the monotonic clock reads the real time. The wall clock starts at 12:34:56.7
// and is stepped by `steps` (pairs of real time and step, in ms); `heldAtMs` holds the loop up
// for `heldForMs` of both clocks' time; a clock showing `fixed` shows that only.
struct SteppedClocks {
    static constexpr std::int64_t Reading = 2'000; // ns
    std::vector<int> Steps;
    int HeldAtMs = -1, HeldForMs = 0;
    std::string Fixed;
    std::int64_t Real = 0, Stepped = 0; // ns
    std::size_t NextStep = 0;
    TimeText Last;

    TimeText Wall()
    {
        if (HeldAtMs >= 0 && Real >= HeldAtMs * 1'000'000LL) {
            Real += HeldForMs * 1'000'000LL;
            HeldAtMs = -1;
        }
        for (; NextStep < Steps.size() && Real >= Steps[NextStep] * 1'000'000LL; NextStep += 2)
            Stepped += Steps[NextStep + 1] * 1'000'000LL;
        const std::int64_t ms = 45'296'700 + (Real + Stepped) / 1'000'000;
        const int second = int((ms / 1000) % 86400);
        Last = Fixed.empty() ? FormatTimeOfDay(second / 3600, second / 60 % 60, second % 60)
                             : TimeText::From(Fixed);
        Real += Reading;
        return Last;
    }
    MonotonicTime Monotonic() const { return std::chrono::nanoseconds(Real); }
};

// Keeps the last count text only: a run here has millions of iterations.
class LastCountView : public RunView {
public:
    std::string Count;
    void SetButtonText(std::string_view) override { }
    void ShowFrame(int) override { }
    bool ProcessPendingEvents() override { return true; }
    void SetCountText(std::string_view text) override { Count = text; }
};

}

Q_DECLARE_METATYPE(std::vector<int>)

class TestRun : public QObject {
    Q_OBJECT

private slots:
    // The lookup's edges: the ticks either side of the cues, the unscaled first cue, the bite and
    // the cycle's end (the whole schedule is pinned where it is written).
    void cueLookup_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("frame"); // -1: no cue fires
        QTest::addColumn<int>("effect");
        const int none = int(CueEffect::None);
        QTest::newRow("tick 0 fires nothing") << 0 << -1 << none;
        QTest::newRow("tick 1 shows the rest pose") << 1 << 0 << none;
        QTest::newRow("tick 2 fires nothing") << 2 << -1 << none;
        QTest::newRow("tick 2999 fires nothing") << 2999 << -1 << none;
        QTest::newRow("tick 3001 fires nothing") << 3001 << -1 << none;
        QTest::newRow("tick 5000 bites and counts") << 5000 << 3 << int(CueEffect::AddServing);
        QTest::newRow("tick 13499 fires nothing") << 13499 << -1 << none;
        QTest::newRow("tick 13500 shows frame 1 and restarts")
            << 13500 << 1 << int(CueEffect::RestartCycle);
        QTest::newRow("tick 600 is not scaled away") << 600 << -1 << none;
    }
    void cueLookup()
    {
        QFETCH(int, tick);
        QFETCH(int, frame);
        QFETCH(int, effect);
        const FrameCue* cue = LookUpCue(tick, 5);
        if (frame < 0) {
            QVERIFY(cue == nullptr);
            return;
        }
        QVERIFY(cue != nullptr);
        QCOMPARE(cue->Frame, frame);
        QCOMPARE(int(cue->Effect), effect);
    }

    // The run holds Tick against the next cue's tick alone: at every tick of three cycles, at
    // the program's pace and at others, it fires exactly what the lookup of the whole schedule
    // finds.
    void cueTrackFiresWhatTheLookupFinds()
    {
        for (const int pace : { 1, 2, FixedPaceFactor, 7 }) {
            CueTrack track(pace);
            int tick = 0;
            for (int step = 0; step < 3 * 2700 * pace; ++step) {
                ++tick;
                const FrameCue* found = LookUpCue(tick, pace);
                const FrameCue* fired = tick == track.NextTick() ? &track.Fire() : nullptr;
                QVERIFY2(fired == found,
                    qPrintable(QStringLiteral("pace %1, tick %2").arg(pace).arg(tick)));
                if (fired && fired->Effect == CueEffect::RestartCycle)
                    tick = 0;
            }
        }
    }

    // The whole order of one short run that crosses a bite: texts, frames, events, end.
    void shortRunOrder()
    {
        RunState state;
        FakeRunView view;
        QCOMPARE(RunMeasurement(state, view, ScriptedRun(5001)), RunEnd::Finished);

        const Strings head(view.Calls.begin(), view.Calls.begin() + 6);
        QCOMPARE(head,
            (Strings { "button 計測中♪", "frame 0", "frame 0", "events", "count 0", "count 0" }));
        const Strings tail(view.Calls.end() - 6, view.Calls.end());
        QCOMPARE(tail,
            (Strings {
                "frame 3", "events", "count 1", "count 1", "count 1杯食べた。", "button RETRY?" }));
        QCOMPARE(view.Frames, (std::vector<int> { 0, 0, 1, 2, 3 }));
        QCOMPARE(view.EventCalls, 4);
        QCOMPARE(view.CountTexts.size(), std::size_t(5001 + 1)); // every iteration, then the result
        QCOMPARE(state.Count, 0);
        QCOMPARE(state.Target, SecondsText::From("06"));
    }

    // What a run of so many iterations shows: its result, the frames in order (0 1 2 3 4 5 6 1,
    // then again from 0), how often it handles events, and the Tick it leaves. Every run starts
    // from Tick 0 and Count 0, whatever the last one left.
    void servingsAfterIterations_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("tickBefore");
        QTest::addColumn<QString>("result");
        QTest::addColumn<std::vector<int>>("frames"); // empty: not checked
        QTest::addColumn<int>("tickAfter");
        const std::vector<int> cycle { 0, 1, 2, 3, 4, 5, 6, 1 };
        auto frames = [&](std::vector<int> head, int cycles, std::vector<int> tail) {
            for (int c = 0; c < cycles; ++c)
                head.insert(head.end(), cycle.begin(), cycle.end());
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        QTest::newRow("1 iteration eats nothing")
            << 1 << 0 << "0杯食べた。" << frames({ 0, 0 }, 0, {}) << 1;
        QTest::newRow("after a run stopped just short of a bite, 1 iteration still eats nothing")
            << 1 << 4999 << "0杯食べた。" << frames({ 0, 0 }, 0, {}) << 1;
        QTest::newRow("4999 iterations stop short of the bite")
            << 4999 << 0 << "0杯食べた。" << frames({ 0, 0, 1, 2 }, 0, {}) << 4999;
        QTest::newRow("5000 iterations end on the first bite")
            << 5000 << 0 << "1杯食べた。" << frames({ 0, 0, 1, 2, 3 }, 0, {}) << 5000;
        QTest::newRow("18499 iterations stop short of the second")
            << 18499 << 0 << "1杯食べた。" << frames({ 0 }, 1, { 0, 1, 2 }) << 4999;
        QTest::newRow("18500 iterations end on the second bite")
            << 18500 << 0 << "2杯食べた。" << frames({ 0 }, 1, { 0, 1, 2, 3 }) << 5000;
        QTest::newRow("two whole cycles and the next rest pose")
            << 2 * 13500 + 1 << 0 << "2杯食べた。" << frames({ 0 }, 2, { 0 }) << 1;
        QTest::newRow("12 servings")
            << 5000 + 11 * 13500 << 0 << "12杯食べた。" << std::vector<int>() << 5000;
    }
    void servingsAfterIterations()
    {
        QFETCH(int, iterations);
        QFETCH(int, tickBefore);
        QFETCH(QString, result);
        QFETCH(std::vector<int>, frames);
        QFETCH(int, tickAfter);
        RunState state;
        state.Tick = tickBefore;
        FakeRunView view;
        view.RecordCalls = false;
        RunMeasurement(state, view, ScriptedRun(iterations));
        QCOMPARE(QString::fromStdString(view.CountTexts.back()), result);
        // The running count is written in every iteration, from 0.
        QCOMPARE(view.CountTexts.size(), std::size_t(iterations) + 1);
        QCOMPARE(view.CountTexts.front(), std::string("0"));
        if (!frames.empty()) {
            QCOMPARE(view.Frames, frames);
            // Events after every cue: every frame shown but the first, which the run starts with.
            QCOMPARE(view.EventCalls, int(frames.size()) - 1);
        }
        QCOMPARE(view.ButtonTexts, (Strings { "計測中♪", "RETRY?" }));
        QCOMPARE(state.Count, 0);
        QCOMPARE(state.Tick, tickAfter);
    }

    void decimal_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("9") << qint64(9) << "9";
        QTest::newRow("10") << qint64(10) << "10";
        QTest::newRow("zeros inside are kept") << qint64(1000) << "1000";
        QTest::newRow("seven digits") << qint64(1000007) << "1000007";
        QTest::newRow("eight digits") << qint64(12345678) << "12345678";
        QTest::newRow("the last of eight digits") << qint64(99999999) << "99999999";
        QTest::newRow("nine digits, past the eight") << qint64(100000000) << "100000000";
        QTest::newRow("negative") << qint64(-5) << "-5";
        QTest::newRow("the largest") << std::numeric_limits<qint64>::max() << "9223372036854775807";
        QTest::newRow("the most negative")
            << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }
    // Counts are written in decimal without leading zeros, whatever was in the buffer before.
    void decimal()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        DecimalBuffer buffer;
        buffer.fill('x');
        QCOMPARE(QString::fromStdString(std::string(WriteDecimal(value, buffer))), text);
    }

    // The counts a run reaches are written eight digits at once: every digit of every lane, on
    // both sides of each power of ten and across the whole range, as the library writes them.
    void decimalAgreesWithTheLibrary()
    {
        std::vector<std::int64_t> values;
        for (std::int64_t power = 1; power <= 1'000'000'000; power *= 10)
            values.insert(values.end(), { power - 1, power, power + 1 });
        for (std::int64_t v = 0; v < 100'000'000; v += 7919)
            values.push_back(v);
        DecimalBuffer buffer;
        for (const std::int64_t v : values)
            QCOMPARE(std::string(WriteDecimal(v, buffer)), std::to_string(v));
    }

    // The run ends on the first reading that shows the target, in a 7-character time too.
    void endsAtTheTargetSecond_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("12:34:56 ends at 12:35:06") << "12:34:56"
                                                   << "12:35:06";
        QTest::newRow("9:59:55 ends at 10:00:05") << "9:59:55"
                                                  << "10:00:05";
        QTest::newRow("23:59:58 ends at 0:00:08") << "23:59:58"
                                                  << "0:00:08";
        QTest::newRow("leap second 23:59:60 ends at 0:00:10") << "23:59:60"
                                                              << "0:00:10";
    }
    void endsAtTheTargetSecond()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        // Seconds run past the start second without ending, then the target arrives.
        const QByteArray s = start.toLatin1(), e = end.toLatin1();
        int reads = 0;
        const TimeSource clock = [&] {
            ++reads;
            if (reads <= 1000)
                return TimeText::From(s.constData());
            if (reads <= 2000)
                return TimeText::From("1:00:59"); // a wrong second: no end yet
            return TimeText::From(e.constData());
        };
        RunState state;
        FakeRunView view;
        view.RecordCalls = false;
        RunMeasurement(state, view, clock);
        QCOMPARE(reads, 2001);
    }

    // Whatever the wall clock does during a run, the run lasts between 9 and 10 s of real time
    // (ending at the first cue after 10 s, a few ms at most here); on a clock that does not step
    // it ends at the first reading of the target second, exactly as on the wall clock alone.
    void boundedWhateverTheWallClockDoes_data()
    {
        QTest::addColumn<std::vector<int>>("steps"); // real ms, step ms, ...
        QTest::addColumn<int>("heldAtMs");
        QTest::addColumn<int>("heldForMs");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<int>("endMs");
        QTest::addColumn<bool>("byTarget");
        const std::vector<int> none;
        auto row = [](const char* name, std::vector<int> steps, int endMs, bool byTarget) {
            QTest::newRow(name) << steps << -1 << 0 << QString() << endMs << byTarget;
        };
        row("no step: the target second, 9.3 s in", none, 9300, true);
        row("25 s forward, past the target", { 3000, 25'000 }, 10'000, false);
        row("5 s forward, short of it: too early", { 3000, 5000 }, 10'000, false);
        row("5 s back", { 3000, -5000 }, 10'000, false);
        row("2 h forward: the seconds field is the same", { 3000, 7'200'000 }, 9300, true);
        row("5 s forward and back: the early target passed over", { 3000, 5000, 5000, -5000 }, 9300,
            true);
        row("0.4 s forward: the target sooner, after 9 s", { 3000, 400 }, 9000, true);
        row("0.4 s back: the target later, before 10 s", { 3000, -400 }, 9700, true);
        // Suspended: the monotonic clock stands while the wall clock moves on.
        row("a resume from an hour's suspend", { 3000, 3'600'000 + 5000 }, 10'000, false);
        QTest::newRow("a wrong clock that shows one character")
            << none << -1 << 0 << QStringLiteral("7") << 10'000 << false;
        QTest::newRow("held up through the whole target second")
            << none << 9200 << 1500 << QString() << 10'700 << false;
    }
    void boundedWhateverTheWallClockDoes()
    {
        QFETCH(std::vector<int>, steps);
        QFETCH(int, heldAtMs);
        QFETCH(int, heldForMs);
        QFETCH(QString, fixed);
        QFETCH(int, endMs);
        QFETCH(bool, byTarget);
        const auto clocks = [&] {
            auto c = std::make_shared<SteppedClocks>();
            c->Steps = steps;
            c->HeldAtMs = heldAtMs;
            c->HeldForMs = heldForMs;
            c->Fixed = fixed.toStdString();
            return c;
        };
        const auto bounded = clocks();
        RunState state;
        LastCountView view;
        QCOMPARE(RunMeasurement(
                     state, view, [bounded] { return bounded->Wall(); },
                     [bounded] { return bounded->Monotonic(); }),
            RunEnd::Finished);
        // The end comes with the last reading, or at the first cue after 10 s: at most 5000
        // iterations later.
        const double ms = double(bounded->Real) / 1e6;
        const double latest = endMs + (byTarget ? 0.01 : 5000 * SteppedClocks::Reading / 1e6);
        QVERIFY2(ms >= endMs && ms <= latest, qPrintable(QString::number(ms)));
        QCOMPARE(CutSeconds(bounded->Last) == state.Target, byTarget);
        if (steps.empty() && heldAtMs < 0 && fixed.isEmpty()) {
            // The same end, iteration for iteration, as with no monotonic bound at all.
            const auto alone = clocks();
            RunState unbounded;
            LastCountView same;
            RunMeasurement(unbounded, same, [alone] { return alone->Wall(); });
            QCOMPARE(alone->Real, bounded->Real);
            QCOMPARE(same.Count, view.Count);
        }
    }

    // When a run's frame changes come, at a refresh every 16 ms, and what each paints: the
    // frame that was on until then (-1: no paint).
    void refreshBeat_data()
    {
        QTest::addColumn<std::vector<int>>("changeMs");
        QTest::addColumn<std::vector<int>>("frames");
        QTest::addColumn<std::vector<int>>("painted");
        QTest::newRow("the first change paints, then the first of each refresh")
            << std::vector { 0, 5, 10, 17, 30, 33, 50 } << std::vector { 0, 1, 2, 3, 4, 5, 6 }
            << std::vector { 0, -1, -1, 2, -1, 4, 5 };
        QTest::newRow("refreshes keep their beat, whenever the paint came")
            << std::vector { 0, 20, 33, 40, 47, 49 } << std::vector { 1, 2, 3, 4, 5, 6 }
            << std::vector { 0, 1, 2, -1, -1, 5 };
        QTest::newRow("a long stall takes the beat up again, without catching up")
            << std::vector { 0, 10, 200, 205, 215, 216, 231 } << std::vector { 3, 4, 5, 6, 1, 0, 1 }
            << std::vector { 0, -1, 4, -1, -1, 1, -1 };
    }
    void refreshBeat()
    {
        QFETCH(std::vector<int>, changeMs);
        QFETCH(std::vector<int>, frames);
        QFETCH(std::vector<int>, painted);
        RefreshBeat beat(milliseconds(16));
        beat.BeginRun();
        std::vector<int> seen;
        for (std::size_t i = 0; i < changeMs.size(); ++i)
            seen.push_back(beat.Show(frames[i], milliseconds(changeMs[i])).value_or(-1));
        QCOMPARE(seen, painted);
        QCOMPARE(beat.Current(), frames.back());
        // Outside runs every change paints its own frame at once.
        beat.EndRun();
        QCOMPARE(beat.Show(2, milliseconds(changeMs.back())), std::optional<int>(2));
    }

    // Played by the schedule, the screen shows each frame for about as long as the run shows
    // it; and a cycle that lasts about one refresh does not freeze the picture on one frame.
    void refreshBeatShowsFramesAsLongAsTheyAreOn_data()
    {
        QTest::addColumn<double>("cycleInRefreshes");
        QTest::addColumn<int>("cycles");
        QTest::newRow("a cycle of about one refresh") << 1.01 << 300;
        QTest::newRow("a cycle of a third of a refresh") << 0.37 << 6000;
    }
    void refreshBeatShowsFramesAsLongAsTheyAreOn()
    {
        QFETCH(double, cycleInRefreshes);
        QFETCH(int, cycles);
        const MonotonicTime refresh = milliseconds(16);
        const auto painted = FramesPainted(
            refresh, MonotonicTime(std::int64_t(refresh.count() * cycleInRefreshes)), cycles);
        int paints = 0;
        for (const int n : painted)
            paints += n;
        const auto shares = FrameShares();
        for (int k = 0; k < FrameCount; ++k) {
            const double share = double(painted[std::size_t(k)]) / paints;
            const QString message = QStringLiteral("frame %1 painted %2 of the time, on %3");
            QVERIFY2(qAbs(share - shares[std::size_t(k)]) < 0.05,
                qPrintable(message.arg(k).arg(share).arg(shares[std::size_t(k)])));
        }
    }

    // The window handles its events at the first chance after each spacing, and only then.
    void eventBeat()
    {
        EventBeat beat(milliseconds(1));
        std::vector<int> due;
        for (const int us : { 0, 300, 999, 1000, 1001, 1500, 2000, 5000, 5200, 6300 })
            if (beat.Due(std::chrono::microseconds(us)))
                due.push_back(us);
        QCOMPARE(due, (std::vector { 0, 1000, 2000, 5000, 6300 }));
        beat.Reset();
        QVERIFY(beat.Due(std::chrono::microseconds(6301)));
    }

    // Closing the window during a run: the run stops at once and calls nothing more on it.
    void stopsWhenTheViewHasGone()
    {
        RunState state;
        FakeRunView view;
        view.GoneAtEventCall = 5; // at the chewing cue, after the first serving
        QCOMPARE(RunMeasurement(state, view, ScriptedRun(100000)), RunEnd::ViewGone);
        QCOMPARE(view.Calls.back(), std::string("events"));
        QCOMPARE(view.CallsAfterGone, 0);
        QCOMPARE(view.ButtonTexts, (Strings { "計測中♪" }));
        QCOMPARE(state.Count, 0);
    }
};

QTEST_GUILESS_MAIN(TestRun)
#include "test_run.moc"
