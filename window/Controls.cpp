#include "Controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

PictureView::PictureView(QWidget* parent)
    : QWidget(parent)
{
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

void CountLabel::paintEvent(QPaintEvent*)
{
    const qreal scale = devicePixelRatioF();
    if (cache.isNull() || cachedText != text() || cache.devicePixelRatioF() != scale
        || cache.deviceIndependentSize() != QSizeF(size())) {
        cache = QPixmap(size() * scale);
        cache.setDevicePixelRatio(scale);
        cache.fill(Qt::transparent);
        // As QLabel draws plain text.
        QPainter painter(&cache);
        painter.setFont(font());
        style()->drawItemText(&painter, contentsRect(),
            int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
            text(), foregroundRole());
        cachedText = text();
    }
    QPainter(this).drawPixmap(0, 0, cache);
}

void CountLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange)
        cache = QPixmap();
    QLabel::changeEvent(event);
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
