// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "WindowSystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <QtGlobal>

#if MYORUPA_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#endif

void PrepareWindowSystem()
{
    // A Wayland client cannot place its own window; through XWayland the window is centred and
    // decorated as intended. The user's own choice of platform wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // On X11 a shared-memory backing store makes every repaint wait for a round trip to the
    // server first, and a run repaints eight times per eating cycle. For a window this small,
    // sending the changed pixels costs far less (measured: 88 against 38 µs per repaint on
    // Xvfb). The user's own setting wins.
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

#else

void OfferMoveAndCloseOnly(QWindow&) { }

#endif
