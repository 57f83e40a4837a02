// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "FakeRunView.h"
#include "Form1.h"
#include "Luminance.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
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

// A text's ink, as the label's fonts are fitted by it: where white drawn over black reaches a
// quarter in some channel, in device pixels.
QRect InkOf(const QImage& image)
{
    return MarkedBox(image.rect(), [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel)) >= 64;
    });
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

// A copy of a label with its fits and palette, Room pixels larger all round, so that none of
// its texts is cut; without the outline where asked, to tell the text's own ink.
class WholeLabel {
public:
    WholeLabel(const CountLabel& label, bool outline)
        : scale(label.devicePixelRatioF())
    {
        copy.setScreen(label.screen());
        copy.setGeometry(QRect(QPoint(0, 0), label.size() + QSize(2 * Room, 2 * Room)));
        copy.setContentsMargins(label.contentsMargins() + QMargins(Room, Room, Room, Room));
        copy.setAlignment(label.alignment());
        copy.setFont(label.font());
        QPalette palette = label.palette();
        if (!outline)
            palette.setColor(QPalette::Shadow, Qt::transparent);
        copy.setPalette(palette);
        copy.SetFits(label.Fits());
    }
    void SetFits(const QList<TextFit>& fits) { copy.SetFits(fits); }
    // What the label paints with `text`, over black; the label's top left at Room, Room.
    QImage Paint(const QString& text)
    {
        copy.setText(text);
        return Painted(copy);
    }
    // Its ink, in device pixels from the label's top left.
    QRect Ink(const QString& text) { return InkOf(Paint(text)).translated(-Origin()); }
    QPoint Origin() const { return QPoint(Room, Room) * scale; }

private:
    CountLabel copy;
    qreal scale;
};

// `probe` set up as `label`, in `font`, its texts fitted as Label1's are.
void FitLike(CountLabel& probe, const CountLabel& label, const QFont& font)
{
    probe.setGeometry(label.geometry());
    probe.setContentsMargins(label.contentsMargins());
    probe.setPalette(label.palette());
    probe.setFont(font);
    probe.SetFits(FitKinds(probe, { 12, 11, 10, 9 }, Label1Texts()));
}

// The texts of one of Label1's kinds, as far as their ink goes: each digit first, then one digit
// repeated; for a count also one digit repeated, then each digit last.
QStringList TextsOf(const TextKind& kind)
{
    if (kind.Digits == 0)
        return { kind.Rest };
    QStringList texts;
    for (char16_t a = u'0'; a <= u'9'; ++a) {
        for (char16_t b = u'0'; b <= u'9'; ++b) {
            const QString others(kind.Digits - 1, QChar(b));
            if (a != u'0' || kind.Digits == 1)
                texts << QChar(a) + others + kind.Rest;
            if (kind.Rest.isEmpty() && b != u'0')
                texts << others + QChar(a);
        }
    }
    texts.removeDuplicates();
    return texts;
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

// Label1's seen part, in its device pixels.
QSize SeenPixels(qreal scale)
{
    return { qFloor(Label1Seen.width() * scale), qFloor(Label1Seen.height() * scale) };
}

// The part of it, from the label's top left, that the text's own ink keeps to: a pixel in from
// the left, the right and the top, for the outline.
QRect InkRoom(const CountLabel& label)
{
    return QRect(QPoint(0, 0), SeenPixels(label.devicePixelRatioF())).adjusted(1, 1, -1, 0);
}

QString Box(const QRect& r)
{
    return QStringLiteral("%1,%2 to %3,%4")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right())
        .arg(r.bottom());
}

// The texts whose ink, as `label` draws them, leaves `room`, each with where its ink lies.
QStringList InkOutside(WholeLabel& label, const QRect& room, const QStringList& texts)
{
    QStringList outside;
    for (const QString& text : texts)
        if (const QRect ink = label.Ink(text); !room.contains(ink))
            outside << text + " at " + Box(ink);
    return outside;
}

QString Outside(const QStringList& outside, const QRect& room)
{
    return QString::number(outside.size()) + " outside " + Box(room) + ": "
        + outside.mid(0, 8).join(", ");
}

