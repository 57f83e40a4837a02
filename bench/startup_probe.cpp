// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// Start-up probe: shows a window and, once its first paint has been flushed, prints the
// monotonic time in nanoseconds and exits. Built three times: with the program's own window,
// and as the smallest Qt window programs to compare it with: a bare window, and a window with
// one push button, which pays for the font database as any window with text must.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

#ifdef PROBE_FORM1
#include "Form1.h"
#include "WindowSystem.h"
#endif

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow() && !seen) {
            seen = true;
            // Queued: runs after this paint has been drawn and flushed.
            QTimer::singleShot(0, [] {
                timespec now {};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool seen = false;
};

}

int main(int argc, char* argv[])
{
#ifdef PROBE_FORM1
    PrepareWindowSystem();
#endif
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
#ifdef PROBE_FORM1
    Form1 window;
#else
    QWidget window;
    window.resize(119, 143);
#ifdef PROBE_BUTTON
    QPushButton button(QStringLiteral("START"), &window);
    button.setGeometry(0, 120, 121, 25);
#endif
#endif
    window.show();
    return app.exec();
}
