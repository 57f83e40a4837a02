// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Pictures.h"

#include <QImage>
#include <QResource>
#include <QtEndian>

// Both formats are read here rather than through Qt's image readers: the first use of those
// loads the image plugins, which costs start-up 1.5 to 3 ms, more than reading all the pictures.
// Anything but the exact layouts our generator writes is handed to Qt's readers. A field past
// the data's end reads 0, so only the pixels' end needs checking.

namespace {

QByteArray ResourceData(const QString& name) { return QResource(name).uncompressedData(); }

QString ScaleSuffix(int scale)
{
    return scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
}

}

QImage ReadBitmap(const QByteArray& bmp)
{
    if (!bmp.startsWith("BM") || U32(bmp, 14) != 40 || U16(bmp, 28) != 24 || U32(bmp, 30) != 0
        || I32(bmp, 18) <= 0 || I32(bmp, 22) <= 0)
        return QImage::fromData(bmp, "BMP");
    const int width = I32(bmp, 18), height = I32(bmp, 22);
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const qsizetype start = U32(bmp, 10);
    if (start + stride * height > bmp.size())
        return QImage::fromData(bmp, "BMP");
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* in
            = reinterpret_cast<const uchar*>(bmp.constData() + start + stride * (height - 1 - y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

QImage ReadIcon(const QByteArray& ico)
{
    const qsizetype at = U32(ico, 18);
    if (U16(ico, 2) != 1 || U16(ico, 4) != 1 || U32(ico, at) != 40 || U16(ico, at + 14) != 8
        || U32(ico, at + 16) != 0)
        return QImage::fromData(ico, "ICO");
    const int width = I32(ico, at + 4), height = I32(ico, at + 8) / 2;
    const qsizetype palette = at + 40, pixels = palette + 256 * 4;
    const qsizetype stride = (qsizetype(width) + 3) & ~qsizetype(3);
    const qsizetype maskStride = (qsizetype(width) + 31) / 32 * 4;
    const qsizetype mask = pixels + stride * height;
    if (width <= 0 || height <= 0 || mask + maskStride * height > ico.size())
        return QImage::fromData(ico, "ICO");
    const auto* data = reinterpret_cast<const uchar*>(ico.constData());
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* c = data + palette + 4 * data[pixels + stride * row + x];
            const bool transparent = data[mask + maskStride * row + x / 8] & (0x80 >> (x % 8));
            out[x] = transparent ? 0 : qRgb(c[2], c[1], c[0]);
        }
    }
    return image;
}

namespace {

// Device pixels to the logical pixels that cover them.
QRect ToLogical(const QRect& box, qreal scale)
{
    if (box.isEmpty() || scale == 1)
        return box;
    const QRectF logical(QRectF(box).topLeft() / scale, QRectF(box).size() / scale);
    return logical.toAlignedRect();
}

}

QString FrameResource(int frame, int scale)
{
    return QStringLiteral(":/pictures/frame%1%2.bmp").arg(frame).arg(ScaleSuffix(scale));
}

QString IconResource(int scale)
{
    return QStringLiteral(":/pictures/icon%1.ico").arg(ScaleSuffix(scale));
}

// As Qt's readers do for "@2x" names, the image carries its scale.
QImage ReadFrame(int frame, int scale)
{
    QImage image = ReadBitmap(ResourceData(FrameResource(frame, scale)));
    image.setDevicePixelRatio(scale);
    return image;
}

FrameSet LoadFrames(qreal devicePixelRatio)
{
    const int scale = PictureScale(devicePixelRatio);
    // Between the stored scales (1.5, say) the frames are scaled here, once and smoothly, to the
    // display's pixels: painting them then copies pixels instead of scaling them coarsely at
    // every frame change.
    const int side = qRound(FramePixels * devicePixelRatio);
    FrameSet frames;
    for (int k = 0; k < FrameCount; ++k) {
        QImage image = ReadFrame(k, scale);
        if (side != image.width() && side > 0) {
            image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            image.setDevicePixelRatio(qreal(side) / FramePixels);
        }
        frames[std::size_t(k)] = QPixmap::fromImage(image);
    }
    return frames;
}

QImage ReadIconImage(int scale) { return ReadIcon(ResourceData(IconResource(scale))); }

QIcon LoadIcon()
{
    // Both at ratio 1, told apart by their sizes: given a ratio of 2, the larger one would count
    // as 32 × 32 too and the window system would get only one of them.
    QIcon icon;
    for (const int scale : PictureScales)
        icon.addPixmap(QPixmap::fromImage(ReadIconImage(scale)));
    return icon;
}

FrameChanges ChangedAreas(const FrameSet& frames)
{
    std::array<QImage, FrameCount> images;
    for (int k = 0; k < FrameCount; ++k)
        images[std::size_t(k)]
            = frames[std::size_t(k)].toImage().convertToFormat(QImage::Format_RGB32);
    FrameChanges changes;
    for (int a = 0; a < FrameCount; ++a) {
        for (int b = a + 1; b < FrameCount; ++b) {
            const QImage& from = images[std::size_t(a)];
            const QImage& to = images[std::size_t(b)];
            QRect box;
            if (from.size() != to.size()) {
                box = QRect(QPoint(0, 0), from.size().expandedTo(to.size()));
            } else {
                const uchar* const p = from.constBits();
                const uchar* const q = to.constBits();
                const qsizetype stride = from.bytesPerLine();
                box = MarkedBox(from.rect(), [&](int x, int y) {
                    return reinterpret_cast<const QRgb*>(p + y * stride)[x]
                        != reinterpret_cast<const QRgb*>(q + y * stride)[x];
                });
            }
            box = ToLogical(box, frames[std::size_t(a)].devicePixelRatio());
            changes[std::size_t(a)][std::size_t(b)] = changes[std::size_t(b)][std::size_t(a)] = box;
        }
    }
    return changes;
}
