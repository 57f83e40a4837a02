// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QtEndian>

#include "FrameSchedule.h"

#include <array>

inline constexpr int FramePixels = 120;
inline constexpr int IconPixels = 32;

// Every picture is stored twice: as drawn for scale 1, and for scale 2 with twice the pixels
// ("@2x" in its name).
inline constexpr std::array PictureScales { 1, 2 };

// The pictures' scale for a display of this device pixel ratio.
constexpr int PictureScale(qreal devicePixelRatio) { return devicePixelRatio > 1 ? 2 : 1; }

// The little-endian fields of a stored picture at byte `at`; 0 where one would reach past the end.
// Null is asked first: a null array's data is Qt's one empty byte, which GCC 14 cannot rule out
// from the size alone.
template <typename T> T StoredField(const QByteArray& data, qsizetype at)
{
    return !data.isNull() && at >= 0 && at + qsizetype(sizeof(T)) <= data.size()
        ? qFromLittleEndian<T>(data.constData() + at)
        : T(0);
}
inline quint32 U32(const QByteArray& data, qsizetype at) { return StoredField<quint32>(data, at); }
inline quint16 U16(const QByteArray& data, qsizetype at) { return StoredField<quint16>(data, at); }
inline qint32 I32(const QByteArray& data, qsizetype at) { return StoredField<qint32>(data, at); }

// The smallest rectangle inside `area` that holds every pixel at which `marked(x, y)`; null where
// none is. Each row is scanned in from both ends.
template <typename Marked> QRect MarkedBox(const QRect& area, Marked marked)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int first = area.left();
        while (first <= area.right() && !marked(first, y))
            ++first;
        if (first > area.right())
            continue;
        int last = area.right();
        while (!marked(last, y))
            --last;
        box |= QRect(first, y, last - first + 1, 1);
    }
    return box;
}

// Built into the executable; names of the resources.
QString FrameResource(int frame, int scale = 1);
QString IconResource(int scale = 1);

// The layouts the pictures are stored in: an uncompressed 24-bit Windows bitmap, rows bottom-up;
// a one-image icon of 8 bits per pixel, a 256-colour palette and a 1-bit transparency mask.
// Anything else, a file cut short among it, is read by Qt's readers.
QImage ReadBitmap(const QByteArray& bmp);
QImage ReadIcon(const QByteArray& ico);

// The pictures as stored, read afresh at each call.
QImage ReadFrame(int frame, int scale = 1);
QImage ReadIconImage(int scale = 1);

// The seven frames for a display of devicePixelRatio, decoded once: the stored scale for it, and
// scaled smoothly to the display's pixels where its ratio lies between the stored ones. Each
// pixmap carries its device pixel ratio. A frame is switched to by sharing the pixmap, never
// copied.
using FrameSet = std::array<QPixmap, FrameCount>;
FrameSet LoadFrames(qreal devicePixelRatio = 1);

// ChangedAreas(frames)[a][b]: the smallest rectangle, in logical pixels, outside which frames a
// and b are the same, so that switching from one to the other repaints only what changes.
using FrameChanges = std::array<std::array<QRect, FrameCount>, FrameCount>;
FrameChanges ChangedAreas(const FrameSet& frames);

// Both sizes, for the window system to choose from.
QIcon LoadIcon();
