// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {

QByteArray ReadResource(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 U32(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}
quint16 U16(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}
qint32 I32(const QByteArray& data, int at)
{
    return qFromLittleEndian<qint32>(data.constData() + at);
}

// Relative luminance of an sRGB colour, as the contrast formula wants it.
double Luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

}

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void frameFiles_data()
    {
        QTest::addColumn<int>("frame");
        for (int k = 0; k < FrameCount; ++k)
            QTest::addRow("frame %d", k) << k;
    }
    // Each frame is a plain 24-bit Windows bitmap with the 54-byte headers, rows bottom-up.
    void frameFiles()
    {
        QFETCH(int, frame);
        const QByteArray bmp = ReadResource(FrameResource(frame));
        QCOMPARE(bmp.size(), 43254);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        QCOMPARE(U32(bmp, 2), 43254u); // file size
        QCOMPARE(U32(bmp, 10), 54u); // pixels start after the two headers
        QCOMPARE(U32(bmp, 14), 40u); // information header
        QCOMPARE(I32(bmp, 18), 120);
        QCOMPARE(I32(bmp, 22), 120); // positive: bottom row first
        QCOMPARE(U16(bmp, 28), quint16(24));
        QCOMPARE(U32(bmp, 30), 0u); // uncompressed

        const QImage image(FrameResource(frame), "BMP");
        QCOMPARE(image.size(), QSize(FramePixels, FramePixels));
        QVERIFY(!image.hasAlphaChannel());
    }

    // The icon: one 32 × 32 image, 8 bits per pixel, 256-colour palette, 1-bit mask.
    void iconFile()
    {
        const QByteArray ico = ReadResource(IconResource());
        QVERIFY(ico.size() > 22 + 40);
        QCOMPARE(U16(ico, 2), quint16(1)); // an icon
        QCOMPARE(U16(ico, 4), quint16(1)); // one image
        QCOMPARE(quint8(ico[6]), quint8(32));
        QCOMPARE(quint8(ico[7]), quint8(32));
        QCOMPARE(quint8(ico[8]), quint8(0)); // 0 means 256 colours
        QCOMPARE(U16(ico, 12), quint16(8));
        const int image = int(U32(ico, 18));
        QCOMPARE(U32(ico, 14), quint32(ico.size() - image));
        QCOMPARE(I32(ico, image + 8), 64); // colour rows and mask rows
        QCOMPARE(U16(ico, image + 14), quint16(8));
        const int palette = 256 * 4, pixels = 32 * 32, mask = 32 * 4;
        QCOMPARE(ico.size() - image, 40 + palette + pixels + mask);
    }

    // The mask really cuts her out: corners transparent, her face opaque.
    void iconMaskIsTransparentAroundHer()
    {
        QImageReader reader(IconResource(), "ICO");
        const QImage icon = reader.read();
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(icon.size(), QSize(32, 32));
        for (const QPoint corner : { QPoint(0, 0), QPoint(31, 0) })
            QCOMPARE(qAlpha(icon.pixel(corner)), 0);
        QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);
        QVERIFY(!LoadIcon().isNull());
    }

    // The count is written in white over the lowest 16 rows at the right: that corner must be
    // dark enough for white text in every frame (contrast at least 4.5 : 1).
    void countCornerIsDarkEnoughForWhiteText()
    {
        const FrameSet frames = LoadFrames();
        for (int k = 0; k < FrameCount; ++k) {
            const QImage image = frames[std::size_t(k)].toImage();
            double sum = 0;
            int n = 0;
            for (int y = FramePixels - 16; y < FramePixels; ++y)
                for (int x = FramePixels / 2; x < FramePixels; ++x, ++n)
                    sum += Luminance(image.pixel(x, y));
            const double contrast = 1.05 / (sum / n + 0.05);
            QVERIFY2(
                contrast >= 4.5, qPrintable(QStringLiteral("frame %1: %2").arg(k).arg(contrast)));
        }
    }

    // Our own readers see the same pixels as Qt's image readers.
    void readersAgreeWithQt()
    {
        for (int k = 0; k < FrameCount; ++k)
            QCOMPARE(ReadFrame(k),
                QImage(FrameResource(k), "BMP").convertToFormat(QImage::Format_RGB32));
        const QImage icon = ReadIconImage();
        const QImage qtIcon = QImage(IconResource(), "ICO").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), qtIcon.size());
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb a = icon.pixel(x, y), b = qtIcon.pixel(x, y);
                QCOMPARE(qAlpha(a), qAlpha(b));
                if (qAlpha(a) != 0)
                    QCOMPARE(a, b);
            }
    }

    // Seven different poses: no frame was generated twice or left blank.
    void framesDiffer()
    {
        const FrameSet frames = LoadFrames();
        for (int a = 0; a < FrameCount; ++a) {
            QVERIFY(!frames[std::size_t(a)].isNull());
            for (int b = a + 1; b < FrameCount; ++b)
                QVERIFY2(frames[std::size_t(a)].toImage() != frames[std::size_t(b)].toImage(),
                    qPrintable(QStringLiteral("frames %1 and %2").arg(a).arg(b)));
        }
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
