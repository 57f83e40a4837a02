// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

// Command1: Return and Enter click it too, as they do a focused button on most desktops; a key
// held down clicks it once.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    quint64 enterReleasedAt = 0; // the window system's time of the last release of Return or Enter
};
