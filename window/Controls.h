// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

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

// Label1: a QLabel that paints its text from a cached picture. The picture under it is
// repainted with every frame change, eight times per eating cycle, while its text changes once;
// laying out and drawing the text each time was the largest cost of those repaints.
class CountLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPixmap cache;
    QString cachedText;
};
