// SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
// SPDX-License-Identifier: MIT

#include "Form1.h"

#include "AccessibleRole.h"
#include "RunMeasurement.h"
#include "WindowSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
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

constexpr std::string_view ButtonReadyText = "START";
constexpr std::string_view LabelReadyText = "いただきます";

// Label1's last two columns lie outside the window and its last row under Command1; its text
// keeps to the part that is seen. In pixels, so it scales with the display.
constexpr QMargins Label1Hidden { 0, 0, Label1Box.right() + 1 - ClientArea.width(),
    Label1Box.bottom() + 1 - Command1Box.top() };

// "ＭＳ ゴシック" is rarely there outside Windows; IPAGothic has the same metrics. Whichever face
// is found, the label's text is fitted to it.
const QStringList LabelFamilies { QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
    QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"), QStringLiteral("IPAexGothic"),
    QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic"), QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("monospace") };

// Once per refresh of the screen; 60 Hz where the screen does not say.
std::chrono::steady_clock::duration PaintInterval(const QScreen* screen)
{
    const qreal rate = screen ? screen->refreshRate() : 0;
    const double hertz = rate >= 1 && rate <= 1000 ? rate : 60;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1 / hertz));
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}

QStringList Label1Texts(const QFont& font)
{
    // Digits may differ in width: the others are written with the widest.
    const QFontMetrics metrics(font);
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    const QString four(4, widest);
    QStringList texts { FromUtf8(LabelReadyText) };
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const QChar d(digit);
        texts << d + four << four + d << d + four + FromUtf8(ResultSuffix);
    }
    return texts;
}

Form1::Form1(TimeSource clock, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , Image1(new PictureView(this))
    , Label1(new CountLabel(this))
    , Command1(new CommandButton(this))
    , Image2(LoadFrames(devicePixelRatioF()))
    , Image2Changes(ChangedAreas(Image2))
    , clock(std::move(clock))
{
    InstallAccessibleRole<Form1, QAccessible::Window>();
    setWindowTitle(QStringLiteral("みょるぱベンチ"));
    setWindowIcon(LoadIcon());
    setFixedSize(ClientArea);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Image1Box);
    Image1->SetPicture(Image2[0]);
    Image1->setAccessibleName(QStringLiteral("食事中の女の子"));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Label1Box);
    Label1->setContentsMargins(Label1Hidden);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 12 point where the face allows; chosen once, for the whole life of the window.
    QFont font;
    font.setFamilies(LabelFamilies);
    font.setBold(true);
    Label1->SetFit(FitText(font, { 12, 11, 10 }, Label1Texts(font), Label1->contentsRect().size(),
        Label1->alignment(), devicePixelRatioF()));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(palette);

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Command1Box);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);

    new FixedPlacement(*this);

    InitialiseForm1();
}

void Form1::InitialiseForm1()
{
    state.Count = 0;
    state.PaceFactor = 5;
    SetButtonText(ButtonReadyText);
    SetCountText(LabelReadyText);
}

void Form1::Command1Click()
{
    // A click queued during a run reaches us inside it; the run in progress keeps the one
    // RunState to itself.
    if (running)
        return;
    running = true;
    paintInterval = PaintInterval(screen());
    nextPaint = {};
    const RunEnd end = RunMeasurement(state, *this, clock);
    running = false;
    if (end == RunEnd::ViewGone) {
        QCoreApplication::quit();
        return;
    }
    // The last frame and the result, whenever the last refresh was.
    Present();
}

void Form1::SetButtonText(std::string_view text) { Command1->setText(FromUtf8(text)); }

void Form1::ShowFrame(int frame)
{
    Q_ASSERT(frame >= 0 && frame < FrameCount);
    if (running) {
        // When a refresh has passed since the last paint, the screen gets what was shown at
        // that moment: the frame since the last cue, not the one this cue brings. Frames are
        // then seen for as long as each is shown; the new one would favour those that follow a
        // long frame, and the rest pose would hardly be seen at all.
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextPaint) {
            Present();
            // Refreshes keep their own beat rather than starting again from this cue: when a
            // cycle takes about as long as a refresh, restarting from each paint would find the
            // same cue every time, and the picture would stand still.
            nextPaint += paintInterval;
            if (nextPaint <= now)
                nextPaint = now + paintInterval;
        }
    }
    wantedFrame = frame;
    if (!running)
        Present();
}

bool Form1::ProcessPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !closedDuringRun;
}

void Form1::SetCountText(std::string_view text)
{
    // A plain loop: for these few characters it is cheaper than a call to memcmp.
    if (text.size() == countLength) {
        std::size_t i = countLength;
        while (i > 0 && text[i - 1] == countText[i - 1])
            --i;
        if (i == 0)
            return;
    }
    countLength = std::min(text.size(), countText.size());
    std::copy_n(text.begin(), countLength, countText.begin());
    countChanged = true;
    if (!running)
        Present();
}

void Form1::Present()
{
    Image1->SetPicture(Image2[std::size_t(wantedFrame)],
        Image2Changes[std::size_t(shownFrame)][std::size_t(wantedFrame)]);
    shownFrame = wantedFrame;
    if (countChanged) {
        Label1->setText(FromUtf8({ countText.data(), countLength }));
        countChanged = false;
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (running)
        closedDuringRun = true;
    event->accept();
}
