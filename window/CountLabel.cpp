// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "CountLabel.h"

#include "Pictures.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace {

// The outline, in device pixels: the glyph moved to each of the eight neighbours.
constexpr std::array<QPoint, 8> OutlineSteps { { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 },
    { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } } };
constexpr int OutlinePixels = 1;

// A glyph or its outline, drawn once in device pixels, its origin at `Origin` from the image's
// top left.
struct GlyphImage {
    QImage Image;
    QPoint Origin;
};

// The glyph as the font engine draws it in `fill` at a whole device pixel, `scale` device pixels
// to the pixel.
GlyphImage DrawGlyph(const QRawFont& font, quint32 glyph, qreal scale, const QColor& fill)
{
    // Room round its bounds for the engine's smoothing and for the outline.
    constexpr int Margin = OutlinePixels + 2;
    const QRect box = QTransform::fromScale(scale, scale)
                          .mapRect(font.boundingRect(glyph))
                          .toAlignedRect()
                          .adjusted(-Margin, -Margin, Margin, Margin);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(fill);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({ glyph });
    run.setPositions({ QPointF() });
    painter.drawGlyphRun(QPointF(-box.topLeft()) / scale, run);
    painter.end();
    image.setDevicePixelRatio(1);
    return { image, -box.topLeft() };
}

// The outline of a glyph drawn as `glyph`: its pixels' cover moved to each of the eight
// neighbours, in `outline`. Made from the pixels that are shown, whatever drew them.
GlyphImage OutlineOf(const GlyphImage& glyph, const QColor& outline)
{
    QImage image(glyph.Image.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(0, 0, glyph.Image);
    for (const QPoint step : OutlineSteps)
        painter.drawImage(step, glyph.Image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), outline);
    painter.end();
    return { image, glyph.Origin };
}

struct GlyphKey {
    QString Family, Style;
    qreal PixelSize;
    int Weight;
    QFont::Style Slant;
    quint32 Glyph;
    qreal Scale;
    QRgb Colour;
    bool Outline;
    bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Family, key.Style, key.PixelSize, key.Weight, key.Slant, key.Glyph,
        key.Scale, key.Colour, key.Outline);
}

// Glyphs drawn so far: each is drawn once, when a text with it is first fitted or measured, and
// taken from here at paint time.
const GlyphImage& GlyphOf(
    const QRawFont& font, quint32 glyph, qreal scale, const QColor& colour, bool outline)
{
    static QHash<GlyphKey, GlyphImage> drawn;
    const GlyphKey key { font.familyName(), font.styleName(), font.pixelSize(), font.weight(),
        font.style(), glyph, scale, colour.rgba(), outline };
    auto found = drawn.constFind(key);
    if (found == drawn.cend()) {
        found = drawn.insert(key,
            outline ? OutlineOf(GlyphOf(font, glyph, scale, Qt::white, false), colour)
                    : DrawGlyph(font, glyph, scale, colour));
    }
    return *found;
}

// The device pixel nearest `point`, halves up. Positions that are half a pixel on one device
// come out a hair above or below it on another, and would round apart.
QPoint DevicePixel(QPointF point)
{
    constexpr qreal Hair = 1.0 / 1024;
    return { qFloor(point.x() + 0.5 + Hair), qFloor(point.y() + 0.5 + Hair) };
}

// `text` right-aligned in `line` with its top at the line's top, in `fill` over an outline of
// `outline` one device pixel wide. Each glyph is drawn once, at a whole device pixel, and placed
// at whole device pixels, its outline made from its own pixels. Copies drawn by the font engine
// at offsets are not the same glyph moved: engines hint, place at subpixels and blend each copy
// in their own ways (Windows' most of all at fractional scales), and their outline then leaves
// some of the text's edge bare. Drawn the same way when measured, so that the ink measured is
// the ink shown.
void DrawLine(QPainter& painter, const QRectF& line, const QString& text, const QColor& fill,
    const QColor& outline)
{
    QTextLayout layout(text, painter.font(), painter.device());
    layout.beginLayout();
    const QTextLine row = layout.createLine();
    layout.endLayout();
    const QPointF at(line.right() - row.naturalTextWidth(), line.top());
    const qreal scale = painter.device()->devicePixelRatioF();
    const QTransform toDevice = painter.deviceTransform();
    // Drawn in device pixels: what is left of the painter's transform is a move.
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
    const QPointF shift = painter.deviceTransform().map(QPointF());
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const bool outlined : { true, false }) {
        if (outlined && outline.alpha() == 0)
            continue;
        for (const QGlyphRun& run : runs) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const GlyphImage& image
                    = GlyphOf(font, glyphs[i], scale, outlined ? outline : fill, outlined);
                const QPoint origin = DevicePixel(toDevice.map(at + positions[i]));
                painter.drawImage(QPointF(origin - image.Origin) - shift, image.Image);
            }
        }
    }
    painter.restore();
}

