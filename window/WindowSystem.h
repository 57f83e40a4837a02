// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>

class QWidget;

// Settings for the window system, made before the QApplication exists.
void PrepareWindowSystem();

// The QApplication, on the first window system that answers. Where none does, the program says so
// in a line or two and ends with status 1, rather than aborting as Qt does.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Keeps a window of fixed size as it was laid out, wherever a window manager lets it: on X11 the
// window manager is offered moving and closing only; the window is centred when first shown, its
// frame too once the window manager tells the frame's size; maximised and full screen are
// declined, and where a window manager resizes or moves it anyway while doing so, it asks back for
// its size and place.
class FixedPlacement final : public QObject {
public:
    explicit FixedPlacement(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FirstShown();
    void Centre(const QMargins& frame);
    void AskBack();

    QWidget& window;
    QTimer askBack;
    QTimer settle;
    // The client area's top left, where the window last settled.
    QPoint place;
    bool shown = false;
    bool leaveAsked = false;
};
