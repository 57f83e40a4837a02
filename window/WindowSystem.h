// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>

#include <memory>

// The window system the program starts on, and how it ends there.

// Settings for the window system, made before the QApplication exists.
void PrepareWindowSystem();

// The QApplication, on the first window system that answers. Where none does, the program says so
// in a line or two, and where one does that Qt cannot use it gives Qt's own reasons; either way
// it ends with status 1, rather than aborting as Qt does.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Ends the program with this status once its window is gone, where the window system needs it.
// Qt's Wayland client can hang for ever as it disconnects: its reading thread, told to stop just
// as it was woken to read, ends without giving up that read, and the other thread waits for it
// (Qt 6.4 and 6.8 alike, now and then on a busy machine). On Wayland the process ends here; the
// compositor frees what the connection held. Elsewhere this returns.
void EndOnWindowSystem(int status);

// Whether the program is on Wayland itself, not on X through XWayland.
bool OnWayland();
