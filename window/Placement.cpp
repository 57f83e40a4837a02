// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Placement.h"

#include "WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <functional>

#if MYORUPA_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#endif

#if MYORUPA_XCB && QT_CONFIG(xcb)

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

enum Atom {
    FrameExtents,
    RequestFrameExtents,
    MotifHints,
    State,
    FullScreen,
    MaximisedVert,
    MaximisedHorz,
    AtomCount
};

struct X11 {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t atoms[AtomCount] {};
};

// The connection, and its atoms interned once.
const X11& TheX11()
{
    static const X11 x11 = [] {
        constexpr const char* names[AtomCount] { "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS",
            "_MOTIF_WM_HINTS", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN",
            "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ" };
        X11 made;
        made.connection
            = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_intern_atom_cookie_t cookies[AtomCount];
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(
                made.connection, 0, std::uint16_t(std::strlen(names[i])), names[i]);
        for (int i = 0; i < AtomCount; ++i) {
            const Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(made.connection, cookies[i], nullptr), &std::free);
            made.atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return made;
    }();
    return x11;
}

}

// The window manager's side of one window, made before it is mapped: the hints it reads then,
// each frame size it tells, and the requests sent to it through the root.
class X11Frame final : public QObject, public QAbstractNativeEventFilter {
public:
    X11Frame(QWindow& window, std::function<void(const QMargins&)> told)
        : QObject(&window)
        , window(window)
        , id(xcb_window_t(window.winId()))
        , told(std::move(told))
    {
        xcb_connection_t* const connection = TheX11().connection;
        if (const Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr),
                &std::free);
            geometry)
            root = geometry->root;
        // Moving and closing only; a border, a title and a menu. Qt always grants resizing.
        enum : std::uint32_t { Functions = 1, Decorations = 2, Move = 4, Close = 32 };
        enum : std::uint32_t { Border = 2, Title = 8, Menu = 16 };
        const std::uint32_t hints[5] { Functions | Decorations, Move | Close,
            Border | Title | Menu };
        const xcb_atom_t motif = TheX11().atoms[MotifHints];
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
        QCoreApplication::instance()->installNativeEventFilter(this);
        SendToRoot(RequestFrameExtents, {});
    }

    // Qt asks only where it knows of the state, and misses that fluxbox fills the screen with
    // the window a second time.
    void LeaveEnlargedStates()
    {
        const xcb_atom_t* atoms = TheX11().atoms;
        // remove, the states, from an application
        SendToRoot(State, { 0, atoms[FullScreen], 0, 1 });
        SendToRoot(State, { 0, atoms[MaximisedVert], atoms[MaximisedHorz], 1 });
    }

    // Asked of the X server, not through Qt: Qt sends nothing where it believes the window is
    // there already, and a window manager's synthetic configure event can leave it believing so.
    void Configure(const QRect& wanted)
    {
        const qreal ratio = window.devicePixelRatio();
        const std::int32_t values[4] { qRound(wanted.x() * ratio), qRound(wanted.y() * ratio),
            qRound(wanted.width() * ratio), qRound(wanted.height() * ratio) };
        xcb_configure_window(TheX11().connection, id,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                | XCB_CONFIG_WINDOW_HEIGHT,
            values);
        xcb_flush(TheX11().connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_property_notify_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY
            || event->window != id || event->atom != TheX11().atoms[FrameExtents])
            return false;
        xcb_connection_t* const connection = TheX11().connection;
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection,
                xcb_get_property(
                    connection, 0, id, TheX11().atoms[FrameExtents], XCB_ATOM_CARDINAL, 0, 4),
                nullptr),
            &std::free);
        if (!reply || reply->format != 32 || reply->value_len != 4)
            return false;
        // left, right, top, bottom, in native pixels
        const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        told(QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])) / window.devicePixelRatio());
        return false;
    }

private:
    void SendToRoot(Atom type, std::array<std::uint32_t, 4> data)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = TheX11().atoms[type];
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(TheX11().connection, 0, root,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char*>(&message));
        xcb_flush(TheX11().connection);
    }

    QWindow& window;
    const xcb_window_t id;
    xcb_window_t root = XCB_WINDOW_NONE;
    const std::function<void(const QMargins&)> told;
};

#else

class X11Frame final : public QObject {
public:
    X11Frame(QWindow& window, std::function<void(const QMargins&)>)
        : QObject(&window)
    {
    }
    void LeaveEnlargedStates() { }
    void Configure(const QRect&) { }
};

#endif

namespace {

// Some window managers maximise, fill the screen or resize on request whatever the hints say.
constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

}

FixedPlacement::FixedPlacement(QWidget& window)
    : QObject(&window)
    , window(window)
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
            movedAt.start();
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
    // Some tell an estimate first (fluxbox 1.3.7, mutter 48), and no frame while full screen.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        x11 = new X11Frame(handle, [this](const QMargins& told) {
            if (AtOwnSize() && (!told.isNull() || frame.isNull())) {
                frame = told;
                Centre();
            }
        });
    Centre();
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
    if (!askBack.isActive() && settle.isActive() && movedAt.elapsed() >= settle.interval())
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
    if (window.size() != window.minimumSize() && !leaveAsked && x11) {
        x11->LeaveEnlargedStates();
        leaveAsked = true;
        askBack.start();
        return;
    }
    leaveAsked = false;
    const QRect wanted { place, window.minimumSize() };
    if (x11)
        x11->Configure(wanted);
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
