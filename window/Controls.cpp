// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Controls.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTransform>
#include <QtMath>

PictureView::PictureView(QWidget* parent)
    : QWidget(parent)
{
    InstallAccessibleRole<PictureView, QAccessible::Graphic>();
    // It covers its whole box, so nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::SetPicture(const QPixmap& picture, const QRect& changed)
{
    if (picture.cacheKey() == shown.cacheKey())
        return;
    shown = picture;
    update(changed);
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (shown.deviceIndependentSize().toSize() != size())
        painter.fillRect(rect(), palette().window());
    painter.drawPixmap(0, 0, shown);
}

namespace {

// The line a fitted text is drawn in, from the rectangle its alignment places it in.
QRect LineOf(const QRect& aligned, const QFontMetrics& metrics, const TextFit& fit)
{
    return QRect(aligned.left() + fit.Shift, aligned.top() + fit.Baseline - metrics.ascent(),
        aligned.width(), metrics.height());
}

constexpr int LineFlags = Qt::AlignTop | Qt::TextDontClip;

}

void CountLabel::SetFit(const TextFit& fit)
{
    this->fit = fit;
    setFont(fit.Font);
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
    style()->drawItemText(&painter, LineOf(aligned, fontMetrics(), *fit), flags, palette(),
        isEnabled(), text(), foregroundRole());
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        click();
}

namespace {

// A pixel is ink where the text covers a quarter of it or more (64 of 255: a colour channel with
// one of its top two bits set); the faint edges of smoothing below that are not missed where a
// label cuts them.
constexpr QRgb InkBits = 0xc0c0c0;

// The device pixels that `texts` ink, each drawn in `area` at `fit`'s place, with `area`'s top
// left at 0, 0; null if none. Each text is drawn in a strip of its own (drawn over each other,
// their smoothed edges would add up to ink), each strip at whole device pixels, so that all are
// drawn alike at any scale.
QRect InkOf(const QStringList& texts, QSize area, int flags, const TextFit& fit, qreal scale)
{
    const QFontMetrics metrics(fit.Font);
    // Room all round for ink outside the line, in device pixels.
    const int room = qCeil((metrics.height() / 2 + 1) * scale);
    const int width = qCeil(area.width() * scale) + 2 * room;
    const int stripRows = qCeil(area.height() * scale) + 2 * room;
    QImage image(width, stripRows * int(texts.size()), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(fit.Font);
    painter.setPen(Qt::white);
    const QRect line = LineOf(QRect(QPoint(0, 0), area), metrics, fit);
    for (int i = 0; i < texts.size(); ++i) {
        painter.setTransform(
            QTransform::fromTranslate(room / scale, (room + i * stripRows) / scale));
        painter.drawText(line, flags, texts[i]);
    }
    painter.end();

    int left = width, top = stripRows, right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0, last = width - 1;
        while (first < width && !(pixels[first] & InkBits))
            ++first;
        if (first == width)
            continue;
        while (!(pixels[last] & InkBits))
            --last;
        left = qMin(left, first);
        right = qMax(right, last);
        top = qMin(top, y % stripRows);
        bottom = qMax(bottom, y % stripRows);
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(-room, -room);
}

// Pixels to move by so that ink moves `by` device pixels or a little more.
int PixelsAtLeast(int by, qreal scale) { return by < 0 ? -qCeil(-by / scale) : qCeil(by / scale); }

}

TextFit FitText(QFont font, std::initializer_list<int> pointSizes, const QStringList& texts,
    QSize area, Qt::Alignment alignment, qreal scale)
{
    const int flags = int(alignment & Qt::AlignHorizontal_Mask) | LineFlags;
    const QRect inside(QPoint(0, 0), area * scale);
    // Moved by whole device pixels, ink stays the same; at a fractional scale it may fall a
    // pixel otherwise, so it is drawn again.
    const bool wholePixels = scale == qRound(scale);
    TextFit fit;
    for (const int size : pointSizes) {
        font.setPointSize(size);
        const TextFit drawn { font, QFontMetrics(font).ascent(), 0 };
        const QRect ink = InkOf(texts, area, flags, drawn, scale);
        if (ink.isNull())
            return drawn;
        fit = drawn;
        fit.Baseline += qRound(((inside.height() - ink.height()) / 2 - ink.top()) / scale);
        if (ink.right() > inside.right())
            fit.Shift = PixelsAtLeast(inside.right() - ink.right(), scale);
        else if (ink.left() < inside.left())
            fit.Shift = PixelsAtLeast(inside.left() - ink.left(), scale);
        if (ink.width() > inside.width() || ink.height() > inside.height())
            continue;
        for (const int down : { 0, -1, 1 }) {
            const TextFit moved { font, fit.Baseline + down, fit.Shift };
            const QRect movedInk = wholePixels
                ? ink.translated(QPoint(moved.Shift, moved.Baseline - drawn.Baseline) * scale)
                : InkOf(texts, area, flags, moved, scale);
            if (inside.contains(movedInk))
                return moved;
        }
    }
    return fit;
}
