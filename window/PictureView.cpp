// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "PictureView.h"

#include "AccessibleRole.h"

#include <QPainter>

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
