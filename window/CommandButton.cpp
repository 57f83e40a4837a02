// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "CommandButton.h"

#include <QKeyEvent>

namespace {

bool IsEnter(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if (!IsEnter(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // On X11 a key held down repeats as a release and a press of the same moment. During a run
    // the two may be read apart, and then neither is marked as a repeat.
    const bool repeat = event->isAutoRepeat()
        || (event->timestamp() != 0 && event->timestamp() == enterReleasedAt);
    if (!repeat)
        click();
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    if (IsEnter(event))
        enterReleasedAt = event->timestamp();
    QPushButton::keyReleaseEvent(event);
}
