// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;
class X11Frame;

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
