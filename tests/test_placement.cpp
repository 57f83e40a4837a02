// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

// The placement's rules, driven by a scripted window manager: the frame sizes it tells, what it
// does to the window, and the clock. What real window managers do is tested under Xvfb.

#include "Placement.h"

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr QSize Own { 119, 143 };

// A window manager as the placement sees it: the frame sizes it tells, told by the test, and
// where it has the window, as asked or as it put it itself; Qt's view of the window may differ.
class ScriptedManager final : public WindowManager {
public:
    FixedPlacement::FrameTold Tell;
    QRect Has;
    int LeaveAsked = 0;
    void LeaveEnlargedStates() override { ++LeaveAsked; }
    void Configure(const QRect& wanted) override { Has = wanted; }
};

// A window of fixed size, placed, on the scripted window manager and clock.
struct Placed {
    ScriptedManager Manager;
    std::chrono::milliseconds Now {};
    QWidget Window;
    Placed()
    {
        Window.setFixedSize(Own);
        new FixedPlacement(
            Window,
            [this](QWindow&, FixedPlacement::FrameTold told) {
                Manager.Tell = std::move(told);
                return &Manager;
            },
            [this] { return Now; });
    }
    bool Show()
    {
        Window.show();
        return QTest::qWaitForWindowExposed(&Window) && Manager.Tell;
    }
};

// The window's frame lies centred on the screen's free area, to a pixel.
bool CentredWith(const QWidget& window, const QMargins& frame)
{
    const QRect outer = window.geometry().marginsAdded(frame);
    const QRect free = window.screen()->availableGeometry();
    return qAbs((outer.left() - free.left()) - (free.right() - outer.right())) <= 1
        && qAbs((outer.top() - free.top()) - (free.bottom() - outer.bottom())) <= 1;
}

const QMargins Frame(1, 30, 1, 1); // left, top, right, bottom

}

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void centredOnTheFrameLastTold_data()
    {
        QTest::addColumn<QList<QMargins>>("told");
        QTest::addColumn<QMargins>("frame");
        QTest::newRow("the frame at once (icewm, mutter 43)") << QList { Frame } << Frame;
        QTest::newRow("nothing, then the frame (mutter 48)")
            << QList { QMargins(), QMargins(0, 39, 0, 0) } << QMargins(0, 39, 0, 0);
        QTest::newRow("an estimate twice, then the frame (fluxbox 1.3.7)")
            << QList { QMargins(1, 20, 1, 4), QMargins(1, 20, 1, 4), QMargins(1, 20, 1, 1) }
            << QMargins(1, 20, 1, 1);
        QTest::newRow("the frame, then nothing (as when full screen)")
            << QList { Frame, QMargins() } << Frame;
    }
    // Each frame size told while the window has its own size centres it again, but not a frame of
    // nothing after a frame.
    void centredOnTheFrameLastTold()
    {
        QFETCH(QList<QMargins>, told);
        QFETCH(QMargins, frame);
        Placed placed;
        QVERIFY(placed.Show());
        QVERIFY(CentredWith(placed.Window, {}));
        for (const QMargins& size : told) {
            placed.Manager.Tell(size);
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY2(CentredWith(placed.Window, frame),
            qPrintable(QStringLiteral("at %1,%2").arg(placed.Window.x()).arg(placed.Window.y())));
    }

    void askedBackOfTheWindowManager_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("leaveAsked");
        QTest::newRow("maximised") << Qt::WindowMaximized << QSize() << 0;
        QTest::newRow("full screen") << Qt::WindowFullScreen << QSize() << 0;
        // Asked to leave the states first, as fluxbox fills the screen a second time unseen.
        QTest::newRow("resized") << Qt::WindowNoState << QSize(400, 300) << 1;
    }
    // Declined, a state or size is left, and the window manager itself is asked for the window's
    // own size and place, even where Qt believes the window has them.
    void askedBackOfTheWindowManager()
    {
        QFETCH(Qt::WindowState, state);
        QFETCH(QSize, size);
        QFETCH(int, leaveAsked);
        Placed placed;
        QVERIFY(placed.Show());
        placed.Manager.Tell(Frame);
        QTRY_VERIFY(CentredWith(placed.Window, Frame));
        const QRect own = placed.Window.geometry();
        placed.Manager.Has = placed.Window.screen()->availableGeometry();
        if (size.isValid())
            placed.Window.windowHandle()->resize(size);
        else
            placed.Window.setWindowState(state);
        QTRY_COMPARE(placed.Manager.Has, own);
        QCOMPARE(placed.Window.windowState(), Qt::WindowNoState);
        QCOMPARE(placed.Manager.LeaveAsked, leaveAsked);
    }

    // Moved, the window belongs where it was moved to once it has kept its size and place for
    // the settle time, even where a busy machine runs the settle timer late: maximised after that
    // time, with the timer not yet run, it asks back for the place it was moved to.
    void movedPlaceKeptWithTheTimerLate()
    {
        Placed placed;
        QVERIFY(placed.Show());
        placed.Manager.Tell(Frame);
        QTRY_VERIFY(CentredWith(placed.Window, Frame));
        const QPoint movedTo = placed.Window.geometry().topLeft() + QPoint(-100, 50);
        placed.Window.windowHandle()->setPosition(movedTo);
        QTRY_COMPARE(placed.Window.geometry().topLeft(), movedTo);
        placed.Now += 1500ms;
        placed.Window.setWindowState(Qt::WindowMaximized);
        QTRY_COMPARE(placed.Manager.Has, QRect(movedTo, Own));
    }
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
