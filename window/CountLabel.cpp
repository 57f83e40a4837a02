// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "CountLabel.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTransform>
#include <QtMath>

namespace {

// The line a fitted text is drawn in, from the rectangle its alignment places it in, moved
// `shift` pixels across.
QRect LineOf(const QRect& aligned, const QFontMetrics& metrics, const TextFit& fit, int shift)
{
    return QRect(aligned.left() + shift, aligned.top() + fit.Baseline - metrics.ascent(),
        aligned.width(), metrics.height());
}

constexpr int LineFlags = Qt::AlignTop | Qt::TextDontClip;

// A pixel is ink where the text covers a quarter of it or more (64 of 255: a colour channel with
// one of its top two bits set); the faint edges of smoothing below that are not missed where a
// label cuts them.
constexpr QRgb InkBits = 0xc0c0c0;

// The device pixels that each of `texts` inks, drawn in `area` at `fit`'s place, with `area`'s
// top left at 0, 0; null where a text inks none. Each text is drawn in a strip of its own (drawn
// over each other, their smoothed edges would add up to ink), each strip at whole device pixels,
// so that all are drawn alike at any scale.
QList<QRect> InksOf(
    const QStringList& texts, QSize area, int flags, const TextFit& fit, int shift, qreal scale)
{
    const QFontMetrics metrics(fit.Font);
    // Room for ink outside the line, in device pixels: down, half a line; across, as much as
    // the widest text may reach past the area.
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    const int room = qCeil((metrics.height() / 2 + 1) * scale);
    const int roomAcross = qCeil((qMax(widest - area.width(), 0) + metrics.height()) * scale);
    const int width = qCeil(area.width() * scale) + 2 * roomAcross;
    const int stripRows = qCeil(area.height() * scale) + 2 * room;
    QImage image(width, stripRows * int(texts.size()), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(fit.Font);
    painter.setPen(Qt::white);
    const QRect line = LineOf(QRect(QPoint(0, 0), area), metrics, fit, shift);
    for (int i = 0; i < texts.size(); ++i) {
        painter.setTransform(
            QTransform::fromTranslate(roomAcross / scale, (room + i * stripRows) / scale));
        painter.drawText(line, flags, texts[i]);
    }
    painter.end();

    QList<QRect> inks(texts.size());
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0, last = width - 1;
        while (first < width && !(pixels[first] & InkBits))
            ++first;
        if (first == width)
            continue;
        while (!(pixels[last] & InkBits))
            --last;
        inks[y / stripRows] |= QRect(first - roomAcross, y % stripRows - room, last - first + 1, 1);
    }
    return inks;
}

// Pixels to move by so that ink moves `by` device pixels or a little more.
int PixelsAtLeast(int by, qreal scale) { return by < 0 ? -qCeil(-by / scale) : qCeil(by / scale); }

// The pixels across by which `text` moves from where its alignment puts it, so that its ink
// stays inside `area`: a count ending in a bold 4 juts out at the right in some faces, and a long
// result at the left. None where it is wider than the area.
int ShiftInside(const QString& text, QSize area, int flags, const TextFit& fit, qreal scale)
{
    const QRect inside(QPoint(0, 0), area * scale);
    int shift = 0;
    // At a fractional scale a move can change the ink by a pixel: measured again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QRect ink = InksOf({ text }, area, flags, fit, shift, scale).value(0);
        if (ink.isNull() || ink.width() > inside.width())
            return 0;
        if (ink.right() > inside.right())
            shift += PixelsAtLeast(inside.right() - ink.right(), scale);
        else if (ink.left() < inside.left())
            shift += PixelsAtLeast(inside.left() - ink.left(), scale);
        else
            break;
    }
    return shift;
}

}

void CountLabel::SetFit(const TextFit& fit)
{
    this->fit = fit;
    setFont(fit.Font);
    placed = {};
    update();
}

void CountLabel::paintEvent(QPaintEvent* event)
{
    if (!fit) {
        QLabel::paintEvent(event);
        return;
    }
    // Across as QLabel lays out plain text: margin, indent, and the text's own direction.
    QPainter painter(this);
    drawFrame(&painter);
    QRect aligned = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::LayoutDirection direction
        = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment across
        = QStyle::visualAlignment(direction, alignment()) & Qt::AlignHorizontal_Mask;
    int indent = this->indent();
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (indent > 0 && (across & Qt::AlignLeft))
        aligned.setLeft(aligned.left() + indent);
    if (indent > 0 && (across & Qt::AlignRight))
        aligned.setRight(aligned.right() - indent);
    const int flags = int(across) | LineFlags
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    // Measured when the text or its place changes: during a run, at most once per refresh.
    const Placed now { text(), aligned.size(), flags, devicePixelRatioF() };
    if (!(placed.Text == now.Text && placed.Area == now.Area && placed.Flags == now.Flags
            && placed.Scale == now.Scale)) {
        placed = now;
        placed.Shift = ShiftInside(now.Text, now.Area, now.Flags, *fit, now.Scale);
    }
    style()->drawItemText(&painter, LineOf(aligned, fontMetrics(), *fit, placed.Shift), flags,
        palette(), isEnabled(), text(), foregroundRole());
}

TextFit FitText(QFont font, std::initializer_list<int> pointSizes, const QStringList& texts,
    QSize area, Qt::Alignment alignment, qreal scale)
{
    const int flags = int(alignment & Qt::AlignHorizontal_Mask) | LineFlags;
    const int rows = qCeil(area.height() * scale);
    // Moved down by whole device pixels, ink stays the same; at a fractional scale it may fall
    // a pixel otherwise, so it is drawn again.
    const bool wholePixels = scale == qRound(scale);
    TextFit fit;
    for (const int size : pointSizes) {
        font.setPointSize(size);
        const TextFit drawn { font, QFontMetrics(font).ascent() };
        const QList<QRect> inks = InksOf(texts, area, flags, drawn, 0, scale);
        QRect ink;
        bool narrow = true;
        for (const QRect& one : inks) {
            ink |= one;
            narrow = narrow && one.width() <= qCeil(area.width() * scale);
        }
        if (ink.isNull())
            return drawn;
        fit = drawn;
        fit.Baseline += qRound(((rows - ink.height()) / 2 - ink.top()) / scale);
        if (!narrow || ink.height() > rows)
            continue;
        for (const int down : { 0, -1, 1 }) {
            const TextFit moved { font, fit.Baseline + down };
            QRect movedInk = ink.translated(0, qRound((moved.Baseline - drawn.Baseline) * scale));
            if (!wholePixels) {
                movedInk = {};
                for (const QRect& one : InksOf(texts, area, flags, moved, 0, scale))
                    movedInk |= one;
            }
            if (movedInk.top() >= 0 && movedInk.bottom() < rows)
                return moved;
        }
    }
    return fit;
}
