// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;
class QWindow;

// What the placement asks of a window manager itself, beside what Qt asks of it.
class WindowManager {
public:
    virtual ~WindowManager() = default;
    // Out of maximised and full screen, which Qt may not know the window is in.
    virtual void LeaveEnlargedStates() = 0;
    // The window's size and place, even where Qt believes it has them.
    virtual void Configure(const QRect& wanted) = 0;
};

// Keeps a window of fixed size where it belongs, wherever a window manager lets it. It belongs
// centred on the free area, its frame included once the window manager tells the frame's size,
// and again on the real size where the first was an estimate; once the user has moved it, where
// the user left it. Other sizes, maximised and full screen are declined, and the window
// asks back for its size and place.
class FixedPlacement final : public QObject {
public:
    // Tells the placement each frame size the window manager tells, in logical pixels.
    using FrameTold = std::function<void(const QMargins&)>;
    // The window manager's side of the window, made as it is first shown, before it is mapped,
    // and kept as long as its native window; null where there is none to ask (X11's is made on
    // X11 alone).
    using ManagerMaker = std::function<WindowManager*(QWindow&, FrameTold)>;
    using Clock = std::function<std::chrono::milliseconds()>; // monotonic

    static WindowManager* X11Manager(QWindow& window, FrameTold told);

    explicit FixedPlacement(
        QWidget& window, ManagerMaker makeManager = X11Manager, Clock clock = SteadyClock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Belongs { Centred, WhereLeft };

    static std::chrono::milliseconds SteadyClock();

    void FirstShown();
    void FrameSizeTold(const QMargins& told);
    void Centre();
    void Decline();
    void AskBack();
    void TakeMovedPlace();
    bool AtOwnSize() const;

    QWidget& window;
    const ManagerMaker makeManager;
    const Clock clock;
    WindowManager* manager = nullptr;
    bool shown = false;
    Belongs belongs = Belongs::Centred;
    // The frame's size, as last told while the window had its own.
    QMargins frame;
    // The client area's top left, where the window belongs.
    QPoint place;
    bool leaveAsked = false;
    // Where the window was last moved to by someone else, and when.
    QPoint movedTo;
    std::chrono::milliseconds movedAt {};
    QTimer askBack;
    QTimer settle;
};