int LeadingDigits(QStringView text)
{
    int digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9')
        ++digits;
    return digits;
}

// The kind's texts whose ink reaches furthest: for every digit, a text that begins with it and,
// for a count, one that ends with it; the others written with the widest digit.
QStringList SamplesOf(const TextKind& kind, const QFontMetrics& metrics)
{
    if (kind.Digits == 0)
        return { kind.Rest };
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    const QString others(kind.Digits - 1, widest);
    QStringList samples;
    for (char16_t digit = kind.Digits == 1 ? u'0' : u'1'; digit <= u'9'; ++digit) {
        samples << QChar(digit) + others + kind.Rest;
        if (kind.Rest.isEmpty() && kind.Digits > 1)
            samples << others + QChar(digit);
    }
    return samples;
}

struct Device {
    qreal Scale = 1;
    int DotsPerMeterX = 0, DotsPerMeterY = 0;
    QSize Area; // the label's contents, in pixels
};

Device DeviceOf(const CountLabel& label)
{
    return { label.devicePixelRatioF(), qRound(label.logicalDpiX() / 0.0254),
        qRound(label.logicalDpiY() / 0.0254), label.contentsRect().size() };
}

// An image of `on`'s pixels and dots per inch, to draw or measure text on.
QImage ImageOn(const Device& on, QSize size = { 1, 1 })
{
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(on.Scale);
    image.setDotsPerMeterX(on.DotsPerMeterX);
    image.setDotsPerMeterY(on.DotsPerMeterY);
    return image;
}

QFontMetrics MetricsOn(const QFont& font, const Device& on)
{
    const QImage image = ImageOn(on);
    return QFontMetrics(font, &image);
}

// A pixel is ink where the text covers a quarter of it or more (a colour channel with one of its
// top two bits set): fainter edges are dark over the outline, and unseen where the button cuts
// them.
constexpr QRgb InkBits = 0xc0c0c0;

// The device pixels that each of `texts` inks, drawn as the label draws it in
// `line`, with the area's top left at 0, 0; null where a text inks none. Each text is drawn in a
// strip of its own (drawn over each other, their smoothed edges would add up to ink), each strip
// at whole device pixels, so that all are drawn alike at any scale.
QList<QRect> InksOf(
    const QStringList& texts, const QFont& font, const QRectF& line, const Device& on)
{
    const QFontMetrics metrics = MetricsOn(font, on);
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    // Room for ink outside the area, in device pixels: down, half a line; across, as much as the
    // widest text may reach past it.
    const int room = qCeil((metrics.height() / 2 + 1) * on.Scale);
    const int roomAcross = qCeil((qMax(widest - on.Area.width(), 0) + metrics.height()) * on.Scale);
    const int width = qCeil(on.Area.width() * on.Scale) + 2 * roomAcross;
    const int stripRows = qCeil(on.Area.height() * on.Scale) + 2 * room;
    QImage image = ImageOn(on, { width, stripRows * int(texts.size()) });
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    for (int i = 0; i < texts.size(); ++i) {
        const QPointF strip(roomAcross / on.Scale, (room + i * stripRows) / on.Scale);
        DrawLine(painter, line.translated(strip), texts[i], Qt::white, Qt::transparent);
    }
    painter.end();

    const uchar* const bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    QList<QRect> inks;
    for (int i = 0; i < texts.size(); ++i) {
        inks << MarkedBox(QRect(0, i * stripRows, width, stripRows), [&](int x, int y) {
            return (reinterpret_cast<const QRgb*>(bits + y * stride)[x] & InkBits) != 0;
        }).translated(-roomAcross, -room - i * stripRows);
    }
    return inks;
}

