// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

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

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#if MYORUPA_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#endif

void PrepareWindowSystem()
{
    // A Wayland client cannot place its own window; through XWayland it is centred and framed
    // as intended where the window manager lets it, and Wayland is there where X is not. The
    // user's own choice of platform wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    // On X11 a shared-memory backing store makes every repaint wait for a round trip to the
    // server first. For a window this small, sending the changed pixels costs less. The user's
    // own setting wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string text;
};
std::vector<HeldMessage> held;

std::string Setting(const char* name)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? std::string(name) + " unset"
                           : std::string(name) + "=" + value.toStdString();
}

// Qt tells of each window system it could not reach, then aborts where none answers.
void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held.push_back(
            { type, context.category ? context.category : "default", text.toStdString() });
        return;
    }
    const std::string tried = qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        ? Setting("QT_QPA_PLATFORM") + ", "
        : std::string();
    std::fprintf(stderr,
        "myorupa-bench: no window system answers to show the window on (%s%s, %s).\n"
        "Start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY to one.\n",
        tried.c_str(), Setting("DISPLAY").c_str(), Setting("WAYLAND_DISPLAY").c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // A window system that did answer after one that did not: what Qt said is still worth seeing.
    for (const HeldMessage& message : held)
        qt_message_output(message.type,
            QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
            QString::fromStdString(message.text));
    held.clear();
    return app;
}

namespace {

#if MYORUPA_XCB && QT_CONFIG(xcb)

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

// _NET_FRAME_EXTENTS of `window` in its own pixels, if set.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, QWindow& window)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, xcb_window_t(window.winId()),
                Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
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

// For a window that is created but not yet mapped: its window manager offers moving and closing
// only, and draws a border, a title and a window menu.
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

// Calls `told` once, with the frame in the window's pixels, when the window manager tells the
// frame it puts around `window`. Asked before mapping, most tell it at once; some only once they
// have framed the window (fluxbox), and some never.
void WhenFrameExtentsTold(QWindow& window, std::function<void(const QMargins&)> told)
{
    xcb_connection_t* const connection = Connection();
    if (!connection)
        return;
    new FrameExtentsWatch(window, std::move(told));
    const auto id = xcb_window_t(window.winId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, geometry->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Asks the window manager to take `window` out of full screen and maximised. Qt asks only where it
// knows of the state, and misses that fluxbox fills the screen with the window a second time.
void LeaveEnlargedStates(QWindow& window)
{
    xcb_connection_t* const connection = Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const std::pair<const char*, const char*> pairs[] { { "_NET_WM_STATE_FULLSCREEN", nullptr },
        { "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ" } };
    for (const auto& [first, second] : pairs) {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        // remove, the states, from an application
        message.data.data32[0] = 0;
        message.data.data32[1] = Atom(connection, first);
        message.data.data32[2] = second ? Atom(connection, second) : 0;
        message.data.data32[3] = 1;
        xcb_send_event(connection, 0, geometry->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}

#else

void OfferMoveAndCloseOnly(QWindow&) { }

void LeaveEnlargedStates(QWindow&) { }

void WhenFrameExtentsTold(QWindow&, std::function<void(const QMargins&)>) { }

#endif

// Some window managers maximise, fill the screen or resize on request whatever the hints say.
constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

bool OnWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

}

FixedPlacement::FixedPlacement(QWidget& window)
    : QObject(&window)
    , window(window)
{
    // A moment later: a window manager that maximises or fills the screen tells the new state
    // only after the new size, and once the state is declined some restore the old place
    // themselves, some a place of their own.
    askBack.setSingleShot(true);
    askBack.setInterval(100);
    connect(&askBack, &QTimer::timeout, this, &FixedPlacement::AskBack);
    settle.setSingleShot(true);
    // Long enough for a busy machine, short enough that a window dragged away stays there.
    settle.setInterval(1000);
    connect(&settle, &QTimer::timeout, this, [this] {
        if (this->window.windowState() == Qt::WindowNoState
            && this->window.size() == this->window.minimumSize())
            place = this->window.geometry().topLeft();
    });
    window.installEventFilter(this);
    // Some window managers place a window only where it was made (weston's for XWayland).
    Centre({});
}

bool FixedPlacement::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The native window exists now and is mapped right after this: the window manager
        // reads the hints then, and the window appears where it was placed.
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
            settle.stop();
            askBack.start();
        }
        break;
    case QEvent::Resize:
        if (window.size() == window.minimumSize() && window.maximumSize() != window.minimumSize())
            window.setMaximumSize(window.minimumSize());
        if (window.size() != window.minimumSize()) {
            settle.stop();
            askBack.start();
        }
        break;
    case QEvent::Move:
        // A window manager may move the window first and resize it after, on a busy machine well
        // after: the place is taken once the window has kept its size and place for a second.
        if (shown && !askBack.isActive())
            settle.start();
        break;
    default:
        break;
    }
    return false;
}

void FixedPlacement::FirstShown()
{
    QWindow& handle = *window.windowHandle();
    OfferMoveAndCloseOnly(handle);
    // Where the compositor places windows itself (Wayland), it does.
    if (OnWayland()) {
        // Qt 6.4 draws its own title bar where the compositor draws none, and it offers to
        // maximise whatever the hints say; weston ends the connection of a window that keeps its
        // size when maximised. So the window is let grow until the state is declined.
        connect(&handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state & Enlarged)
                window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        });
        return;
    }
    WhenFrameExtentsTold(handle, [this](const QMargins& frame) { Centre(frame); });
    Centre({});
}

// Over the screen's free area, the frame too where its size is known.
void FixedPlacement::Centre(const QMargins& frame)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
        window.minimumSize().grownBy(frame), screen->availableGeometry());
    place = outer.marginsRemoved(frame).topLeft();
    window.setGeometry({ place, window.minimumSize() });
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
    // A window manager that leaves a state restores the size itself, on a busy machine a moment
    // later; asking for the size while it does can leave the window where its frame was.
    if (window.size() != window.minimumSize() && !leaveAsked && window.windowHandle()) {
        LeaveEnlargedStates(*window.windowHandle());
        leaveAsked = true;
        askBack.start();
        return;
    }
    leaveAsked = false;
    const QRect wanted { place, window.minimumSize() };
    if (window.geometry() != wanted)
        window.setGeometry(wanted);
}
