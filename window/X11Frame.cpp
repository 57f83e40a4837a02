// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// The X11 window manager's side of the placement: the hints it reads, the frame sizes it tells
// and the requests the placement sends it.

#include "Placement.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QWindow>
#include <QtGlobal>

#include <utility>

#if MYORUPA_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// The window manager's side of one window, made before it is mapped: the hints it reads then,
// each frame size it tells, and the requests sent to it through the root.
class X11Frame final : public QObject, public QAbstractNativeEventFilter, public WindowManager {
public:
    X11Frame(QWindow& window, FixedPlacement::FrameTold told)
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
    void LeaveEnlargedStates() override
    {
        const xcb_atom_t* atoms = TheX11().atoms;
        // remove, the states, from an application
        SendToRoot(State, { 0, atoms[FullScreen], 0, 1 });
        SendToRoot(State, { 0, atoms[MaximisedVert], atoms[MaximisedHorz], 1 });
    }

    // Asked of the X server, not through Qt: Qt sends nothing where it believes the window is
    // there already, and a window manager's synthetic configure event can leave it believing so.
    void Configure(const QRect& wanted) override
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
    const FixedPlacement::FrameTold told;
};

}

#endif

WindowManager* FixedPlacement::X11Manager(QWindow& window, FrameTold told)
{
#if MYORUPA_XCB && QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return new X11Frame(window, std::move(told));
#else
    Q_UNUSED(window);
    Q_UNUSED(told);
#endif
    return nullptr;
}
