// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "FakeRunView.h"
#include "Form1.h"

#include <QAccessible>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <set>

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

// What the window system was last given of the window: its backing store, at any scale (the
// offscreen platform's grabWindow cuts a scaled window to its size in logical pixels).
QImage Screen(QWidget& window)
{
    const auto* image = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Counts the times a window repaints what has changed in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) { window->installEventFilter(this); }
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::UpdateRequest;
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

// The seen part of Label1, in window pixels: inside the window and above Command1.
constexpr QRect Label1Seen { 0, 104, 119, 16 };

// A text's ink, as the label's font is fitted by it: where white drawn over black reaches a
// quarter in some channel.
QRect InkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel)) >= 64)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// What `widget` paints over black.
QImage Painted(QWidget& widget)
{
    const qreal scale = widget.devicePixelRatioF();
    QImage image(widget.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Room all round a label, in pixels, for ink outside it.
constexpr int Room = 24;

// What `label` paints with `text` and `fit`, none of it cut: a copy with its settings but Room
// pixels larger all round, over black. Its top left lies at Room, Room.
QImage PaintedWhole(const CountLabel& label, const QString& text, const TextFit& fit)
{
    CountLabel copy;
    copy.setGeometry(QRect(QPoint(0, 0), label.size() + QSize(2 * Room, 2 * Room)));
    copy.setContentsMargins(label.contentsMargins() + QMargins(Room, Room, Room, Room));
    copy.setAlignment(label.alignment());
    copy.setPalette(label.palette());
    copy.SetFit(fit);
    copy.setText(text);
    return Painted(copy);
}

// Notes, for each event posted to it, the moment it was posted and the moment it was handled.
class Latencies : public QObject {
public:
    struct Posted : QEvent {
        explicit Posted(std::int64_t at)
            : QEvent(QEvent::User)
            , At(at)
        {
        }
        std::int64_t At;
    };
    explicit Latencies(std::function<std::int64_t()> now)
        : now(std::move(now))
    {
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> Handled; // posted, handled
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        Handled.emplace_back(static_cast<Posted*>(event)->At, now());
        return true;
    }

private:
    std::function<std::int64_t()> now;
};

using LabelChange = std::function<void(QLabel&)>;

// Runs of one iteration each, as many as are started: a start reading, then the target second.
TimeSource OneIterationRuns(std::shared_ptr<int> reads)
{
    return [reads] { return TimeText::From((*reads)++ % 2 == 0 ? "12:34:56" : "12:35:06"); };
}

}

Q_DECLARE_METATYPE(LabelChange)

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

    // White, right-aligned, bold, in the Japanese Gothic face at hand; 12 pt unless the ink of
    // that face's texts cannot fit the seen part of the label at any place, but never below 10.
    void labelLook()
    {
        Form1 form;
        QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!form.Label1->autoFillBackground());
        QCOMPARE(form.Label1->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        const QFontInfo info(form.Label1->font());
        QVERIFY(info.bold());
        const QString family = qEnvironmentVariable("EXPECT_LABEL_FAMILY");
        if (family.isEmpty()) {
            QVERIFY2(QStringList({ "MS Gothic", "ＭＳ ゴシック", "IPAGothic", "IPAゴシック" })
                         .contains(info.family()),
                qPrintable(info.family()));
        } else {
            QCOMPARE(info.family(), family);
        }
        QVERIFY2(info.pointSize() >= 10 && info.pointSize() <= 12,
            qPrintable(QString::number(info.pointSize())));
        if (info.pointSize() == 12)
            return;
        QFont larger = form.Label1->font();
        larger.setPointSize(info.pointSize() + 1);
        // Too tall all on one baseline, or one text too wide.
        QRect ink;
        int widest = 0;
        for (const QString& text : Label1Texts(larger)) {
            const QRect one = InkOf(
                PaintedWhole(*form.Label1, text, { larger, QFontMetrics(larger).ascent() }));
            ink |= one;
            widest = qMax(widest, one.width());
        }
        const qreal scale = form.devicePixelRatioF();
        QVERIFY2(widest > Label1Seen.width() * scale || ink.height() > Label1Seen.height() * scale,
            qPrintable(QStringLiteral("%1 wide, %2 high").arg(widest).arg(ink.height())));
    }

    // All the ink of every text the label shows lies in its seen part: none of it is cut by the
    // window's edge or hidden by the button. What the window shows there is that ink.
    void labelInkSeen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ready") << QStringLiteral("いただきます");
        QTest::newRow("five-digit count") << QStringLiteral("12345");
        QTest::newRow("count ending in 4, which juts out in some bold faces")
            << QStringLiteral("10004");
        QTest::newRow("five-digit result") << QStringLiteral("12345杯食べた。");
        QTest::newRow("five-digit result of wide digits, as this machine scores")
            << QStringLiteral("28888杯食べた。");
    }
    void labelInkSeen()
    {
        QFETCH(QString, text);
        Form1 form;
        QPixmap black(form.Image1->size() * form.devicePixelRatioF());
        black.setDevicePixelRatio(form.devicePixelRatioF());
        black.fill(Qt::black);
        form.SetCountText(text.toStdString());
        form.Image1->SetPicture(black);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const qreal scale = form.devicePixelRatioF();
        const QImage whole = PaintedWhole(*form.Label1, text, *form.Label1->Fit());
        // In the window's device pixels.
        const QPoint label = form.Label1->pos() * scale;
        const QRect ink = InkOf(whole).translated(label - QPoint(Room, Room) * scale);
        const QRect seen(Label1Seen.topLeft() * scale, Label1Seen.size() * scale);
        QVERIFY2(seen.contains(ink),
            qPrintable(QStringLiteral("ink %1,%2 to %3,%4")
                           .arg(ink.left())
                           .arg(ink.top())
                           .arg(ink.right())
                           .arg(ink.bottom())));

        QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(seen);
        QImage painted = whole.copy(seen.translated(QPoint(Room, Room) * scale - label));
        shown.setDevicePixelRatio(1);
        painted.setDevicePixelRatio(1);
        QCOMPARE(shown, painted);
    }

    // Fitted, the label is laid out across as a QLabel is, after any change of the settings
    // that place plain text: a change moves the text where it moves a QLabel's.
    void labelPlacedAsQLabel_data()
    {
        QTest::addColumn<LabelChange>("change");
        QTest::addColumn<int>("down"); // where QLabel moves the text down too
        QTest::newRow("aligned left")
            << LabelChange([](QLabel& l) { l.setAlignment(Qt::AlignLeft | Qt::AlignTop); }) << 0;
        QTest::newRow("centred") << LabelChange([](QLabel& l) {
            l.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }) << 0;
        QTest::newRow("margin") << LabelChange([](QLabel& l) { l.setMargin(4); }) << 0;
        QTest::newRow("contents margins")
            << LabelChange([](QLabel& l) { l.setContentsMargins(3, 0, 7, 0); }) << 0;
        QTest::newRow("indent") << LabelChange([](QLabel& l) { l.setIndent(9); }) << 9;
        QTest::newRow("right to left")
            << LabelChange([](QLabel& l) { l.setLayoutDirection(Qt::RightToLeft); }) << 0;
        QTest::newRow("disabled") << LabelChange([](QLabel& l) { l.setEnabled(false); }) << 0;
        QTest::newRow("new text") << LabelChange([](QLabel& l) {
            l.setText(QStringLiteral("いただきます"));
        }) << 0;
    }
    void labelPlacedAsQLabel()
    {
        QFETCH(LabelChange, change);
        QFETCH(int, down);
        QFont font;
        font.setPointSize(12);
        QLabel reference;
        CountLabel label;
        for (QLabel* l : { &reference, static_cast<QLabel*>(&label) }) {
            l->resize(200, 40);
            l->setFont(font);
            l->setAlignment(Qt::AlignRight | Qt::AlignTop);
            QPalette palette = l->palette();
            palette.setColor(QPalette::WindowText, Qt::white);
            l->setPalette(palette);
            l->setText(QStringLiteral("12345杯食べた。"));
        }
        label.SetFit({ font, QFontMetrics(font).ascent() + down });
        const QImage labelBefore = Painted(label);
        const QImage referenceBefore = Painted(reference);
        change(reference);
        change(label);
        const QImage labelAfter = Painted(label);
        QVERIFY(!InkOf(labelAfter).isNull());
        QCOMPARE(labelAfter, Painted(reference));
        QCOMPARE(labelAfter == labelBefore, Painted(reference) == referenceBefore);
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
        QVERIFY2(white > 60 * scale * scale, qPrintable(QString::number(white)));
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
        const PaintCounter window(&form);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        const double refreshes = double(timer.nsecsElapsed()) * form.screen()->refreshRate() / 1e9;
        // Beside one paint per refresh: the button's press and release, and the end's.
        QVERIFY2(window.Paints <= refreshes + 4,
            qPrintable(
                QStringLiteral("%1 paints in %2 refreshes").arg(window.Paints).arg(refreshes)));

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

    // The window keeps a count text whole, however long, in any script.
    void countTextKeptWhole()
    {
        Form1 form;
        const QString long_
            = QStringLiteral("1234567890").repeated(8) + QStringLiteral("杯食べた。");
        form.SetCountText(long_.toStdString());
        QCOMPARE(form.Label1->text(), long_);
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

        // A repeat read apart from its release, as when a run keeps the window busy: a
        // release and a press of the same moment, neither marked as a repeat.
        QKeyEvent press(QEvent::KeyPress, key, modifiers),
            release(QEvent::KeyRelease, key, modifiers);
        press.setTimestamp(1000);
        QCoreApplication::sendEvent(form.Command1, &press);
        for (const quint64 moment : { 1040, 1080 }) {
            release.setTimestamp(moment);
            press.setTimestamp(moment);
            QCoreApplication::sendEvent(form.Command1, &release);
            QCoreApplication::sendEvent(form.Command1, &press);
        }
        release.setTimestamp(1100);
        QCoreApplication::sendEvent(form.Command1, &release);
        QCOMPARE(clicked.count(), 3);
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

    // During a run the window hands its events to Qt about once a millisecond, at the first
    // cue after it: every event is handled, none waits much longer than that.
    void eventsHandledEveryMillisecond()
    {
        // A machine of 10 million iterations a second: cues come 0.03 to 0.5 ms apart.
        auto iteration = std::make_shared<std::int64_t>(0);
        Latencies latencies([iteration] { return *iteration; });
        constexpr int Iterations = 20 * 13500, PostEvery = 700;
        const TimeSource clock = ScriptedRun(Iterations, [&](int i) {
            *iteration = i;
            if (i % PostEvery == 0)
                QCoreApplication::postEvent(&latencies, new Latencies::Posted(i));
        });
        Form1 form(clock, [iteration] { return std::chrono::nanoseconds(100 * *iteration); });
        form.show();
        QTest::mouseClick(form.Command1, Qt::LeftButton);

        QCOMPARE(latencies.Handled.size(), std::size_t(Iterations / PostEvery + 1));
        std::set<std::int64_t> moments;
        std::int64_t worst = 0;
        for (const auto& [posted, handled] : latencies.Handled) {
            worst = std::max(worst, handled - posted);
            moments.insert(handled);
        }
        // A millisecond and the longest gap between cues, 5000 iterations.
        QVERIFY2(worst <= 10000 + 5000, qPrintable(QString::number(worst)));
        // Once a millisecond, at each of the paints (once per 16 ms), and at the run's end.
        const int milliseconds = Iterations / 10000;
        QVERIFY2(int(moments.size()) <= milliseconds + milliseconds / 16 + 2,
            qPrintable(QString::number(moments.size())));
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
        // A machine slow enough that every cue is a millisecond after the last: each handles
        // the events.
        auto millisecond = std::make_shared<int>(0);
        Form1 form(clock, [millisecond] { return std::chrono::milliseconds(++*millisecond); });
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
