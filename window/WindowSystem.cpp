// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "WindowSystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
