// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "WindowSystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#if MYORUPA_XCB
#include <xcb/xcb.h>
#endif
#endif

void PrepareWindowSystem()
{
    // A Wayland client cannot place its window: X first, through XWayland. The user's choice wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    // A shared-memory backing store makes every repaint wait for a round trip to the X server;
    // for a window this small, sending the changed pixels costs less. The user's setting wins.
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

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Without libxcb, taken as not answering.
bool XAnswers()
{
#if MYORUPA_XCB
    xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
#else
    return false;
#endif
}

// Where libwayland looks for the compositor.
bool WaylandAnswers()
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return false;
        path = qgetenv("XDG_RUNTIME_DIR") + '/' + path;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers
        = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}
#endif

// Whether an X server or a Wayland compositor takes a connection, whether or not Qt could use it.
bool WindowSystemAnswers()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return XAnswers() || WaylandAnswers();
#else
    return true; // the system's own
#endif
}

// As Qt's own handler writes it on stderr; it cannot be asked from inside a handler.
void WriteAsQt(QtMsgType type, const char* category, const QString& text)
{
    const QMessageLogContext context(nullptr, 0, nullptr, category);
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// Qt tells of each window system it could not reach or plugin it could not load, then aborts
// where none served.
void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held.push_back(
            { type, context.category ? context.category : "default", text.toStdString() });
        return;
    }
    if (WindowSystemAnswers()) {
        // One answers that Qt cannot use (a plugin it cannot find or load): Qt's own reasons.
        for (const HeldMessage& message : held)
            WriteAsQt(message.type, message.category.c_str(), QString::fromStdString(message.text));
        WriteAsQt(type, context.category, text);
    } else {
        const std::string tried = qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
            ? Setting("QT_QPA_PLATFORM") + ", "
            : std::string();
        std::fprintf(stderr,
            "myorupa-bench: no window system answers to show the window on (%s%s, %s).\n"
            "Start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY to one.\n",
            tried.c_str(), Setting("DISPLAY").c_str(), Setting("WAYLAND_DISPLAY").c_str());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // Where X did not answer and another window system did, one line says so, not Qt's alarms.
    bool passedOver = false;
    for (const HeldMessage& message : held) {
        if (message.category == "qt.qpa.xcb" || message.category == "qt.qpa.plugin")
            passedOver = true;
        else
            qt_message_output(message.type,
                QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
                QString::fromStdString(message.text));
    }
    held.clear();
    if (passedOver)
        std::fprintf(stderr, "myorupa-bench: X does not answer (%s); the window is shown on %s.\n",
            Setting("DISPLAY").c_str(), qPrintable(QGuiApplication::platformName()));
    return app;
}

bool OnWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

void EndOnWindowSystem(int status)
{
    if (!OnWayland())
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}
