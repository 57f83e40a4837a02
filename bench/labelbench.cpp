// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// What fitting Label1 costs at start-up, and a paint of it, rendered alone into an image: the
// same text again, and a new count or result at every paint, as during a run. Best of five rounds;
// the display's scale is QT_SCALE_FACTOR's. Run it on the offscreen platform.

#include "BenchCommon.h"
#include "Form1.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Form1 form;
    form.show();
    CountLabel& label = *form.Label1;
    const qreal scale = label.devicePixelRatioF();
    QImage image(label.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    constexpr int Rounds = 5, Paints = 2000;
    struct Case {
        const char* Name;
        QString Rest;
        int From; // the first count; each new paint adds one
    };
    const Case cases[] = { { "7-digit count", {}, 1234567 },
        { "5-digit result", QStringLiteral("杯食べた。"), 19281 },
        { "ready text", QStringLiteral("いただきます"), -1 } };
    std::printf("scale %g, %s\n", scale, qPrintable(QFontInfo(label.font()).family()));
    double fitting = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = Monotonic::now();
        label.SetFits(FitKinds(label, { 12, 11, 10, 9 }, Label1Texts()));
        fitting = std::min(fitting, SecondsSince(start) * 1e3);
    }
    std::printf("label_fit_ms=%.2f every kind of text, as at start-up\n", fitting);
    for (const Case& c : cases) {
        for (const bool changing : { false, true }) {
            if (c.From < 0 && changing)
                continue;
            double best = 1e30;
            int count = c.From;
            for (int round = 0; round < Rounds; ++round) {
                const auto start = Monotonic::now();
                for (int i = 0; i < Paints; ++i) {
                    if (changing || i == 0)
                        label.setText(c.From < 0 ? c.Rest : QString::number(count++) + c.Rest);
                    image.fill(Qt::transparent);
                    label.render(&image);
                }
                best = std::min(best, SecondsSince(start) * 1e6 / Paints);
            }
            std::printf("label_paint_us=%.1f %s, %s\n", best, c.Name,
                changing ? "a new text each paint" : "the same text");
        }
    }
    return 0;
}
