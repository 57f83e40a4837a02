#include "FakeRunView.h"
#include "Form1.h"

#include <QAccessible>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Queues a real click, as the window system would deliver it during a run: of the mouse, or of
// `key` where one is given.
void PostClick(QWidget* widget, Qt::Key key = Qt::Key_unknown, Qt::KeyboardModifiers modifiers = {})
{
    if (key != Qt::Key_unknown) {
        for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease })
            QCoreApplication::postEvent(widget, new QKeyEvent(type, key, modifiers));
        return;
    }
    const QPointF at = QRectF(widget->rect()).center();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QCoreApplication::postEvent(widget,
            new QMouseEvent(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }
}

// Runs of one iteration each, as many as are started: a start reading, then the target second.
TimeSource OneIterationRuns(std::shared_ptr<int> reads)
{
    return [reads] { return TimeText::From((*reads)++ % 2 == 0 ? "12:34:56" : "12:35:06"); };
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
        QCOMPARE(form.windowIcon().availableSizes().value(0), QSize(32, 32));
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

    // Screen readers get the button's and the label's texts and a name for the picture.
    void accessibleTexts()
    {
        Form1 form;
        form.show();
        auto name = [](QWidget* w) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(name(form.Command1), QStringLiteral("START"));
        QCOMPARE(name(form.Label1), QStringLiteral("いただきます"));
        QVERIFY(!name(form.Image1).isEmpty());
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
            if (i == 6000) {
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
        const QImage frame = form.Image2[0].toImage();
        auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
                < 40;
        };
        for (const QPoint p : { QPoint(3, 3), QPoint(116, 3), QPoint(60, 60), QPoint(8, 116) })
            QVERIFY2(near(shot.pixel(p * scale), frame.pixel(p)),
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
    // change of a whole cycle is exactly the new frame.
    void screenShowsEachFrameWhole()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const int frame : { 0, 1, 2, 3, 4, 5, 6, 1, 0, 5, 2, 6, 3 }) {
            form.ShowFrame(frame);
            QCoreApplication::processEvents();
            const QImage screen = form.screen()
                                      ->grabWindow(form.winId())
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            const QImage expected
                = form.Image2[std::size_t(frame)].toImage().convertToFormat(QImage::Format_RGB32);
            const qreal scale = screen.devicePixelRatio();
            if (scale != 1.0)
                QSKIP("compared pixel for pixel at scale 1 only");
            // Above the label, where nothing is drawn over the picture.
            QCOMPARE(screen.copy(0, 0, 119, 104), expected.copy(0, 0, 119, 104));
        }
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

    // Return and keypad Enter click the focused button, once per press: the presses the window
    // system repeats while the key is held do not.
    void enterClicks_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void enterClicks()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        const auto reads = std::make_shared<int>(0);
        Form1 form(OneIterationRuns(reads));
        form.show();
        QSignalSpy clicked(form.Command1, &QPushButton::clicked);

        QTest::keyClick(form.Command1, key, modifiers);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(*reads, 2);
        QCOMPARE(form.Label1->text(), QStringLiteral("0杯食べた。"));

        QTest::keyPress(form.Command1, key, modifiers);
        QKeyEvent repeated(QEvent::KeyPress, key, modifiers, QString(), true);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendEvent(form.Command1, &repeated);
        QTest::keyRelease(form.Command1, key, modifiers);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(*reads, 4);
    }

    // Clicks that arrive during a run are ignored, whether of the mouse or the keyboard: one
    // run, one result.
    void clickDuringRunIgnored_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("mouse") << Qt::Key_unknown << Qt::KeyboardModifiers();
        QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
        QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void clickDuringRunIgnored()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Form1* self = nullptr;
        int clockReads = 0;
        const TimeSource clock = ScriptedRun(20000, [&](int i) {
            ++clockReads;
            if (i % 2000 == 100)
                PostClick(self->Command1, key, modifiers);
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