// Label1's seen part, in device pixels, as the window shows `text` over a black picture; and as
// a label made afresh with Label1's fits paints it there.
std::pair<QImage, QImage> ShownAndFresh(Form1& form, const QString& text)
{
    const qreal scale = form.devicePixelRatioF();
    QPixmap black(form.Image1->size() * scale);
    black.setDevicePixelRatio(scale);
    black.fill(Qt::black);
    form.ShowCountText(text.toStdString());
    form.Image1->SetPicture(black);
    const QRect seen(form.Label1->pos() * scale, SeenPixels(scale));
    QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(seen);
    WholeLabel fresh(*form.Label1, true);
    QImage painted = fresh.Paint(text).copy(seen.translated(fresh.Origin() - seen.topLeft()));
    shown.setDevicePixelRatio(1);
    painted.setDevicePixelRatio(1);
    return { shown, painted };
}

// Runs of `iterations` iterations each, as many as are started: a start reading, the
// iterations' readings, the target second. `during(i)`, when given, is called at each run's
// reading i, so a test can act inside every run.
TimeSource RepeatedRuns(int iterations, std::function<void(int)> during = {})
{
    auto reads = std::make_shared<int>(0);
    return [=] {
        const int i = (*reads)++;
        if (during)
            during(i);
        if (i == iterations)
            *reads = 0;
        return TimeText::From(i < iterations ? "12:34:56" : "12:35:06");
    };
}

}

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void window()
    {
        Form1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("みょるぱベンチ"));
        // Fixed at the client area's size.
        QCOMPARE(form.size(), QSize(119, 143));
        QCOMPARE(form.minimumSize(), QSize(119, 143));
        QCOMPARE(form.maximumSize(), QSize(119, 143));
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

    // White, right-aligned, bold, in the Japanese Gothic face at hand, as painted: its text has
    // pixels of pure white; a count ends where a count of the same last digit ends, whatever its
    // length, at the right of the seen part; its strokes are heavier than the face's regular
    // ones. (Its outline and clear background: labelPaintsOnlyTextAndOutline.)
    void labelLook()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shown = ShownAndFresh(form, QStringLiteral("いただきます")).first;
        int white = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                white += shown.pixel(x, y) == qRgb(255, 255, 255);
        QVERIFY2(white > 20, qPrintable(QString::number(white)));

        WholeLabel own(*form.Label1, false);
        const QRect room = InkRoom(*form.Label1);
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            const QRect one = own.Ink(QString(QChar(digit)));
            const QRect seven = own.Ink(QString(LongestCount - 1, u'1') + QChar(digit));
            QVERIFY2(qAbs(one.right() - seven.right()) <= 1
                    && one.right() >= room.right() - 5 * form.devicePixelRatioF(),
                qPrintable(QString(QChar(digit)) + ": " + Box(one) + ", " + Box(seven)));
        }

        QFont font = form.Label1->font();
        font.setBold(false);
        CountLabel regular;
        FitLike(regular, *form.Label1, font);
        auto inked = [](WholeLabel& label) {
            const QImage painted = label.Paint(QStringLiteral("いただきます"));
            int pixels = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x)
                    pixels += qRed(painted.pixel(x, y)) >= 64;
            return pixels;
        };
        WholeLabel thin(regular, false);
        const int bold = inked(own), plain = inked(thin);
        QVERIFY2(
            bold > plain * 1.1, qPrintable(QStringLiteral("%1 against %2").arg(bold).arg(plain)));

        const QString family = QFontInfo(form.Label1->font()).family();
        const QString expected = qEnvironmentVariable("EXPECT_LABEL_FAMILY");
        if (expected.isEmpty()) {
            QVERIFY2(QStringList({ "MS Gothic", "ＭＳ ゴシック", "IPAGothic", "IPAゴシック" })
                         .contains(family),
                qPrintable(family));
        } else {
            QCOMPARE(family, expected);
        }
    }

    // Where no font has Japanese the program says so, naming a package that has one; where one
    // does, it says nothing.
    void missingJapaneseFont()
    {
        const QString said = MissingJapaneseFont();
        if (qEnvironmentVariableIsSet("EXPECT_NO_JAPANESE_FONT")) {
            QVERIFY(said.contains(QStringLiteral("no Japanese font")));
            QVERIFY(said.contains(QStringLiteral("fonts-ipafont-gothic")));
            QVERIFY(!said.contains(u'\n'));
        } else {
            QCOMPARE(said, QString());
        }
    }

    // Every kind of text is drawn at 12 point unless some text of that kind would not fit the
    // seen part at the next size up, and never below 9.
    void labelSizes()
    {
        Form1 form;
        const QList<TextFit> fits = form.Label1->Fits();
        QCOMPARE(fits.size(), 1 + 2 * LongestCount);
        WholeLabel whole(*form.Label1, false);
        const QRect room = InkRoom(*form.Label1);
        QString ready, counts, results;
        for (const TextFit& fit : fits) {
            const int size = QFontInfo(fit.Font).pointSize();
            const QString name
                = QStringLiteral("%1 digits + \"%2\"").arg(fit.Kind.Digits).arg(fit.Kind.Rest);
            (fit.Kind.Digits == 0             ? ready
                    : fit.Kind.Rest.isEmpty() ? counts
                                              : results)
                += QStringLiteral(" %1").arg(size);
            QVERIFY2(size >= 9 && size <= 12, qPrintable(name));
            if (size == 12)
                continue;
            whole.SetFits(FitKinds(*form.Label1, { size + 1 }, { fit.Kind }));
            bool outside = false;
            for (const QString& text : TextsOf(fit.Kind))
                outside = outside || !room.contains(whole.Ink(text));
            QVERIFY2(outside, qPrintable(name + " fits at 1 pt more"));
        }
        // The sizes chosen, for the record: counts and results of 1 to 7 digits.
        qInfo("%s at %gx, points: ready%s; counts%s; results%s",
            qPrintable(QFontInfo(form.Label1->font()).family()), form.devicePixelRatioF(),
            qPrintable(ready), qPrintable(counts), qPrintable(results));
    }

    // All the ink of every count and result of up to seven digits, and of the ready text, lies
    // in the label's seen part, the outline too except below: none of it is cut by the window's
    // edge or hidden by the button. What the window shows there is that ink.
    void labelInkSeen_data()
    {
        QTest::addColumn<QStringList>("texts");
        QStringList counts, results;
        for (const TextKind& kind : Label1Texts())
            (kind.Rest.isEmpty() ? counts : results) << TextsOf(kind);
        QTest::newRow("ready") << QStringList { results.takeFirst() };
        QTest::newRow("counts") << counts;
        QTest::newRow("results") << results;
        QTest::newRow("results reported cut at the left")
            << QStringList { "167544杯食べた。", "8167544杯食べた。", "5942杯食べた。" };
    }
    void labelInkSeen()
    {
        QFETCH(QStringList, texts);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        WholeLabel own(*form.Label1, false);
        const QRect room = InkRoom(*form.Label1);
        const QStringList outside = InkOutside(own, room, texts);
        QVERIFY2(outside.isEmpty(), qPrintable(Outside(outside, room)));
        // On the screen, for some of them.
        for (qsizetype i = 0; i < texts.size(); i += 37) {
            const auto [shown, fresh] = ShownAndFresh(form, texts[i]);
            QVERIFY2(shown == fresh, qPrintable(texts[i]));
        }
    }

    // Every kind of text is centred down the seen part, its outline with it, a spare row going
    // below; where the outline cannot fit, its top is kept inside.
    void labelCentredDown()
    {
        Form1 form;
        WholeLabel own(*form.Label1, false);
        const int rows = SeenPixels(form.devicePixelRatioF()).height();
        QStringList off;
        for (const TextKind& kind : Label1Texts()) {
            // Each digit, as far as it reaches up and down.
            QStringList texts;
            if (kind.Digits == 0)
                texts << kind.Rest;
            for (char16_t digit = u'0'; kind.Digits > 0 && digit <= u'9'; ++digit)
                texts << QString(kind.Digits, QChar(digit)) + kind.Rest;
            QRect ink;
            for (const QString& text : texts)
                ink |= own.Ink(text);
            const int above = ink.top() - 1, below = rows - 2 - ink.bottom();
            const QString name = QStringLiteral("%1 digits + \"%2\": %3 rows above, %4 below")
                                     .arg(kind.Digits)
                                     .arg(kind.Rest)
                                     .arg(above)
                                     .arg(below);
            if (below >= 0 ? below - above < 0 || below - above > 1 : above != 0)
                off << name;
        }
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
    }

    // The fit goes by the ink the face draws, not by what its metrics promise: a face drawn
    // without bold (as on a Windows build), or slanted so that its ink leans past its advance,
    // keeps every text in the seen part too.
    void labelFitsFaceAsDrawn_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("not bold") << false << false;
        QTest::newRow("bold, slanted") << true << true;
    }
    void labelFitsFaceAsDrawn()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        Form1 form;
        QFont font = form.Label1->font();
        font.setBold(bold);
        font.setItalic(italic);
        CountLabel probe;
        FitLike(probe, *form.Label1, font);
        WholeLabel whole(probe, false);
        const QRect room = InkRoom(probe);
        QStringList texts;
        for (const TextKind& kind : Label1Texts())
            texts << TextsOf(kind);
        const QStringList outside = InkOutside(whole, room, texts);
        QVERIFY2(outside.isEmpty(), qPrintable(Outside(outside, room)));
    }

    // The label paints its text and the outline round it, nothing else: over a light picture,
    // every pixel of its seen part that is neither text nor next to it is the picture's own.
    void labelPaintsOnlyTextAndOutline_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text : { "いただきます", "1", "8888888", "19281杯食べた。" })
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void labelPaintsOnlyTextAndOutline()
    {
        QFETCH(QString, text);
        Form1 form;
        const qreal scale = form.devicePixelRatioF();
        const QColor light(200, 225, 250);
        QPixmap picture(form.Image1->size() * scale);
        picture.setDevicePixelRatio(scale);
        picture.fill(light);
        form.ShowCountText(text.toStdString());
        form.Image1->SetPicture(picture);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage screen = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        WholeLabel own(*form.Label1, false);
        const QImage ink = own.Paint(text);
        const QPoint toInk = own.Origin() - form.Label1->pos() * scale;
        auto nearText = [&](QPoint p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((ink.pixel(p + toInk + QPoint(dx, dy)) & 0xffffff) != 0)
                        return true;
            return false;
        };
        const QRect seen(form.Label1->pos() * scale, SeenPixels(scale));
        QStringList changed;
        int outline = 0;
        for (int y = seen.top(); y <= seen.bottom(); ++y) {
            for (int x = seen.left(); x <= seen.right(); ++x) {
                const QPoint p(x, y);
                if (nearText(p))
                    outline += Luminance(screen.pixel(p)) < 0.05;
                else if (screen.pixel(p) != light.rgb())
                    changed << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        }
        QVERIFY2(outline > 20, qPrintable(QString::number(outline)));
        QVERIFY2(changed.isEmpty(),
            qPrintable(QString::number(changed.size()) + ": " + changed.mid(0, 12).join(' ')));
    }

    // Over every frame, the count stays legible: no light pixel of the text, its smoothed edge
    // included, touches a light pixel of the picture, where the fist and the food lie under it
    // too.
    void labelReadableOverEveryFrame_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("text");
        for (int frame = 0; frame < FrameCount; ++frame) {
            for (const QString& text :
                { QStringLiteral("8888888杯食べた。"), QStringLiteral("19281杯食べた。"),
                    QStringLiteral("4444444"), QStringLiteral("いただきます") }) {
                QTest::addRow("frame %d, %s", frame, qPrintable(text)) << frame << text;
            }
        }
    }
    void labelReadableOverEveryFrame()
    {
        QFETCH(int, frame);
        QFETCH(QString, text);
        Form1 form;
        form.ShowFrame(frame);
        form.ShowCountText(text.toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const qreal scale = form.devicePixelRatioF();
        const QImage screen = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        WholeLabel own(*form.Label1, false);
        const QImage ink = own.Paint(text);
        const QPoint toInk = own.Origin() - form.Label1->pos() * scale;
        const QRect picture(QPoint(0, 0), QSize(qFloor(119 * scale), qFloor(120 * scale)));
        auto isText = [&](QPoint p) { return (ink.pixel(p + toInk) & 0xffffff) != 0; };
        auto light = [&](QPoint p) { return Luminance(screen.pixel(p)) > 0.3; };
        QStringList touching;
        int lightText = 0;
        const QRect label(form.Label1->pos() * scale, form.Label1->size() * scale);
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const QPoint p(x, y);
                if (!picture.contains(p) || !isText(p) || !light(p))
                    continue;
                ++lightText;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        if (picture.contains(q) && !isText(q) && light(q))
                            touching << QStringLiteral("%1,%2").arg(x).arg(y);
                    }
                }
            }
        }
        QVERIFY(lightText > 20);
        touching.removeDuplicates();
        QVERIFY2(touching.isEmpty(), qPrintable(touching.join(' ')));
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
        // Each run: two servings.
        Form1 form(RepeatedRuns(18500, watch));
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

    // After a run, the result tells a user who hovers it, and a screen reader, how long the run
    // took and how much of it the processor was the run's: a word more when another program took
    // a share; before the first run and during one, nothing.
    void resultTellsLengthAndProcessorShare_data()
    {
        QTest::addColumn<int>("cpuMs");
        QTest::addColumn<QString>("report");
        const QString length = QStringLiteral("9.6秒間計測しました。\n");
        const QString share = QStringLiteral("そのうち%1%の時間、CPUはこの計測に使われました。");
        QString busy = QStringLiteral("\nほかのプログラムがCPUを使っていたため、\n");
        busy += QStringLiteral("スコアは本来より約35%低くなっています。");
        QTest::newRow("alone on the processor") << 9400 << length + share.arg(98);
        QTest::newRow("just at the busy share") << 9120 << length + share.arg(95);
        QTest::newRow("another program took a third") << 6240 << length + share.arg(65) + busy;
    }
    void resultTellsLengthAndProcessorShare()
    {
        QFETCH(int, cpuMs);
        QFETCH(QString, report);
        auto now = std::make_shared<std::pair<MonotonicTime, MonotonicTime>>();
        auto reads = std::make_shared<int>(0);
        QStringList during;
        Form1* self = nullptr;
        // Each run: its start reading, then the target second 9.6 s on.
        const TimeSource clock = [&, now, reads] {
            during << self->Label1->toolTip() + self->Label1->accessibleDescription();
            if ((*reads)++ % 2 == 0)
                return TimeText::From("12:34:56");
            now->first += std::chrono::milliseconds(9600);
            now->second += std::chrono::milliseconds(cpuMs);
            return TimeText::From("12:35:06");
        };
        const MonotonicSource monotonic = [now] { return now->first; };
        const CpuTimeSource cpu = [now] { return now->second; };
        Form1 form(clock, monotonic, cpu);
        self = &form;
        QCOMPARE(form.Label1->toolTip(), QString());
        for (int run = 1; run <= 2; ++run) {
            form.Command1->click();
            QCOMPARE(form.Label1->text(), QStringLiteral("0杯食べた。"));
            QCOMPARE(form.Label1->toolTip(), report);
            QCOMPARE(form.Label1->accessibleDescription(), report);
        }
        QCOMPARE(during, QStringList(4, QString()));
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

    // The style Windows' platform chose: Windows 11's own from Windows 11 on, otherwise Windows
    // Vista's to 10's; where EXPECT_WINDOWS_STYLE is set, that one.
    void styleChosen()
    {
        if (QGuiApplication::platformName() != QStringLiteral("windows"))
            QSKIP("only Windows' platform chooses among Windows' styles");
        const QString chosen = QApplication::style()->name();
        const QOperatingSystemVersion system = QOperatingSystemVersion::current();
        qInfo("%s %d.%d.%d: the style %s", qPrintable(system.name()), system.majorVersion(),
            system.minorVersion(), system.microVersion(), qPrintable(chosen));
        QCOMPARE(chosen,
            system >= QOperatingSystemVersion::Windows11 ? QStringLiteral("windows11")
                                                         : QStringLiteral("windowsvista"));
        const QString expected = qEnvironmentVariable("EXPECT_WINDOWS_STYLE");
        if (!expected.isEmpty())
            QCOMPARE(chosen, expected);
    }

    // The button takes the look of the mouse over it and of focus at once: Windows' own styles
    // would fade between looks, each step a repaint of the window.
    void buttonNotAnimated()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The state the window system's mouse would give it; the real mouse stays put.
        const auto hover = [&](bool over) { form.Command1->setAttribute(Qt::WA_UnderMouse, over); };
        const std::pair<const char*, std::function<void()>> changes[] = {
            { "the mouse over it", [&] { hover(true); } },
            { "the mouse off it", [&] { hover(false); } },
            { "focus lost", [&] { form.Command1->clearFocus(); } },
            { "focus taken", [&] { form.Command1->setFocus(); } },
        };
        for (const auto& [name, change] : changes) {
            change();
            form.Command1->repaint(); // the style starts its animations as it paints
            for (const auto* animation : form.Command1->findChildren<QAbstractAnimation*>())
                QVERIFY2(animation->state() != QAbstractAnimation::Running, name);
        }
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
        // Beside one paint per refresh: the button's press and release, and the end's; and one
        // more, as the beat reads a clock that moves in steps of a few milliseconds.
        QVERIFY2(window.Paints <= refreshes + 5,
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

    // Moved to a screen of another scale, the window draws for that screen: its frames are the
    // stored pictures for it, pixel for pixel, every kind of text lies whole in the label's seen
    // part, and the text shown is drawn afresh at that scale. Moved during a run, it does so when
    // the run ends.
    void followsScreenScale_data()
    {
        QTest::addColumn<bool>("duringRun");
        QTest::newRow("moved while ready") << false;
        QTest::newRow("moved during a run") << true;
    }
    void followsScreenScale()
    {
        QFETCH(bool, duringRun);
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
            QSKIP("needs two screens of different scales (test_form1_two_screens)");
        Form1* self = nullptr;
        QScreen* to = nullptr;
        auto moveTo = [&](QScreen* screen) {
            to = screen;
            self->move(screen->geometry().topLeft() + QPoint(40, 40));
        };
        // Each run: two servings, moved to the other screen on the way.
        Form1 form(RepeatedRuns(18500, [&](int i) {
            if (i == 1000)
                moveTo(to == screens[1] ? screens[0] : screens[1]);
        }));
        self = &form;
        moveTo(screens[0]);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QScreen* const next : { screens[1], screens[0] }) {
            if (duringRun) {
                QTest::mouseClick(form.Command1, Qt::LeftButton);
                QCOMPARE(form.Label1->text(), QStringLiteral("2杯食べた。"));
            } else {
                moveTo(next);
            }
            QTRY_COMPARE(form.screen(), next);
            QCoreApplication::processEvents();
            const qreal scale = next->devicePixelRatio();
            QCOMPARE(form.devicePixelRatioF(), scale);
            const QRect above(0, 0, qRound(119 * scale), qRound(104 * scale));
            auto aboveLabel = [&](QImage image) {
                image = image.copy(above);
                image.setDevicePixelRatio(1);
                return image;
            };
            QCOMPARE(aboveLabel(form.grab().toImage().convertToFormat(QImage::Format_RGB32)),
                aboveLabel(ReadFrame(FrameShown(form), PictureScale(scale))));
            WholeLabel own(*form.Label1, false);
            const QRect room = InkRoom(*form.Label1);
            QStringList texts;
            for (const TextKind& kind : Label1Texts())
                texts << TextsOf(kind).mid(0, 12);
            const QStringList outside = InkOutside(own, room, texts);
            QVERIFY2(outside.isEmpty(), qPrintable(Outside(outside, room)));
            // What it shows is drawn for this scale, not kept from the last.
            const auto [shown, fresh] = ShownAndFresh(form, form.Label1->text());
            QVERIFY2(shown == fresh, qPrintable(form.Label1->text()));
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
        int reads = 0;
        Form1 form(RepeatedRuns(1, [&](int) { ++reads; }));
        form.show();
        QSignalSpy clicked(form.Command1, &QPushButton::clicked);

        QTest::keyClick(form.Command1, key, modifiers);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(reads, 2);
        QCOMPARE(form.Label1->text(), QStringLiteral("0杯食べた。"));

        QTest::keyPress(form.Command1, key, modifiers);
        QKeyEvent repeated(QEvent::KeyPress, key, modifiers, QString(), true);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendEvent(form.Command1, &repeated);
        QTest::keyRelease(form.Command1, key, modifiers);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(reads, 4);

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
