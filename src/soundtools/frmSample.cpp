/*
 * Shows the sampler's pads as a small borderless window and turns mouse presses and releases on
 * them into signals. The shared SamplePads holds the pad table and the reduction: the window reads
 * both when it is built, passes slider moves on, and redraws the pads whenever they are saved.
 * Pads are watched through the event filter, while the E and X buttons use ordinary clicks.
 * Closing the window ends the sound and stores the reduction; hiding it for the editor does
 * neither.
 */
#include "soundtools/frmSample.h"

#include "core/plaintext.h"
#include "soundtools/samplepads.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

namespace sonavi {

namespace frmsample {
QString percentText(int value) { return QString::number(value) + QStringLiteral(" % "); }

QPushButton* padButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(26, 18);
    // Without focus, a pad does not react to the space bar after it has been clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace frmsample

frmSample::frmSample(SamplePads& pads, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), pads_(pads)
{
    setObjectName(QStringLiteral("frmSample"));
    setAttribute(Qt::WA_DeleteOnClose);
    pads_.repeatWhileLoaded(this);
    setWindowTitle(QStringLiteral("Sonavi Sampler"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#frmSample { background: #ffffe1; }"));
    // It lies over the cover picture: small enough to fit there.
    QFont small = font();
    small.setPointSizeF(7);
    setFont(small);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setToolTip(QStringLiteral("Sampler"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->installEventFilter(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    grid->setContentsMargins(2, 2, 2, 2);
    // Three rows: 1 2 3 4 / 5 E X 6 / 7 8 9 10.
    const int places[11][2] {{}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}};
    // Pads count from 1, so entry 0 of places stays empty. Pad 6, for example, goes to row 1,
    // column 3, because E and X take columns 1 and 2 of that row. The table ends at 10, so a
    // larger kPadCount needs more entries.
    for (int n = 1; n <= kPadCount; ++n) {
        QPushButton* pad = frmsample::padButton(Frame1, QStringLiteral("cmdSample(%1)").arg(n), QString::number(n));
        cmdSample[size_t(n)] = pad;
        grid->addWidget(pad, places[n][0], places[n][1]);
        // The filter reports press and release separately, which the button's clicked signal,
        // coming only after the release, could not do.
        pad->installEventFilter(this);
    }
    Command2 = frmsample::padButton(Frame1, QStringLiteral("Command2"), QStringLiteral("E"));
    Command2->setToolTip(QStringLiteral("Einstellungen"));
    Command2->setStyleSheet(QStringLiteral("background: #d03030; color: white; font-weight: bold;"));
    Command1 = frmsample::padButton(Frame1, QStringLiteral("Command1"), QStringLiteral("X"));
    Command1->setToolTip(QStringLiteral("Sample schliessen"));
    Command1->setStyleSheet(QStringLiteral("background: #30a030; color: white; font-weight: bold;"));
    grid->addWidget(Command2, 1, 1);
    grid->addWidget(Command1, 1, 2);

    ProgressBar1 = new QProgressBar(Frame1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(4);
    grid->addWidget(ProgressBar1, 3, 0, 1, 4);

    auto* group = new QGroupBox(QStringLiteral("Pegelabsenkung"), Frame1);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    Slider1 = new QSlider(Qt::Horizontal, group);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(0, 100);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setToolTip(QStringLiteral("Lautstärkeabsenkung"));
    Slider1->setFixedHeight(14);
    Label1 = new QLabel(group);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Keeps the slider's width steady while the text changes between one and three digits.
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("100 % ")));
    row->addWidget(Slider1);
    row->addWidget(Label1);
    grid->addWidget(group, 4, 0, 1, 4);
    Frame1->setLayout(grid);
    // The frame must have its final size here, because the window has no layout and is sized from
    // it below: 2 pixels on each side, and the title label underneath.
    Frame1->adjustSize();
    Frame1->move(2, 2);

    Label3 = new QLabel(QStringLiteral("Sonavi Sampler"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setToolTip(QStringLiteral("Sampler"));
    Label3->setAlignment(Qt::AlignCenter);
    resize(Frame1->width() + 4, Frame1->height() + Label3->sizeHint().height() + 6);

    // Set before the connection is made, so that the stored reduction is not written back to the
    // pads. The label therefore needs its first text by hand.
    Slider1->setValue(pads_.reduction());
    Label1->setText(frmsample::percentText(Slider1->value()));
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) {
        Label1->setText(frmsample::percentText(value));
        pads_.setReduction(value);
    });
    connect(&pads_, &SamplePads::progressChanged, ProgressBar1, &QProgressBar::setValue);
    connect(&pads_, &SamplePads::padsSaved, this, &frmSample::refreshPads);
    // Hiding is not closing: closeEvent does not run, so the window lives on with its sound while
    // the editor is asked for.
    connect(Command2, &QPushButton::clicked, this, [this] {
        hide();
        emit editorRequested();
    });
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    refreshPads();
    alignLabel3();
    ProgressBar1->setValue(0);
}

frmSample::~frmSample() = default;

// Runs at the start and after each save of the pads. A pad without a path is disabled, which also
// keeps eventFilter from reporting it.
void frmSample::refreshPads()
{
    const PadTable& table = pads_.table();
    for (int n = 1; n <= kPadCount; ++n) {
        const PadRow row = table.row(n);
        cmdSample[size_t(n)]->setEnabled(!row.path.isEmpty());
        cmdSample[size_t(n)]->setToolTip(row.path.isEmpty() ? QStringLiteral("Kein Sample zugewiesen")
                                                              : plainToolTip(row.title));
    }
}

// Every close unloads the window (it deletes itself): the reduction is stored and the sound ends.
void frmSample::closeEvent(QCloseEvent* event)
{
    pads_.freeStream();
    // Slider moves only change the reduction in pads_; this window stores it nowhere but here.
    pads_.storeReduction();
    QWidget::closeEvent(event);
}

// Label3 belongs to no layout, so it has to be placed again after each change of size.
void frmSample::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignLabel3();
}

void frmSample::alignLabel3()
{
    // QRect's bottom is the last row inside the frame, so 1 is added: a frame at y 2 with height
    // 100 has its bottom at 101, and the label starts at 102.
    Label3->setGeometry(Frame1->x(), Frame1->geometry().bottom() + 1, Frame1->width(), Label3->sizeHint().height());
}

// The borderless window is dragged by its background and its frame.
void frmSample::mousePressEvent(QMouseEvent* event)
{
    // windowHandle is null until the window has a native window, hence the check before the system
    // takes over the move.
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

bool frmSample::eventFilter(QObject* watched, QEvent* event)
{
    const bool down = event->type() == QEvent::MouseButtonPress;
    const bool up = event->type() == QEvent::MouseButtonRelease;
    // The cast is valid only because down is tested before it. Returning false lets the frame
    // receive the press as well.
    if (watched == Frame1 && down && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (windowHandle())
            windowHandle()->startSystemMove();
        return false;
    }
    if (down || up) {
        for (int n = 1; n <= kPadCount; ++n) {
            // A disabled pad reports nothing. Qt sends the release to the button that was pressed
            // even if the mouse has left it, so padReleased names the same pad as padPressed.
            if (watched == cmdSample[size_t(n)] && cmdSample[size_t(n)]->isEnabled()) {
                if (down)
                    emit padPressed(n);
                else
                    emit padReleased(n);
            }
        }
    }
    // The event still goes on to the button, which draws itself pressed and released as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace sonavi
