// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "WindowSystem.h"

#include <QByteArray>
#include <QtGlobal>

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
