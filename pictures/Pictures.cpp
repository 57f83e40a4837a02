#include "Pictures.h"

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
