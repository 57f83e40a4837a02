// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Placement.h"

#include "WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

// A window of fixed size belongs in one of two places:
//
// - Centred, from the start: centred on its screen's free area, its frame included once the
//   window manager tells the frame's size. Each frame size told while the window has its own
//   size centres it again, as some tell an estimate first; a frame of nothing told after a frame
//   is full screen's, not the window's.
// - Where the user left it, once the user has moved it: a move by someone else counts as the
//   user's once the window has kept its own size and that place for a while, as a window manager
//   may move a window first and resize it after.
//
// In either, a size or a state not the window's own (maximised, full screen, any other size) is
// declined: a moment later the window asks back for its size and its place, of the window
// manager itself where there is one to ask, first asking it to leave the enlarged states where
// the window still has another size. Moves meanwhile are the window manager's.
//
// The X11 window manager's side, which tells the frame's size and takes those requests, is in
// X11Frame.cpp.

namespace {

// Some window managers maximise, fill the screen or resize on request whatever the hints say.
constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

}

FixedPlacement::FixedPlacement(QWidget& window, ManagerMaker makeManager, Clock clock)
    : QObject(&window)
    , window(window)
    , makeManager(std::move(makeManager))
    , clock(std::move(clock))
{
    // A moment later: some tell the state only after the new size, and once it is declined some
    // restore the place themselves.
    askBack.setSingleShot(true);
    askBack.setInterval(100);
    connect(&askBack, &QTimer::timeout, this, &FixedPlacement::AskBack);
    // Long enough for a busy machine, short enough that a window dragged away stays there.
    settle.setSingleShot(true);
    settle.setInterval(1000);
    connect(&settle, &QTimer::timeout, this, &FixedPlacement::TakeMovedPlace);
    window.installEventFilter(this);
    // Some window managers place a window only where it was made (weston's for XWayland).
    Centre();
}

bool FixedPlacement::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The native window exists now, and is mapped right after this.
        if (!event->spontaneous() && !shown && window.windowHandle()) {
            shown = true;
            FirstShown();
        }
        break;
    case QEvent::WindowStateChange:
        if (window.windowState() & Enlarged) {
            // A Wayland compositor leaves a state only once it has shown it (weston).
            if (!OnWayland())
                window.setWindowState(window.windowState() & ~Enlarged);
            Decline();
        }
        break;
    case QEvent::Resize:
        if (window.size() == window.minimumSize() && window.maximumSize() != window.minimumSize())
            window.setMaximumSize(window.minimumSize());
        if (window.size() != window.minimumSize())
            Decline();
        break;
    case QEvent::Move:
        // A window manager may move the window first and resize it after, on a busy machine well
        // after: a move is the user's once the window has kept its size and place for a while.
        if (!shown || askBack.isActive())
            break;
        if (window.geometry().topLeft() == place) {
            settle.stop();
        } else if (AtOwnSize()) {
            movedTo = window.geometry().topLeft();
            movedAt = clock();
            settle.start();
        }
        break;
    default:
        break;
    }
    return false;
}

void FixedPlacement::FirstShown()
{
    QWindow& handle = *window.windowHandle();
    // A Wayland compositor places windows itself. Qt 6.4's own title bar offers to maximise
    // whatever the hints say, and weston ends a client that keeps its size when maximised: the
    // window may grow until the state is declined.
    if (OnWayland()) {
        connect(&handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state & Enlarged)
                window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        });
        return;
    }
    manager = makeManager(handle, [this](const QMargins& told) { FrameSizeTold(told); });
    Centre();
}

// Some tell an estimate first (fluxbox 1.3.7, mutter 48), and no frame while full screen.
void FixedPlacement::FrameSizeTold(const QMargins& told)
{
    if (AtOwnSize() && (!told.isNull() || frame.isNull())) {
        frame = told;
        Centre();
    }
}

// Over the screen's free area, the frame too where its size is known.
void FixedPlacement::Centre()
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (belongs != Belongs::Centred || !screen)
        return;
    const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
        window.minimumSize().grownBy(frame), screen->availableGeometry());
    place = outer.marginsRemoved(frame).topLeft();
    if (!askBack.isActive())
        window.setGeometry({ place, window.minimumSize() });
}

// A size or state not the window's own.
void FixedPlacement::Decline()
{
    // A move the settle time has passed since, its timer late on a busy machine.
    if (!askBack.isActive() && settle.isActive()
        && clock() - movedAt >= std::chrono::milliseconds(settle.interval()))
        TakeMovedPlace();
    settle.stop();
    askBack.start();
}

void FixedPlacement::AskBack()
{
    // On Wayland the compositor gives the window its size back when it leaves the state.
    if (OnWayland()) {
        if (window.windowState() & Enlarged)
            window.setWindowState(window.windowState() & ~Enlarged);
        return;
    }
    if (window.windowState() & Enlarged)
        return;
    // A window manager that leaves a state restores the size itself, on a busy machine later;
    // asking for the size meanwhile can leave the window where its frame was.
    if (window.size() != window.minimumSize() && !leaveAsked && manager) {
        manager->LeaveEnlargedStates();
        leaveAsked = true;
        askBack.start();
        return;
    }
    leaveAsked = false;
    const QRect wanted { place, window.minimumSize() };
    if (manager)
        manager->Configure(wanted);
    else if (window.geometry() != wanted)
        window.setGeometry(wanted);
}

bool FixedPlacement::AtOwnSize() const
{
    // Minimised too: mutter 48 hides a window until its frame is made.
    return !(window.windowState() & Enlarged) && window.size() == window.minimumSize();
}

void FixedPlacement::TakeMovedPlace()
{
    place = movedTo;
    belongs = Belongs::WhereLeft;
}

std::chrono::milliseconds FixedPlacement::SteadyClock()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}
