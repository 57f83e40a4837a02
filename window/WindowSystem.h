// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

class QWindow;

// Settings for the window system, made before the QApplication exists.
void PrepareWindowSystem();

// On X11, for a window that is created but not yet mapped: its window manager offers moving and
// closing only, and draws a border, a title and a window menu. Elsewhere nothing.
void OfferMoveAndCloseOnly(QWindow& window);
