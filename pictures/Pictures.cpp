#include "Pictures.h"

#include <QImage>

QString FrameResource(int frame) { return QStringLiteral(":/pictures/frame%1.bmp").arg(frame); }

QString IconResource() { return QStringLiteral(":/pictures/icon.ico"); }

FrameSet LoadFrames()
{
    FrameSet frames;
    for (int k = 0; k < FrameCount; ++k)
        frames[std::size_t(k)] = QPixmap(FrameResource(k), "BMP");
    return frames;
}

QIcon LoadIcon() { return QIcon(QPixmap(IconResource(), "ICO")); }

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
            for (int y = 0; y < qMin(from.height(), to.height()); ++y) {
                const auto* p = reinterpret_cast<const QRgb*>(from.constScanLine(y));
                const auto* q = reinterpret_cast<const QRgb*>(to.constScanLine(y));
                for (int x = 0; x < qMin(from.width(), to.width()); ++x) {
                    if (p[x] != q[x])
                        box |= QRect(x, y, 1, 1);
                }
            }
            if (from.size() != to.size())
                box = QRect(QPoint(0, 0), from.size().expandedTo(to.size()));
            changes[std::size_t(a)][std::size_t(b)] = changes[std::size_t(b)][std::size_t(a)] = box;
        }
    }
    return changes;
}
