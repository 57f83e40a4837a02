// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "FakeRunView.h"
#include "Form1.h"

#include <QAccessible>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Queues a real click, as the window system would deliver it during a run.
void PostClick(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QCoreApplication::postEvent(widget,
            new QMouseEvent(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }
}

// What the window system was last given of the window: its backing store, at any scale (the
// offscreen platform's grabWindow cuts a scaled window to its size in logical pixels).
QImage Screen(QWidget& window)
{
    const auto* image = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

int FrameShown(const Form1& form)
{
    for (int k = 0; k < FrameCount; ++k)
        if (form.Image1->Picture().cacheKey() == form.Image2[std::size_t(k)].cacheKey())
            return k;
    return -1;
}

}

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void window()
    {
        Form1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("みょるぱベンチ"));
        QCOMPARE(form.size(), QSize(119, 143));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.windowIcon().availableSizes(), QList<QSize>({ { 32, 32 }, { 64, 64 } }));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("box");
        QTest::newRow("Command1 under the picture") << "Command1" << QRect(0, 120, 121, 25);
        QTest::newRow("Label1 over the picture's foot") << "Label1" << QRect(0, 104, 121, 17);
        QTest::newRow("Image1 at the top left") << "Image1" << QRect(0, 0, 120, 120);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, box);
        Form1 form;
        auto* control = form.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), box);
        QCOMPARE(control->focusPolicy() != Qt::NoFocus, name == "Command1");
    }

    // Command1 is drawn over Label1, which is drawn over Image1.
    void stackingOrder()
    {
        Form1 form;
        QCOMPARE(form.childAt(60, 50), form.Image1);
        QCOMPARE(form.childAt(60, 110), form.Label1);
        QCOMPARE(form.childAt(60, 120), form.Command1);
    }

    void readyState()
    {
        Form1 form;
        QCOMPARE(form.Command1->text(), QStringLiteral("START"));
        QCOMPARE(form.Label1->text(), QStringLiteral("いただきます"));
        QCOMPARE(form.State().Count, 0);
        QCOMPARE(form.State().PaceFactor, 5);
        QCOMPARE(form.Image1->Picture().cacheKey(), form.Image2[0].cacheKey());
    }

    void accessible_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::newRow("the window")
            << QString() << QStringLiteral("みょるぱベンチ") << QAccessible::Window;
        QTest::newRow("Command1, a button")
            << QStringLiteral("Command1") << QStringLiteral("START") << QAccessible::Button;
        QTest::newRow("Label1, a label")
            << QStringLiteral("Label1") << QStringLiteral("いただきます")
            << QAccessible::StaticText;
        QTest::newRow("Image1, a picture")
            << QStringLiteral("Image1") << QStringLiteral("食事中の女の子") << QAccessible::Graphic;
    }
    // What a screen reader is told about each part of the window.
    void accessible()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QAccessible::Role, role);
        Form1 form;
        form.show();
        QWidget* widget = name.isEmpty() ? &form : form.findChild<QWidget*>(name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), text);
        QCOMPARE(a->role(), role);
    }

    // White, right-aligned, 12 pt bold, in a Japanese Gothic face that fits the label.
    void labelLook()
    {
        Form1 form;
        QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!form.Label1->autoFillBackground());
        QCOMPARE(form.Label1->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        const QFontInfo info(form.Label1->font());
        QVERIFY(info.bold());
        QCOMPARE(info.pointSize(), 12);
        QVERIFY2(QStringList({ "MS Gothic", "ＭＳ ゴシック", "IPAGothic", "IPAゴシック" })
                     .contains(info.family()),
            qPrintable(info.family()));
        QVERIFY(QFontMetrics(form.Label1->font()).height() <= form.Label1->height());
    }

    // Ready → Running → Done → Running → Done by real mouse and keyboard clicks.
    void statesThroughClicks()
    {
        QString buttonDuring, labelDuring;
        Form1* self = nullptr;
        int runs = 0;
        auto watch = [&](int i) {
            if (i == 0)
                ++runs;
            // The count is shown at the screen's refresh: let one pass before the cue at 6500.
            if (i == 6000)
                QTest::qSleep(20);
            if (i == 7000) {
                buttonDuring = self->Command1->text();
                labelDuring = self->Label1->text();
            }
        };
        auto reads = std::make_shared<int>(0);
        // Each run: 18500 iterations (two servings), then the target second.
        const TimeSource clock = [&, reads] {
            const int i = (*reads)++;
            watch(i);
            if (i == 18500)
                *reads = 0;
            return TimeText::From(i < 18500 ? "12:34:56" : "12:35:06");
        };
        Form1 form(clock);
        self = &form;
        form.show();

        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(buttonDuring, QStringLiteral("計測中♪"));
        QCOMPARE(labelDuring, QStringLiteral("1"));
        QCOMPARE(form.Label1->text(), QStringLiteral("2杯食べた。"));
        QCOMPARE(form.Command1->text(), QStringLiteral("RETRY?"));
        QCOMPARE(form.State().Count, 0);
        // The last frame stays until the next run shows frame 0.
        QCOMPARE(form.Image1->Picture().cacheKey(), form.Image2[3].cacheKey());

        buttonDuring.clear();
        form.Command1->setFocus();
        QTest::keyClick(form.Command1, Qt::Key_Space);
        QCOMPARE(runs, 2);
        QCOMPARE(buttonDuring, QStringLiteral("計測中♪"));
        QCOMPARE(form.Label1->text(), QStringLiteral("2杯食べた。"));
        QCOMPARE(form.Command1->text(), QStringLiteral("RETRY?"));
    }

    // What the window paints: the whole picture at its place, the count in white over its foot,
    // at any scale factor.
    void paintedWindow()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        const qreal scale = shot.devicePixelRatio();
        QCOMPARE(shot.size(), form.size() * scale);
        const QImage frame = ReadFrame(0, PictureScale(scale));
        auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
                < 40;
        };
        for (const QPoint p : { QPoint(3, 3), QPoint(116, 3), QPoint(60, 60), QPoint(8, 116) })
            QVERIFY2(near(shot.pixel(p * scale), frame.pixel(p * PictureScale(scale))),
                qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        int white = 0;
        for (int y = 104 * scale; y < 120 * scale; ++y)
            for (int x = 60 * scale; x < 119 * scale; ++x)
                white += qMin(qMin(qRed(shot.pixel(x, y)), qGreen(shot.pixel(x, y))),
                             qBlue(shot.pixel(x, y)))
                    > 230;
        QVERIFY2(white > 150 * scale * scale, qPrintable(QString::number(white)));
    }

    // Frame changes repaint only where the pictures differ: what reaches the screen after every
    // change of a whole cycle is exactly the new frame, as drawn for the screen's scale.
    void screenShowsEachFrameWhole()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const int frame : { 0, 1, 2, 3, 4, 5, 6, 1, 0, 5, 2, 6, 3 }) {
            form.ShowFrame(frame);
            QCoreApplication::processEvents();
            const QImage screen = Screen(form);
            const qreal scale = screen.devicePixelRatio();
            // At the stored scales, the very pixels of the files; between them, the frame as
            // scaled at start-up.
            const QImage expected = PictureScale(scale) == scale
                ? ReadFrame(frame, PictureScale(scale))
                : form.Image2[std::size_t(frame)].toImage().convertToFormat(QImage::Format_RGB32);
            // Above the label, where nothing is drawn over the picture.
            const QRect above(0, 0, qRound(119 * scale), qRound(104 * scale));
            QCOMPARE(screen.copy(above), expected.copy(above));
        }
    }

    // A run paints at most once per refresh of the screen, not at each of its 800 frame changes
    // here; when it ends, the last frame and the result are painted whenever the last refresh was.
    void paintsOncePerRefresh()
    {
        Form1 form(ScriptedRun(100 * 13500));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const PaintCounter picture(form.Image1), label(form.Label1);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        const double refreshes = double(timer.nsecsElapsed()) * form.screen()->refreshRate() / 1e9;
        // Beside the refreshes: the first one at the run's start, and (for the label, which
        // reaches under the button) the button's press, release and new text.
        const auto message = [&](int paints) {
            return QStringLiteral("%1 paints in %2 refreshes").arg(paints).arg(refreshes);
        };
        QVERIFY2(picture.Paints <= refreshes + 1, qPrintable(message(picture.Paints)));
        QVERIFY2(label.Paints <= refreshes + 4, qPrintable(message(label.Paints)));

        QCOMPARE(form.Label1->text(), QStringLiteral("100杯食べた。"));
        QCOMPARE(FrameShown(form), 1); // the cycle's last cue
        QCoreApplication::processEvents();
        QCOMPARE(Screen(form), form.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Whenever the screen is looked at during a run, it shows one whole frame with the label's
    // text over it, just as the window would paint its controls afresh; and it moves on.
    void screenDuringARunIsOneWholeFrame()
    {
        Form1* self = nullptr;
        QStringList mismatches, counts;
        QSet<int> frames;
        const TimeSource clock = ScriptedRun(8 * 13500, [&](int i) {
            if (i % 6007 != 1000)
                return;
            const QImage painted = self->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (Screen(*self) != painted)
                mismatches << QString::number(i);
            frames << FrameShown(*self);
            counts << self->Label1->text();
            QTest::qSleep(20); // a refresh passes: the next cue repaints
        });
        Form1 form(clock);
        self = &form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(' ')));
        QVERIFY(!frames.contains(-1));
        QVERIFY2(frames.size() >= 3, qPrintable(QString::number(frames.size())));
        // The first look may come before the first refresh after the run's first count.
        counts.removeFirst();
        for (qsizetype k = 1; k < counts.size(); ++k)
            QVERIFY2(counts[k].toInt() >= counts[k - 1].toInt(), qPrintable(counts.join(' ')));
        QVERIFY2(counts.last().toInt() >= 6, qPrintable(counts.join(' ')));
    }

    // Frames switch by sharing the loaded pictures, never by copying or decoding.
    void framesSwitchByReference()
    {
        Form1 form;
        for (int k = 0; k < FrameCount; ++k) {
            form.ShowFrame(k);
            QCOMPARE(form.Image1->Picture().cacheKey(), form.Image2[std::size_t(k)].cacheKey());
        }
    }

    // Clicks that arrive during a run are ignored: one run, one result.
    void clickDuringRunIgnored()
    {
        Form1* self = nullptr;
        int clockReads = 0;
        const TimeSource clock = ScriptedRun(20000, [&](int i) {
            ++clockReads;
            if (i % 2000 == 100)
                PostClick(self->Command1);
        });
        Form1 form(clock);
        self = &form;
        form.show();
        QSignalSpy clicked(form.Command1, &QPushButton::clicked);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(clicked.count() > 2); // the queued clicks did arrive
        QCOMPARE(clockReads, 20001);
        QCOMPARE(form.Label1->text(), QStringLiteral("2杯食べた。"));
        QCOMPARE(form.Command1->text(), QStringLiteral("RETRY?"));
    }

    // Closing the window during a run stops the run at once; it leaves the window alone.
    void closeDuringRun()
    {
        Form1* self = nullptr;
        int clockReads = 0;
        const TimeSource clock = ScriptedRun(1000000, [&](int i) {
            ++clockReads;
            if (i == 4000)
                QMetaObject::invokeMethod(self, &QWidget::close, Qt::QueuedConnection);
        });
        Form1 form(clock);
        self = &form;
        form.show();
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.IsRunning());
        // The close arrived with the bite's events at iteration 5000, before its clock reading.
        QCOMPARE(clockReads, 5000);
        QCOMPARE(form.Command1->text(), QStringLiteral("計測中♪"));
    }
};

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
