// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Form1.h"
#include "WindowSystem.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Qt reads these environment variables as the QApplication is constructed, so they are set
    // first.
    PrepareWindowSystem();
    const auto app = StartApplication(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.myorupa.MyorupaBench"));
    if (const QString missing = MissingJapaneseFont(); !missing.isEmpty())
        std::fprintf(stderr, "myorupa-bench: %s\n", qPrintable(missing));

    int status = 0;
    {
        // The inner scope destroys the form while app still exists.
        Form1 form;
        form.show();
        status = app->exec();
    }
    // On Wayland this does not return, so app's destructor never runs there.
    EndOnWindowSystem(status);
    return status;
}
