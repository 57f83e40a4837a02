// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

// Settings for the window system, made before the QApplication exists.
void PrepareWindowSystem();
