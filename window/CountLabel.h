// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QRectF>
#include <QStringView>

#include <initializer_list>

// Texts that share one fit: `Digits` decimal digits followed by `Rest`. A count has no rest, a
// result the suffix; a text without digits is a kind of its own.
struct TextKind {
    int Digits = 0;
    QString Rest;
};

// How the label draws one kind of text: in `Font`, right-aligned in `Line` (relative to the top
// left of its contents), moved across by `Moves` for the text's last character, in pixels.
struct TextFit {
    TextKind Kind;
    QFont Font;
    QRectF Line;
    QHash<QChar, qreal> Moves;
};

// Label1: white text with a dark outline (the palette's Shadow colour) a device pixel wide, so
// that it stands out where the picture under it is light too. Each text is drawn as its kind
// was fitted; a text of no fitted kind is drawn as QLabel draws it.
class CountLabel : public QLabel {
public:
    using QLabel::QLabel;

    void SetFits(const QList<TextFit>& fits);
    const QList<TextFit>& Fits() const { return fits; }
    // The fit `text` is drawn with: its kind's, or for more digits than any kind has, the
    // longest kind's with the same rest; null where none is.
    const TextFit* FitFor(QStringView text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TextFit> fits;
};

// For each of `kinds`, the first of `pointSizes` at which the ink of every text of that kind, as
// `label` draws it in its font at that size, fits the label's contents with its outline: across,
// after the text's move; down, with the outline's top inside (its bottom row may fall below the
// contents), centred where the whole outline fits. The last size where none does.
// The texts are drawn for the label's own pixels and dots per inch, so the ink measured is the ink
// shown, whatever the face's metrics say.
QList<TextFit> FitKinds(
    const CountLabel& label, std::initializer_list<int> pointSizes, const QList<TextKind>& kinds);
