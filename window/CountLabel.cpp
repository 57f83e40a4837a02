// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "CountLabel.h"

#include "Pictures.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <numeric>

namespace {

// The label's contents in device pixels, and its dots per inch, to draw and measure text for.
struct Device {
    qreal Scale = 1;
    int DotsPerMeterX = 0, DotsPerMeterY = 0;
    QSize Pixels;
};

Device DeviceOf(const CountLabel& label)
{
    const qreal scale = label.devicePixelRatioF();
    const QSize area = label.contentsRect().size();
    return { scale, qRound(label.logicalDpiX() / 0.0254), qRound(label.logicalDpiY() / 0.0254),
        QSize(qFloor(area.width() * scale), qFloor(area.height() * scale)) };
}

QImage Canvas(const Device& on, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(on.Scale);
    image.setDotsPerMeterX(on.DotsPerMeterX);
    image.setDotsPerMeterY(on.DotsPerMeterY);
    image.fill(Qt::transparent);
    return image;
}

QFontMetricsF MetricsOn(const QFont& font, const Device& on)
{
    const QImage image = Canvas(on, { 1, 1 });
    return QFontMetricsF(font, &image);
}

// A pixel is ink where the text covers a quarter of it or more: fainter edges are dark over the
// outline, and unseen where the button cuts them.
constexpr int InkAlpha = 64;

// `text` drawn in `colour` once, in device pixels, the pen at `Pen` in the image: its advance
// ends `Advance` pixels right of the pen, and it inks `Ink`, relative to the pen. The same text in
// the same font comes out the same wherever it is drawn, so the ink measured is the ink shown.
struct TextImage {
    QImage Image;
    QPoint Pen;
    int Advance;
    QRect Ink;
};

TextImage DrawText(const QString& text, const QFont& font, const Device& on, const QColor& colour)
{
    const QFontMetricsF metrics = MetricsOn(font, on);
    // Round the pixels the text may cover, room for the engine's smoothing.
    const QRect bounds = QTransform::fromScale(on.Scale, on.Scale)
                             .mapRect(metrics.boundingRect(text))
                             .toAlignedRect()
                             .adjusted(-2, -2, 2, 2);
    QImage image = Canvas(on, bounds.size());
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(-bounds.topLeft()) / on.Scale, text);
    painter.end();
    image.setDevicePixelRatio(1);
    const uchar* const bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    const QRect ink = MarkedBox(image.rect(), [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(bits + y * stride)[x]) >= InkAlpha;
    });
    return { image, -bounds.topLeft(), qCeil(metrics.horizontalAdvance(text) * on.Scale),
        ink.translated(bounds.topLeft()) };
}

// The text over its outline: its cover spread to the eight neighbours of each pixel, in
// `outline`. Made from the pixels shown, whatever font engine drew them.
QImage Outlined(const QImage& text, const QColor& outline)
{
    if (outline.alpha() == 0)
        return text;
    QImage across(text.size(), QImage::Format_ARGB32_Premultiplied);
    across.fill(Qt::transparent);
    QPainter painter(&across);
    for (const int dx : { -1, 0, 1 })
        painter.drawImage(dx, 0, text);
    painter.end();
    QImage image(text.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    painter.begin(&image);
    for (const int dy : { -1, 0, 1 })
        painter.drawImage(0, dy, across);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), outline);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, text);
    painter.end();
    return image;
}

// Where a text's pen goes across: its advance ending at the right edge, moved in as far as its
// ink and outline need, the left kept where both sides cannot be.
int Across(const TextImage& text, int columns)
{
    const int pen = qMin(columns - text.Advance, columns - 2 - text.Ink.right());
    return qMax(pen, 1 - text.Ink.left());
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
QStringList SamplesOf(const TextKind& kind, const QFontMetricsF& metrics)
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

// `kind` fitted at `font`'s size, and whether all its texts fit there.
std::pair<TextFit, bool> FitOne(const TextKind& kind, const QFont& font, const Device& on)
{
    QRect all;
    int widest = 0;
    for (const QString& sample : SamplesOf(kind, MetricsOn(font, on))) {
        const QRect ink = DrawText(sample, font, on, Qt::white).Ink;
        all |= ink;
        widest = qMax(widest, ink.width());
    }
    const int high = all.height() + 2;
    const int baseline = 1 + qMax(on.Pixels.height() - high, 0) / 2 - all.top();
    return { { kind, font, baseline },
        widest + 2 <= on.Pixels.width() && high - 1 <= on.Pixels.height() };
}

}

void CountLabel::SetFits(const QList<TextFit>& fits)
{
    this->fits = fits;
    drawnText.clear();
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

void CountLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        drawnText.clear();
    QLabel::changeEvent(event);
}

void CountLabel::paintEvent(QPaintEvent* event)
{
    const QString text = this->text();
    const TextFit* fit = FitFor(text);
    if (!fit || text.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const qreal scale = devicePixelRatioF();
    if (text != drawnText) {
        const Device on = DeviceOf(*this);
        const TextImage image
            = DrawText(text, fit->Font, on, palette().color(QPalette::WindowText));
        drawn = Outlined(image.Image, palette().color(QPalette::Shadow));
        drawnAt = QPoint(Across(image, on.Pixels.width()), fit->Baseline) - image.Pen;
        drawnText = text;
    }
    QPainter painter(this);
    painter.scale(1 / scale, 1 / scale);
    painter.drawImage(contentsRect().topLeft() * scale + drawnAt, drawn);
}

QList<TextFit> FitKinds(
    const CountLabel& label, std::initializer_list<int> pointSizes, const QList<TextKind>& kinds)
{
    const Device on = DeviceOf(label);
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
            fits[k] = { kind, longer->Font, longer->Baseline };
            continue;
        }
        std::pair<TextFit, bool> fit;
        QFont font = label.font();
        for (const int size : pointSizes) {
            font.setPointSize(size);
            if ((fit = FitOne(kind, font, on)).second)
                break;
        }
        fits[k] = fit.first;
        if (fit.second && font.pointSize() == *pointSizes.begin())
            largest.insert(kind.Rest, fit.first);
    }
    return fits;
}
