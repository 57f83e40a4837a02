// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

// Image1: shows one loaded picture at its own size. Switching pictures shares the pixmap and
// repaints; nothing is decoded, scaled or copied.
class PictureView : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent);

    // Repaints only `changed`, where the new picture differs from the one shown.
    void SetPicture(const QPixmap& picture, const QRect& changed);
    void SetPicture(const QPixmap& picture) { SetPicture(picture, rect()); }
    const QPixmap& Picture() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap shown;
};
