// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QtGlobal>

#if MYORUPA_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#endif

void PrepareWindowSystem()
{
    // A Wayland client cannot place its own window; through XWayland it is centred and framed
    // as intended where the window manager lets it. The user's own choice of platform wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // On X11 a shared-memory backing store makes every repaint wait for a round trip to the
    // server first, and a run repaints once per refresh of the screen. For a window this small,
    // sending the changed pixels costs less (measured: 88 against 38 µs per repaint on Xvfb,
    // before the window painted at most once per refresh). The user's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

#if MYORUPA_XCB && QT_CONFIG(xcb)

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection()
{
    const auto* x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> Property(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    return { xcb_get_property_reply(
                 connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr),
        &std::free };
}

bool RootSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const auto supported
        = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (!supported || supported->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    return std::find(atoms, atoms + supported->value_len, feature) != atoms + supported->value_len;
}

// _NET_FRAME_EXTENTS of `window` in its own pixels, if set.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, QWindow& window)
{
    const auto reply = Property(connection, xcb_window_t(window.winId()),
        Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (!reply || reply->format != 32 || reply->value_len != 4)
        return std::nullopt;
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom, in native pixels
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])) / window.devicePixelRatio();
}

// Waits for the window manager to set _NET_FRAME_EXTENTS on one window, then calls back once.
class FrameExtentsWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(QWindow& window, std::function<void(const QMargins&)> told)
        : QObject(&window)
        , window(window)
        , id(xcb_window_t(window.winId()))
        , extents(Atom(Connection(), "_NET_FRAME_EXTENTS"))
        , told(std::move(told))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (done || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window != id || change->atom != extents)
            return false;
        if (const auto frame = FrameExtents(Connection(), window)) {
            done = true;
            told(*frame);
            deleteLater();
        }
        return false;
    }

private:
    QWindow& window;
    const xcb_window_t id;
    const xcb_atom_t extents;
    const std::function<void(const QMargins&)> told;
    bool done = false;
};

}

void OfferMoveAndCloseOnly(QWindow& window)
{
    xcb_connection_t* const connection = Connection();
    if (!connection)
        return;
    // Qt writes this property itself when the native window is made or its flags change, and
    // always grants resizing; a window manager reads it when the window is mapped.
    enum : std::uint32_t {
        HasFunctions = 1 << 0,
        HasDecorations = 1 << 1,
        Move = 1 << 2,
        Close = 1 << 5,
        Border = 1 << 1,
        Title = 1 << 3,
        Menu = 1 << 4,
    };
    const std::uint32_t hints[5] { HasFunctions | HasDecorations, Move | Close,
        Border | Title | Menu, 0, 0 };
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), motif,
        motif, 32, 5, hints);
    xcb_flush(connection);
}

QMargins FrameExtentsBeforeMapping(QWindow& window)
{
    xcb_connection_t* const connection = Connection();
    if (!connection)
        return {};
    const auto id = xcb_window_t(window.winId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return {};
    const xcb_window_t root = geometry->root;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!RootSupports(connection, root, request))
        return {};

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The window manager answers by setting the property, within a millisecond or two; one
    // that stays silent (fluxbox does) delays the start by no more than this.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    do {
        if (const auto frame = FrameExtents(connection, window))
            return *frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

void WhenFrameExtentsTold(QWindow& window, std::function<void(const QMargins&)> told)
{
    if (Connection())
        new FrameExtentsWatch(window, std::move(told));
}

#else

void OfferMoveAndCloseOnly(QWindow&) { }

QMargins FrameExtentsBeforeMapping(QWindow&) { return {}; }

void WhenFrameExtentsTold(QWindow&, std::function<void(const QMargins&)>) { }

#endif
