// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QStringList>

#include <initializer_list>
#include <optional>

// How large a label draws its text, and its baseline in pixels below the top of the contents.
struct TextFit {
    QFont Font;
    int Baseline = 0;
};

// Label1: a QLabel that, once fitted, draws its text on one line at the fitted baseline, whatever
// its vertical alignment; across it is laid out as QLabel lays out plain text, then moved in
// where its ink would reach past the contents.
class CountLabel : public QLabel {
public:
    using QLabel::QLabel;

    void SetFit(const TextFit& fit);
    const std::optional<TextFit>& Fit() const { return fit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TextFit> fit;
    // The move across for the text last painted, and what it was measured for.
    struct Placed {
        QString Text;
        QSize Area;
        int Flags = 0;
        qreal Scale = 0;
        int Shift = 0;
    } placed;
};

// The first of `pointSizes` at which the ink of all `texts`, drawn at `scale` device pixels to the
// pixel, fits inside `area`: down, all on one baseline, midway between its top and bottom; across,
// each text no wider than the area (the label moves each one in). The last size if none fits.
// The texts are drawn as the label draws them, so the ink measured is the ink shown.
TextFit FitText(QFont font, std::initializer_list<int> pointSizes, const QStringList& texts,
    QSize area, Qt::Alignment alignment, qreal scale);
