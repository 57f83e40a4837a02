#include "Form1.h"

#include "RunMeasurement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Layout is given in twips, 15 to a pixel at 96 dots per inch; Qt scales pixels for other
// displays.
constexpr int Px(int twips) { return twips / 15; }

constexpr QSize ClientArea { Px(1785), Px(2145) };
constexpr QRect Command1Box { Px(0), Px(1800), Px(1815), Px(375) };
constexpr QRect Label1Box { Px(0), Px(1560), Px(1815), Px(255) };
constexpr QRect Image1Box { Px(0), Px(0), Px(1800), Px(1800) };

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

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The texts the label shows, as far as their ink goes: the ready text, and for every digit the
// count of five and the result below 20000 written with it, so that the widest and every last
// digit are there (a machine of today scores some thousands).
QStringList Label1Texts()
{
    QStringList texts { FromUtf8(LabelReadyText) };
    for (char digit = '0'; digit <= '9'; ++digit) {
        texts << QString(5, QLatin1Char(digit))
              << QLatin1Char('1') + QString(4, QLatin1Char(digit)) + FromUtf8(ResultSuffix);
    }
    return texts;
}

}

Form1::Form1(TimeSource clock, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , Image1(new PictureView(this))
    , Label1(new CountLabel(this))
    , Command1(new CommandButton(this))
    , Image2(LoadFrames())
    , Image2Changes(ChangedAreas(Image2))
    , clock(std::move(clock))
{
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
    Label1->SetFit(FitText(font, { 12, 11, 10 }, Label1Texts(), Label1->contentsRect().size(),
        Label1->alignment(), devicePixelRatioF()));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(palette);

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Command1Box);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);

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
    const RunEnd end = RunMeasurement(state, *this, clock);
    running = false;
    if (end == RunEnd::ViewGone)
        QCoreApplication::quit();
}

void Form1::SetButtonText(std::string_view text) { Command1->setText(FromUtf8(text)); }

void Form1::ShowFrame(int frame)
{
    Image1->SetPicture(
        Image2[std::size_t(frame)], Image2Changes[std::size_t(shownFrame)][std::size_t(frame)]);
    shownFrame = frame;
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
    Label1->setText(FromUtf8(text));
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (running)
        closedDuringRun = true;
    event->accept();
}

void Form1::CentreOnScreen()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}
