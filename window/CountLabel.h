// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QStringView>

#include <initializer_list>

// Texts that share one fit: `Digits` decimal digits followed by `Rest`. A count has no rest, a
// result the suffix; a text without digits is a kind of its own.
struct TextKind {
    int Digits = 0;
    QString Rest;
};

// A kind's texts are drawn in `Font`, their baseline `Baseline` device pixels below the
// contents' top.
struct TextFit {
    TextKind Kind;
    QFont Font;
    int Baseline = 0;
};

// Label1: white text with a dark outline (the palette's Shadow colour) a device pixel wide, so
// that it stands out where the picture under it is light too. The text is drawn once into an
// image, as its kind was fitted, and the image is painted; a text of no fitted kind is drawn as
// QLabel draws it.
class CountLabel : public QLabel {
public:
    using QLabel::QLabel;

    void SetFits(const QList<TextFit>& fits);
    const QList<TextFit>& Fits() const { return fits; }
    // The fit `text` is drawn with: its kind's, or for more digits than any kind has, the
    // longest kind's with the same rest; null where none is.
    const TextFit* FitFor(QStringView text) const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TextFit> fits;
    QString drawnText;
    QImage drawn;
    QPoint drawnAt; // in device pixels from the contents' top left
};

// For each of `kinds`, the first of `pointSizes` at which the ink of every text of that kind
// fits the label's contents with its outline, as the label draws it at its own scale: across;
// down, with the outline's top inside (its bottom row may fall below), centred where the whole
// outline fits. The last size where none does.
QList<TextFit> FitKinds(
    const CountLabel& label, std::initializer_list<int> pointSizes, const QList<TextKind>& kinds);
