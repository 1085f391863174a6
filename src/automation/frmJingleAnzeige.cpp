/*
 * Builds a frameless display that stays on top and reports a scheduled stream while the main
 * window is locked. showPath opens it: it sets the path, starts the timer and disables the main
 * window, and closeEvent undoes the last two. In between, Timer1 polls the stream, which is held
 * by reference and so must outlive the display. The stop button only emits stopClicked; ending the
 * stream and closing the display are up to the receiver of that signal.
 */
#include "automation/frmJingleAnzeige.h"

#include "automation/terminplaystream.h"
#include "core/placecontrol.h"
#include "core/twips.h"
#include "core/windowplace.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace sonavi {

namespace {

// In twips, like the places below: the labels are 8205 wide, which leaves a margin of 240 on both
// sides of 8685.
constexpr int kDisplayWidth = 8685;
constexpr int kDisplayHeight = 4740;

QLabel* displayLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                     const QString& style)
{
    auto* label = placeControl<QLabel>(parent, name, place);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

} // namespace

frmJingleAnzeige::frmJingleAnzeige(QWidget* mainWindow, TerminPlayStream& stream)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , mainWindow_(mainWindow)
    , stream_(stream)
{
    setObjectName(QStringLiteral("frmJingleAnzeige"));
    setWindowTitle(QStringLiteral("Termin - Play"));
    setFixedSize(twipRect(0, 0, kDisplayWidth, kDisplayHeight).size());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmJingleAnzeige { background: white; }"));

    // rect() is the final size only because setFixedSize has already run.
    auto* frame = placeControl<QFrame>(this, QStringLiteral("Frame1"), rect());
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: white; border: 1px solid rgb(160,160,160); }"));

    Label2[0] = displayLabel(frame, QStringLiteral("Label2(0)"), QStringLiteral("Termin - Play"),
                             twipRect(240, 240, 8205, 900),
                             QStringLiteral("color: rgb(0,128,0); background: rgb(192,255,192); border: 1px solid black;"
                                            " font: bold 36pt \"Liberation Sans\"; text-decoration: underline;"));
    Label2[1] = displayLabel(frame, QStringLiteral("Label2(1)"), QStringLiteral("Wiedergabe"),
                             twipRect(240, 1260, 8205, 420),
                             QStringLiteral("color: black; font: bold 14.25pt \"Liberation Sans\";"));
    Label1 = displayLabel(frame, QStringLiteral("Label1"), QString(), twipRect(240, 1740, 8205, 900),
                          QStringLiteral("color: black;"));
    Label1->setWordWrap(true);
    ProgressBar1 = placeControl<QProgressBar>(frame, QStringLiteral("ProgressBar1"), twipRect(240, 2760, 8205, 300));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Command1 = placeControl<QPushButton>(frame, QStringLiteral("Command1"), twipRect(2760, 3240, 3165, 495));
    Command1->setText(QStringLiteral("     Termin-Play stoppen"));
    Command1->setToolTip(QStringLiteral("Stoppen"));
    auto* line = placeControl<QFrame>(frame, QStringLiteral("Line1"), twipRect(120, 4080, 8445, 15));
    line->setStyleSheet(QStringLiteral("background: rgb(192,192,192);"));
    Label4 = placeControl<QLabel>(frame, QStringLiteral("Label4"), twipRect(240, 4200, 4500, 300));
    Label4->setText(QStringLiteral("Sonavi Termin - Play (Jingle)"));
    Label4->setStyleSheet(QStringLiteral("color: gray;"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmJingleAnzeige::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &frmJingleAnzeige::stopClicked);
}

// On an open display only the text changes; bar, timer and position carry on. Otherwise it is
// centred on the main window's frame: with that at x 100 and 1000 wide, a display 600 wide goes to
// 100 + (1000 - 600) / 2 = 300.
void frmJingleAnzeige::showPath(const QString& path)
{
    Label1->setText(path);
    if (isVisible())
        return;
    if (mainWindow_) {
        const QRect main = mainWindow_->frameGeometry();
        moveFrame(*this, QPoint(main.x() + (main.width() - width()) / 2, main.y() + (main.height() - height()) / 2));
    }
    ProgressBar1->setValue(0);
    Timer1->start();
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    show();
    raise();
}

void frmJingleAnzeige::Timer1_Timer()
{
    // Rounded down, so 99.9 still shows 99 and the bar is full only when the stream reports 100.
    ProgressBar1->setValue(static_cast<int>(std::floor(stream_.progress())));
}

void frmJingleAnzeige::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    // Without this the main window would stay locked after the display is gone. The pointer is
    // null once the main window has been destroyed.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    event->accept();
}

} // namespace sonavi
