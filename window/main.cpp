// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Form1.h"
#include "WindowSystem.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    PrepareWindowSystem();
    const auto app = StartApplication(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.myorupa.MyorupaBench"));

    Form1 form;
    form.show();
    return app->exec();
}
