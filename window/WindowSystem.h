// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>

class QWidget;
class X11Frame;

// Settings for the window system, made before the QApplication exists.
void PrepareWindowSystem();

// The QApplication, on the first window system that answers. Where none does, the program says so
// in a line or two and ends with status 1, rather than aborting as Qt does.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Ends the program with this status once its window is gone, where the window system needs it.
// Qt's Wayland client can hang for ever as it disconnects: its reading thread, told to stop just
// as it was woken to read, ends without giving up that read, and the other thread waits for it
// (Qt 6.4 and 6.8 alike, now and then on a busy machine). On Wayland the process ends here; the
// compositor frees what the connection held. Elsewhere this returns.
void EndOnWindowSystem(int status);

// Keeps a window of fixed size where it belongs, wherever a window manager lets it. It belongs
// centred on the free area, its frame included once the window manager tells the frame's size,
// and again on the real size where the first was an estimate; once the user has moved it, where
// the user left it. Other sizes, maximised and full screen are declined, and the window
// asks back for its size and place.
class FixedPlacement final : public QObject {
public:
    explicit FixedPlacement(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Belongs { Centred, WhereLeft };

    void FirstShown();
    void Centre();
    void Decline();
    void AskBack();
    void TakeMovedPlace();
    bool AtOwnSize() const;

    QWidget& window;
    X11Frame* x11 = nullptr;
    bool shown = false;
    Belongs belongs = Belongs::Centred;
    // The frame's size, as last told while the window had its own.
    QMargins frame;
    // The client area's top left, where the window belongs.
    QPoint place;
    bool leaveAsked = false;
    // Where the window was last moved to by someone else, and when.
    QPoint movedTo;
    QElapsedTimer movedAt;
    QTimer askBack;
    QTimer settle;
};
