// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <optional>

// Gives the widgets of class T a role for screen readers: to them a plain QWidget is an empty
// filler (a child) or a client area (a window).
template <class T, QAccessible::Role Role> void InstallAccessibleRole()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = qobject_cast<T*>(object);
            return widget ? new QAccessibleWidget(widget, Role) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// Image1: shows one loaded picture at its own size. Switching pictures shares the pixmap and
// repaints; nothing is decoded, scaled or copied.
class PictureView : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent);

    // Repaints only `changed`, where the new picture differs from the one shown.
    void SetPicture(const QPixmap& picture, const QRect& changed);
    void SetPicture(const QPixmap& picture) { SetPicture(picture, rect()); }
    const QPixmap& Picture() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap shown;
};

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

// Command1: Return and Enter click it too, as they do a focused button on most desktops; a key
// held down clicks it once.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    quint64 enterReleasedAt = 0; // the window system's time of the last release of Return or Enter
};

// The first of `pointSizes` at which the ink of all `texts`, drawn at `scale` device pixels to the
// pixel, fits inside `area`: down, all on one baseline, midway between its top and bottom; across,
// each text no wider than the area (the label moves each one in). The last size if none fits.
// The texts are drawn as the label draws them, so the ink measured is the ink shown.
TextFit FitText(QFont font, std::initializer_list<int> pointSizes, const QStringList& texts,
    QSize area, Qt::Alignment alignment, qreal scale);
