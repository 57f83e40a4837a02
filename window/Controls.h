#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

// Image1: shows one loaded picture at its own size. Switching pictures shares the pixmap and
// repaints; nothing is decoded, scaled or copied.
class PictureView : public QWidget {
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

// Command1: Return and Enter click it too, as they do a focused button on most desktops; a key
// held down clicks it once.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
