#include "Form1.h"

#include <QApplication>

namespace {

// A Wayland client cannot place its own window; through XWayland the window is centred and
// decorated as intended. The user's own choice of platform wins.
void PreferXWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

}

int main(int argc, char* argv[])
{
    PreferXWayland();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.myorupa.MyorupaBench"));

    Form1 form;
    form.CentreOnScreen();
    form.show();
    return app.exec();
}
