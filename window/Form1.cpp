// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Form1.h"

#include "AccessibleRole.h"
#include "Placement.h"
#include "RunMeasurement.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Layout is given in twips, 15 to a pixel at 96 dots per inch; Qt scales pixels for other
// displays.
constexpr int Px(int twips) { return twips / 15; }

constexpr QSize ClientArea { Px(1785), Px(2145) };
constexpr QRect Command1Box { Px(0), Px(1800), Px(1815), Px(375) };
constexpr QRect Label1Box { Px(0), Px(1560), Px(1815), Px(255) };
constexpr QRect Image1Box { Px(0), Px(0), Px(1800), Px(1800) };

// A title, a system menu and a close button; no minimise or maximise box, no sizing border.
constexpr Qt::WindowFlags Form1Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

constexpr std::string_view ButtonReadyText = "START";
constexpr std::string_view LabelReadyText = "いただきます";

// Label1's last two columns lie outside the window and its last row under Command1; its text
// keeps to the part that is seen. In pixels, so it scales with the display.
constexpr QMargins Label1Hidden { 0, 0, Label1Box.right() + 1 - ClientArea.width(),
    Label1Box.bottom() + 1 - Command1Box.top() };

// The outline of the label's text: the navy of her uniform, darker.
constexpr QColor Label1Outline(18, 22, 48);

// "ＭＳ ゴシック" is rarely there outside Windows; IPAGothic has the same metrics. Whichever face
// is found, the label's text is fitted to it.
const QStringList LabelFamilies { QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
    QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"), QStringLiteral("IPAexGothic"),
    QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic"), QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("monospace") };

// Once per refresh of the screen; 60 Hz where the screen does not say.
MonotonicTime PaintInterval(const QScreen* screen)
{
    const qreal rate = screen ? screen->refreshRate() : 0;
    const double hertz = rate >= 1 && rate <= 1000 ? rate : 60;
    return std::chrono::duration_cast<MonotonicTime>(std::chrono::duration<double>(1 / hertz));
}

// The least time between two handlings of events during a run. The coarse monotonic clock moves
// a kernel tick at a time (4 ms at Debian's 250 Hz, 1 ms on some kernels), so events are handled
// at the first cue of each tick: a click or a close waits at most a tick and a cue.
constexpr MonotonicTime EventSpacing = std::chrono::milliseconds(1);

// During a run a screen reader is told the count this often at most, not at every paint.
constexpr MonotonicTime CountNameSpacing = std::chrono::seconds(1);

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}

QList<TextKind> Label1Texts()
{
    QList<TextKind> kinds { { 0, FromUtf8(LabelReadyText) } };
    for (int digits = 1; digits <= LongestCount; ++digits)
        kinds << TextKind { digits, {} } << TextKind { digits, FromUtf8(ResultSuffix) };
    return kinds;
}

QString RunReport(MonotonicTime length, MonotonicTime cpu)
{
    const double share = CpuShare(cpu, length);
    const int percent = qRound(share * 100);
    const QString seconds = QString::number(std::chrono::duration<double>(length).count(), 'f', 1);
    // A line a sentence, the long one in two, so that the tip stays narrow.
    QString report = QStringLiteral("%1秒間計測しました。\n").arg(seconds);
    report += QStringLiteral("そのうち%1%の時間、CPUはこの計測に使われました。").arg(percent);
    if (share < BusyShare) {
        report += QStringLiteral("\nほかのプログラムがCPUを使っていたため、\n");
        report += QStringLiteral("スコアは本来より約%1%低くなっています。").arg(100 - percent);
    }
    return report;
}

QString MissingJapaneseFont()
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        return {};
    return QStringLiteral("no Japanese font found: the texts show as boxes; a Japanese Gothic "
                          "face such as IPAGothic (Debian's fonts-ipafont-gothic) draws them");
}

Form1::Form1()
    : Form1(TimeSource())
{
}

Form1::Form1(TimeSource scriptedClock, MonotonicSource monotonic, CpuTimeSource cpu)
    : QWidget(nullptr, Form1Flags)
    , Image1(new PictureView(this))
    , Label1(new CountLabel(this))
    , Command1(new CommandButton(this))
    , scriptedClock(std::move(scriptedClock))
    , monotonic(std::move(monotonic))
    , cpu(std::move(cpu))
    , refresh(PaintInterval(nullptr))
    , events(EventSpacing)
{
    InstallAccessibleRole<Form1, QAccessible::Window>();
    setWindowTitle(QStringLiteral("みょるぱベンチ"));
    setWindowIcon(LoadIcon());
    setFixedSize(ClientArea);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Image1Box);
    Image1->setAccessibleName(QStringLiteral("食事中の女の子"));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Label1Box);
    Label1->setContentsMargins(Label1Hidden);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Shadow, Label1Outline);
    Label1->setPalette(palette);
    QFont font;
    font.setFamilies(LabelFamilies);
    font.setBold(true);
    font.setPointSize(12);
    Label1->setFont(font);
    FitToScale();

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Command1Box);
    Command1->setFocus();
    // Windows' own style animates a button's changes, and a focused button's glow without end;
    // each step is a repaint beside the run's one per refresh, and costs the loop.
    Command1->setProperty("_q_no_animation", true);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);

    // Ctrl+Q quits, as GNOME's and KDE's programs do, and Ctrl+W closes the window, which for the
    // only one is quitting too: both as its close button does (Command+Q and +W on macOS).
    auto* const quit = new QAction(this);
    quit->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W) });
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);

    new FixedPlacement(*this);

    InitialiseForm1();
}