// `kind` fitted at `font`'s size, and whether all its texts fit the area there.
std::pair<TextFit, bool> FitOne(const TextKind& kind, const QFont& font, const Device& on)
{
    const QStringList samples = SamplesOf(kind, MetricsOn(font, on));
    const QRectF line(0, 0, on.Area.width(), MetricsOn(font, on).height());
    const QList<QRect> inks = InksOf(samples, font, line, on);
    TextFit fit { kind, font, line, {} };
    QRect all;
    for (const QRect& ink : inks)
        all |= ink;
    if (all.isNull())
        return { fit, true };
    // In device pixels, the outline included.
    const int columns = qFloor(on.Area.width() * on.Scale);
    const int rows = qFloor(on.Area.height() * on.Scale);
    const int high = all.height() + 2 * OutlinePixels;
    bool fits = high - OutlinePixels <= rows;
    const int top = OutlinePixels + qMax(rows - high, 0) / 2;
    fit.Line.translate(0, (top - all.top()) / on.Scale);
    // Every text of the kind moves as the one reaching furthest left needs (right) or lets it
    // (left); each may move right, or must move left, as far as its last character lets it.
    int fromLeft = std::numeric_limits<int>::min();
    QHash<QChar, int> toRight;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        fromLeft = qMax(fromLeft, OutlinePixels - inks[i].left());
        const QChar last = samples[i].back();
        const int room = columns - 1 - OutlinePixels - inks[i].right();
        toRight[last] = qMin(toRight.value(last, room), room);
    }
    for (auto room = toRight.cbegin(); room != toRight.cend(); ++room) {
        fits = fits && fromLeft <= room.value();
        const int move = qMax(fromLeft, qMin(0, room.value()));
        if (move != 0)
            fit.Moves[room.key()] = move / on.Scale;
    }
    return { fit, fits };
}

}

void CountLabel::SetFits(const QList<TextFit>& fits)
{
    this->fits = fits;
    // Every glyph the fits may show, drawn now rather than at a paint during a run.
    QImage scratch = ImageOn(DeviceOf(*this));
    QPainter painter(&scratch);
    for (const TextFit& fit : fits) {
        painter.setFont(fit.Font);
        DrawLine(painter, fit.Line,
            (fit.Kind.Digits > 0 ? QStringLiteral("0123456789") : QString()) + fit.Kind.Rest,
            palette().color(QPalette::WindowText), palette().color(QPalette::Shadow));
    }
    painter.end();
    update();
}

const TextFit* CountLabel::FitFor(QStringView text) const
{
    const int digits = LeadingDigits(text);
    const QStringView rest = text.mid(digits);
    const TextFit* found = nullptr;
    for (const TextFit& fit : fits) {
        if (fit.Kind.Rest != rest || (fit.Kind.Digits == 0) != (digits == 0)
            || fit.Kind.Digits > digits)
            continue;
        if (!found || fit.Kind.Digits > found->Kind.Digits)
            found = &fit;
        if (fit.Kind.Digits == digits)
            break;
    }
    return found;
}

void CountLabel::paintEvent(QPaintEvent* event)
{
    const QString text = this->text();
    const TextFit* fit = FitFor(text);
    if (!fit || text.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Nothing is measured here: the fit holds the line and the move.
    QPainter painter(this);
    painter.setFont(fit->Font);
    DrawLine(painter,
        fit->Line.translated(
            QPointF(contentsRect().topLeft()) + QPointF(fit->Moves.value(text.back()), 0)),
        text, palette().color(QPalette::WindowText), palette().color(QPalette::Shadow));
}

QList<TextFit> FitKinds(
    const CountLabel& label, std::initializer_list<int> pointSizes, const QList<TextKind>& kinds)
{
    const Device on = DeviceOf(label);
    QFont font = label.font();
    // Longest first: a text with fewer digits before the same rest reaches less far, so where a
    // longer kind fits at the largest size, the shorter ones take its fit unmeasured.
    QList<qsizetype> order(kinds.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](qsizetype a, qsizetype b) { return kinds[a].Digits > kinds[b].Digits; });
    QList<TextFit> fits(kinds.size());
    QHash<QString, TextFit> largest;
    for (const qsizetype k : order) {
        const TextKind& kind = kinds[k];
        if (const auto longer = largest.constFind(kind.Rest);
            kind.Digits > 0 && longer != largest.cend()) {
            fits[k] = *longer;
            fits[k].Kind = kind;
            continue;
        }
        std::pair<TextFit, bool> fit;
        for (const int size : pointSizes) {
            font.setPointSize(size);
            if ((fit = FitOne(kind, font, on)).second)
                break;
        }
        fits[k] = fit.first;
        if (fit.second && fit.first.Font.pointSize() == *pointSizes.begin())
            largest.insert(kind.Rest, fit.first);
    }
    return fits;
}
