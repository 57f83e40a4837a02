// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

// Gives the widgets of class T a role for screen readers: to them a plain QWidget is an empty
// filler (a child) or a client area (a window).
template <class T, QAccessible::Role Role> void InstallAccessibleRole()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = qobject_cast<T*>(object);
            return widget ? new QAccessibleWidget(widget, Role) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
