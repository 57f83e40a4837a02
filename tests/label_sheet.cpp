// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// label_sheet OUT.png TEXT: the picture and Label1 showing TEXT over each of the seven frames,
// side by side, as the window paints them at the display's scale (QT_SCALE_FACTOR), each drawn
// at 2 device pixels to the pixel. scripts/screenshots.sh makes docs/window.md's sheet with it.

#include "Form1.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: label_sheet OUT.png TEXT\n");
        return 2;
    }
    constexpr QSize Cell { 238, 240 }; // the window above the button, at 2x
    constexpr int Gap = 8;
    QImage sheet(
        Cell.width() * FrameCount + Gap * (FrameCount - 1), Cell.height(), QImage::Format_RGB32);
    sheet.fill(QColor(0xf3, 0xf1, 0xee));
    QPainter painter(&sheet);
    for (int frame = 0; frame < FrameCount; ++frame) {
        Form1 form;
        form.ShowFrame(frame);
        form.ShowCountText(QByteArray(argv[2]).toStdString());
        form.show();
        const QImage shot = form.grab(QRect(0, 0, 119, 120)).toImage();
        painter.drawImage(QRect(QPoint(frame * (Cell.width() + Gap), 0), Cell),
            shot.scaled(Cell, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
