// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Luminance.h"
#include "Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray ReadResource(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each 2 × 2 block of pixels averaged into one.
QImage Halved(const QImage& image)
{
    QImage half(image.size() / 2, QImage::Format_RGB32);
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (const QPoint d : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) }) {
                const QRgb c = image.pixel(2 * x + d.x(), 2 * y + d.y());
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
            half.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
        }
    return half;
}

// The mean difference of two same-sized pictures per pixel and channel, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q))
                + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

void Scales()
{
    QTest::addColumn<int>("scale");
    for (const int scale : PictureScales)
        QTest::addRow("%dx", scale) << scale;
}

}

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void frameFiles_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("scale");
        for (const int scale : PictureScales)
            for (int k = 0; k < FrameCount; ++k)
                QTest::addRow("frame %d at %dx", k, scale) << k << scale;
    }
    // Each frame is a plain 24-bit Windows bitmap with the 54-byte headers, rows bottom-up, and
    // our reader sees the same pixels as Qt's.
    void frameFiles()
    {
        QFETCH(int, frame);
        QFETCH(int, scale);
        const int side = FramePixels * scale, size = 54 + side * side * 3; // rows need no padding
        const QByteArray bmp = ReadResource(FrameResource(frame, scale));
        QCOMPARE(bmp.size(), size);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        QCOMPARE(U32(bmp, 2), quint32(size)); // file size
        QCOMPARE(U32(bmp, 10), 54u); // pixels start after the two headers
        QCOMPARE(U32(bmp, 14), 40u); // information header
        QCOMPARE(I32(bmp, 18), side);
        QCOMPARE(I32(bmp, 22), side); // positive: bottom row first
        QCOMPARE(U16(bmp, 28), quint16(24));
        QCOMPARE(U32(bmp, 30), 0u); // uncompressed

        const QImage image(FrameResource(frame, scale), "BMP");
        QCOMPARE(image.size(), QSize(side, side));
        QVERIFY(!image.hasAlphaChannel());
        QCOMPARE(ReadFrame(frame, scale), image.convertToFormat(QImage::Format_RGB32));
    }

    void fieldsPastTheEndReadZero_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qsizetype>("at");
        QTest::addColumn<quint32>("expected");
        const QByteArray five("\x01\x02\x03\x04\x05", 5);
        QTest::newRow("null") << QByteArray() << qsizetype(0) << 0u;
        QTest::newRow("empty") << QByteArray("") << qsizetype(0) << 0u;
        QTest::newRow("last four bytes") << five << qsizetype(1) << 0x05040302u;
        QTest::newRow("one byte short") << five << qsizetype(2) << 0u;
        QTest::newRow("before the start") << five << qsizetype(-1) << 0u;
    }
    void fieldsPastTheEndReadZero()
    {
        QFETCH(QByteArray, data);
        QFETCH(qsizetype, at);
        QFETCH(quint32, expected);
        QCOMPARE(U32(data, at), expected);
    }

    // Our readers read only the layouts they know, and nothing past the data's end: a picture
    // cut short, or whose headers point past its end, is Qt's readers' to read. Qt leaves the
    // rows it finds no data for as they were allocated, so the images are compared by size and
    // kind; a read past the end is the sanitizers' to catch.
    void readersStopAtTheEnd_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("data");
        // Set to `value` at `at`, little-endian.
        auto patched = [](QByteArray data, qsizetype at, quint32 value) {
            qToLittleEndian(value, data.data() + at);
            return data;
        };
        const QByteArray bmp = ReadResource(FrameResource(0));
        for (const qsizetype size : { 0, 2, 14, 53, 54, 55, 54 + 360 * 60, 54 + 360 * 120 - 1 })
            QTest::addRow("frame cut to %d bytes", int(size))
                << QByteArray("BMP") << bmp.left(size);
        QTest::newRow("frame's pixels said to start at its end")
            << QByteArray("BMP") << patched(bmp, 10, quint32(bmp.size()));
        QTest::newRow("frame said to be a row higher")
            << QByteArray("BMP") << patched(bmp, 22, 121);
        QTest::newRow("frame said to be a pixel wider")
            << QByteArray("BMP") << patched(bmp, 18, 121);

        const QByteArray ico = ReadResource(IconResource());
        const qsizetype image = U32(ico, 18), pixels = image + 40 + 256 * 4;
        for (const qsizetype size : { qsizetype(0), qsizetype(6), image, image + 39, image + 40,
                 pixels, pixels + 32 * 32, ico.size() - 1 })
            QTest::addRow("icon cut to %d bytes", int(size)) << QByteArray("ICO") << ico.left(size);
        QTest::newRow("icon's image said to start at its end")
            << QByteArray("ICO") << patched(ico, 18, quint32(ico.size()));
        QTest::newRow("icon said to be a row higher")
            << QByteArray("ICO") << patched(ico, image + 8, 2 * 33);
        QTest::newRow("icon said to be a pixel wider")
            << QByteArray("ICO") << patched(ico, image + 4, 33);
        QTest::newRow("icon said to be the widest there is")
            << QByteArray("ICO") << patched(ico, image + 4, 0x7fffffff);
    }
    void readersStopAtTheEnd()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, data);
        const QImage ours = format == "BMP" ? ReadBitmap(data) : ReadIcon(data);
        const QImage qts = QImage::fromData(data, format.constData());
        QCOMPARE(ours.size(), qts.size());
        QCOMPARE(ours.format(), qts.format());
    }

    void iconFile_data() { Scales(); }
    // The icon: one image, 8 bits per pixel, 256-colour palette, 1-bit mask, 32 × 32 at 1× and
    // 64 × 64 at 2×; our reader agrees with Qt's wherever the mask shows a pixel.
    void iconFile()
    {
        QFETCH(int, scale);
        const int side = IconPixels * scale;
        const QByteArray ico = ReadResource(IconResource(scale));
        QVERIFY(ico.size() > 22 + 40);
        QCOMPARE(U16(ico, 2), quint16(1)); // an icon
        QCOMPARE(U16(ico, 4), quint16(1)); // one image
        QCOMPARE(quint8(ico[6]), quint8(side));
        QCOMPARE(quint8(ico[7]), quint8(side));
        QCOMPARE(quint8(ico[8]), quint8(0)); // 0 means 256 colours
        QCOMPARE(U16(ico, 12), quint16(8));
        const int image = int(U32(ico, 18));
        QCOMPARE(U32(ico, 14), quint32(ico.size() - image));
        QCOMPARE(I32(ico, image + 4), side);
        QCOMPARE(I32(ico, image + 8), 2 * side); // colour rows and mask rows
        QCOMPARE(U16(ico, image + 14), quint16(8));
        const int palette = 256 * 4, pixels = side * side, mask = side * ((side + 31) / 32 * 4);
        QCOMPARE(ico.size() - image, 40 + palette + pixels + mask);

        QImageReader reader(IconResource(scale), "ICO");
        const QImage qtIcon = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!qtIcon.isNull(), qPrintable(reader.errorString()));
        const QImage icon = ReadIconImage(scale);
        QCOMPARE(icon.size(), qtIcon.size());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QRgb a = icon.pixel(x, y), b = qtIcon.pixel(x, y);
                QCOMPARE(qAlpha(a), qAlpha(b));
                if (qAlpha(a) != 0)
                    QCOMPARE(a, b);
            }
        // The mask really cuts her out: corners transparent, her face opaque.
        for (const QPoint corner : { QPoint(0, 0), QPoint(side - 1, 0) })
            QCOMPARE(qAlpha(icon.pixel(corner)), 0);
        QCOMPARE(qAlpha(icon.pixel(side / 2, side / 2)), 255);
    }

    void countCornerIsDarkEnoughForWhiteText_data() { Scales(); }
    // The count is written in white over the lowest 16 rows at the right: that corner must be
    // dark enough for white text in every frame (contrast at least 4.5 : 1).
    void countCornerIsDarkEnoughForWhiteText()
    {
        QFETCH(int, scale);
        const FrameSet frames = LoadFrames(scale);
        for (int k = 0; k < FrameCount; ++k) {
            const QImage image = frames[std::size_t(k)].toImage();
            double sum = 0;
            int n = 0;
            for (int y = (FramePixels - 16) * scale; y < FramePixels * scale; ++y)
                for (int x = FramePixels / 2 * scale; x < FramePixels * scale; ++x, ++n)
                    sum += Luminance(image.pixel(x, y));
            const double contrast = 1.05 / (sum / n + 0.05);
            QVERIFY2(
                contrast >= 4.5, qPrintable(QStringLiteral("frame %1: %2").arg(k).arg(contrast)));
        }
    }

    void framesDiffer_data() { Scales(); }
    // Seven different poses: no frame was generated twice or left blank.
    void framesDiffer()
    {
        QFETCH(int, scale);
        const FrameSet frames = LoadFrames(scale);
        for (int a = 0; a < FrameCount; ++a) {
            QVERIFY(!frames[std::size_t(a)].isNull());
            for (int b = a + 1; b < FrameCount; ++b)
                QVERIFY2(frames[std::size_t(a)].toImage() != frames[std::size_t(b)].toImage(),
                    qPrintable(QStringLiteral("frames %1 and %2").arg(a).arg(b)));
        }
    }

    void framesForDisplay_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("drawnFrom"); // the stored scale
        QTest::newRow("1: the 1x files") << 1.0 << 120 << 1;
        QTest::newRow("1.25") << 1.25 << 150 << 2;
        QTest::newRow("1.5") << 1.5 << 180 << 2;
        QTest::newRow("1.75") << 1.75 << 210 << 2;
        QTest::newRow("2: the 2x files") << 2.0 << 240 << 2;
        QTest::newRow("1.33, pixels not a whole number") << 1.33 << 160 << 2;
        QTest::newRow("3") << 3.0 << 360 << 2;
    }
    // The frames for a display come in its own pixels, cover the 120-pixel box, and are drawn
    // from the stored frames of at least its ratio, the largest where none is: at a stored scale
    // they are its very pixels, between the stored scales nearer its frames resized than the
    // other scale's, never the coarser frames enlarged.
    void framesForDisplay()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, pixels);
        QFETCH(int, drawnFrom);
        const FrameSet frames = LoadFrames(ratio);
        for (int k = 0; k < FrameCount; ++k) {
            const QPixmap& frame = frames[std::size_t(k)];
            QCOMPARE(frame.size(), QSize(pixels, pixels));
            QCOMPARE(frame.deviceIndependentSize(), QSizeF(FramePixels, FramePixels));
            const QImage shown = frame.toImage().convertToFormat(QImage::Format_RGB32);
            if (pixels == FramePixels * drawnFrom) {
                QCOMPARE(shown, ReadFrame(k, drawnFrom));
                continue;
            }
            auto resized = [&](int scale) {
                return ReadFrame(k, scale).scaled(
                    pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            };
            const double from = MeanDifference(shown, resized(drawnFrom));
            const double fromOther = MeanDifference(shown, resized(3 - drawnFrom));
            QString message = QStringLiteral("frame %1: ").arg(k);
            message += QStringLiteral("%1 from the %2x frames, ").arg(from).arg(drawnFrom);
            message += QStringLiteral("%1 from the others").arg(fromOther);
            QVERIFY2(from < fromOther, qPrintable(message));
        }
    }

    // Each 2x frame is its 1x frame drawn finer: shrunk to 120 pixels it differs from that frame
    // by a little antialiasing (about 0.5 of 255), from every other pose by far more (3 or more).
    void framesAt2xShowTheSamePoses()
    {
        std::array<QImage, FrameCount> coarse;
        for (int k = 0; k < FrameCount; ++k)
            coarse[std::size_t(k)] = ReadFrame(k);
        for (int k = 0; k < FrameCount; ++k) {
            const QImage shrunk = Halved(ReadFrame(k, 2));
            for (int j = 0; j < FrameCount; ++j) {
                const double d = MeanDifference(shrunk, coarse[std::size_t(j)]);
                QVERIFY2(j == k ? d < 1 : d > 2,
                    qPrintable(
                        QStringLiteral("2x frame %1 against frame %2: %3").arg(k).arg(j).arg(d)));
            }
        }
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
