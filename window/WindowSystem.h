// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>

#include <functional>

class QWindow;

// Settings for the window system, made before the QApplication exists.
void PrepareWindowSystem();

// On X11, for a window that is created but not yet mapped: its window manager offers moving and
// closing only, and draws a border, a title and a window menu. Elsewhere nothing.
void OfferMoveAndCloseOnly(QWindow& window);

// The frame the window manager will put around `window`, in the window's pixels, asked before it
// is mapped; empty where the window manager does not tell (and off X11).
QMargins FrameExtentsBeforeMapping(QWindow& window);

// Calls `told` once, with the frame in the window's pixels, when the window manager tells the
// frame it has put around `window` (X11 only).
void WhenFrameExtentsTold(QWindow& window, std::function<void(const QMargins&)> told);