void Form1::FitToScale()
{
    const qreal scale = devicePixelRatioF();
    if (scale == fittedScale)
        return;
    fittedScale = scale;
    Image2 = LoadFrames(scale);
    Image2Changes = ChangedAreas(Image2);
    Image1->SetPicture(Image2[std::size_t(shownFrame)]);
    // 12 point where the face allows, a result down to 9 where it must.
    Label1->SetFits(FitKinds(*Label1, { 12, 11, 10, 9 }, Label1Texts()));
}

void Form1::InitialiseForm1()
{
    state.Count = 0;
    state.PaceFactor = FixedPaceFactor;
    SetButtonText(ButtonReadyText);
    ShowCountText(LabelReadyText);
}

void Form1::Command1Click()
{
    // A click queued during a run reaches us inside it; the run in progress keeps the one
    // RunState to itself.
    if (running)
        return;
    running = true;
    TellRun({}, {});
    refresh.SetInterval(PaintInterval(screen()));
    refresh.BeginRun();
    events.Reset();
    countNamedAt.reset();
    const MonotonicTime began = Now(), cpuBegan = CpuNow();
    const RunEnd end = scriptedClock ? RunMeasurement(state, *this, scriptedClock)
                                     : RunMeasurement(state, *this);
    const MonotonicTime length = Now() - began, cpuTaken = CpuNow() - cpuBegan;
    refresh.EndRun();
    if (end == RunEnd::Finished) {
        TellRun(length, cpuTaken);
        // The last frame and the result, whenever the last refresh was; then what was queued
        // since the run last handled events, a click among it still ignored as one of the run's.
        Present(refresh.Current());
        TellResult();
        QCoreApplication::processEvents();
    }
    running = false;
    if (end == RunEnd::ViewGone || closedDuringRun)
        QCoreApplication::quit();
    else
        FitToScale(); // the window may have moved to another screen during the run
}

void Form1::TellRun(MonotonicTime length, MonotonicTime cpu)
{
    // Nothing to tell before the first run and during one.
    const QString report = length > MonotonicTime::zero() ? RunReport(length, cpu) : QString();
    Label1->setToolTip(report);
    Label1->setAccessibleDescription(report);
}

void Form1::SetButtonText(std::string_view text)
{
    TakeCountText();
    Command1->setText(FromUtf8(text));
}

void Form1::ShowFrame(int frame)
{
    Q_ASSERT(frame >= 0 && frame < FrameCount);
    TakeCountText();
    const MonotonicTime now = running ? Now() : MonotonicTime();
    if (const std::optional<int> paint = refresh.Show(frame, now)) {
        if (countChanged)
            NameCount(now);
        Present(*paint);
    }
}

void Form1::NameCount(MonotonicTime now)
{
    // While Label1 has a name of its own, its text changes without telling.
    if (countNamedAt && now - *countNamedAt < CountNameSpacing)
        return;
    countNamedAt = now;
    Label1->setAccessibleName(FromUtf8(countText));
}

void Form1::TellResult()
{
    // Named by its text again, the result. Screen readers speak a change of name only where the
    // focus is, which Label1 never has: where Qt can, the result is announced too.
    if (!Label1->accessibleName().isEmpty())
        Label1->setAccessibleName(QString());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(Label1, Label1->text());
    QAccessible::updateAccessibility(&announcement);
#endif
}

bool Form1::ProcessPendingEvents()
{
    TakeCountText();
    if (paintWaiting || events.Due(Now())) {
        paintWaiting = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return !closedDuringRun;
}

void Form1::TakeCountText()
{
    if (givenCount.data() == nullptr)
        return;
    if (givenCount != countText) {
        countText.assign(givenCount);
        countChanged = true;
        if (!running)
            Present(refresh.Current());
    }
    givenCount = {};
}

void Form1::Present(int frame)
{
    Image1->SetPicture(
        Image2[std::size_t(frame)], Image2Changes[std::size_t(shownFrame)][std::size_t(frame)]);
    shownFrame = frame;
    if (countChanged) {
        Label1->setText(FromUtf8(countText));
        // The outline's foot may fall below the label's contents, which Windows 11's button,
        // drawn inside its edges, leaves bare: the old text's goes too.
        Label1->update();
        countChanged = false;
    }
    paintWaiting = running;
}

bool Form1::event(QEvent* event)
{
    // Moved to another screen, or its scale changed: during a run Qt scales what was drawn for
    // the old one, until the run ends.
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        if (!running)
            FitToScale();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (running)
        closedDuringRun = true;
    event->accept();
}
