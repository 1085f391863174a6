/*
 * Builds the archive print dialog and keeps its controls in step with one setup object. A tick, a
 * choice or a width button changes the setup first, then showSetup copies the state back into the
 * controls, with signals blocked where writing a control would report a change again. Holding a
 * width button runs a timer that steps the width until release. Command1_Click lends the setup and
 * the records to the print run, which goes on after the click has returned. The handlers use the
 * setup unchecked, so it must exist before a connected signal fires.
 */
#include "archivetools/frmPrint.h"

#include "archive/archiveview.h"
#include "core/placecontrol.h"
#include "core/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace sonavi {

namespace {

QLabel* printDialogLabel(QWidget* parent, const QString& name, const QString& text, double left, double top, double width,
                   double height = 255)
{
    auto* label = placeControl<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    return label;
}

// The part of a column width that its box shows whole: decimals beyond the box's room are left off, as a
// point locale gives fifteen digits. The printout reads the width itself, not the box.
QString widthShownIn(const QLabel* box, const QString& text)
{
    const QFontMetrics metrics(box->font());
    // A QLabel's indent is negative while unset, hence the floor of 0; otherwise the room would
    // come out too large.
    const int room = box->contentsRect().width() - std::max(0, box->indent());
    const qsizetype point = text.indexOf(QLocale().decimalPoint());
    QString shown = text;
    // A whole number is returned as it is, even if too wide: cutting a digit would show a
    // different value.
    if (point < 0)
        return shown;
    // Drops one decimal at a time and stops at the decimal point, so the digits before it survive.
    // With room for five characters, "2,345678" becomes "2,345".
    while (shown.size() > point + 1 && metrics.horizontalAdvance(shown) > room)
        shown.chop(1);
    // If no decimal fitted, the text now ends in the bare point: "12," becomes "12".
    if (shown.size() == point + 1)
        shown.chop(1);
    return shown;
}

} // namespace

// The order matters: the font is set before the controls are built, and the setup comes last
// because it needs the device, which in turn needs the target's printer. showSetup can run only
// after that.
frmPrint::frmPrint(ArchiveView& data1, QWidget* mainWindow, const QString& noteFolder)
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
    , data1_(data1)
    , mainWindow_(mainWindow)
    , target_(std::make_shared<PrintTarget>(noteFolder, ArchivePrintDpi))
{
    setObjectName(QStringLiteral("frmPrint"));
    // The dialog has no parent, so closing is what deletes it; a caller must not use a plain
    // pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Musikarchiv Drucken"));
    // A narrow sans font of the dialog font's size, so that the captions fit their design places.
    QFont dialogFont(QStringLiteral("Liberation Sans"));
    dialogFont.setPointSizeF(8.25);
    setFont(dialogFont);
    // Locks the main window until closeEvent enables it again.
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    buildControls();
    setFixedSize(twipsToPixels(9750), twipsToPixels(7500));
    // rect() is the dialog's own area, so its size must be fixed before its centre is subtracted
    // from the screen's.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    device_ = std::make_unique<PrinterDevice>(target_->printer(), target_->name());
    // If the archive gives no record count, the setup starts from 0 titles.
    setup_ = std::make_unique<ArchivePrintSetup>(data1_.recordCount().value_or(0), *device_);
    showSetup();
}

frmPrint::~frmPrint() = default;

void frmPrint::buildControls()
{
    printDialogLabel(this, QStringLiteral("Label1"), QStringLiteral("Drucker:"), 120, 120, 1000);
    lblDrucker = printDialogLabel(this, QStringLiteral("lblDrucker"), {}, 1200, 120, 5295);
    lblAbmessungen = printDialogLabel(this, QStringLiteral("lblAbmessungen"), {}, 120, 360, 6360);
    printDialogLabel(this, QStringLiteral("Label2"), QStringLiteral("Seitenanzahl:"), 120, 720, 1050);
    lblSeitenanzahl = printDialogLabel(this, QStringLiteral("lblSeitenanzahl"), {}, 1200, 720, 800);
    printDialogLabel(this, QStringLiteral("Label3"), QStringLiteral("Titelanzahl:"), 2040, 720, 950);
    lblTitelAnzahl = printDialogLabel(this, QStringLiteral("lblTitelAnzahl"), {}, 3000, 720, 1200);
    QFont bold = font();
    bold.setBold(true);
    lblSeitenanzahl->setFont(bold);
    lblTitelAnzahl->setFont(bold);

    auto* frame = placeControl<QGroupBox>(this, QStringLiteral("Frame1"), 6600, 0, 3015, 735);
    chkQuerformat = placeControl<QCheckBox>(frame, QStringLiteral("chkQuerformat"), 120, 280, 1150, 255);
    chkQuerformat->setText(QStringLiteral("Querformat"));
    Shape1 = placeControl<QFrame>(frame, QStringLiteral("Shape1"), 1320, 220, 255, 375);
    Shape1->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
    chkRand = placeControl<QCheckBox>(frame, QStringLiteral("chkRand"), 1800, 280, 1150, 255);
    chkRand->setText(QStringLiteral("Rand Links"));
    connect(chkQuerformat, &QCheckBox::toggled, this, [this](bool on) {
        setup_->setLandscape(on);
        showSetup();
    });
    connect(chkRand, &QCheckBox::toggled, this, [this](bool on) {
        setup_->setMargin(on);
        showSetup();
    });

    Picture1 = placeControl<QWidget>(this, QStringLiteral("Picture1"), 240, 1920, 9255, 4335);
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Base);
    // The lines start at the left edge; showSetup moves them to the setup's borders. They are
    // children of Picture1, so those positions count from the preview's edge, not the dialog's.
    for (int i = 0; i <= ArchivePrintSetup::Columns; ++i) {
        Line1[i] = placeControl<QFrame>(Picture1, indexed("Line1", i), 0, 0, 15, 4320);
        Line1[i]->setStyleSheet(i == 0 ? QStringLiteral("background: rgb(128,128,255);")
                                       : QStringLiteral("background: rgb(0,192,0);"));
    }
    for (int i = 1; i <= ArchivePrintSetup::Columns; ++i) {
        // Columns repeat every 1560 twips. For column 1 the box spans 240 to 1740, "<" 240 to 495,
        // the width 505 to 1435 and ">" 1440 to 1695; column 2 starts at 1800.
        const double left = 240 + 1560 * (i - 1);
        cboSpalte[i] = placeControl<QComboBox>(this, indexed("cboSpalte", i), left, 1080, 1500, 315);
        // The items go in before the signal is connected: filling an empty box selects its first
        // entry, and the handler would then reach for a setup that does not exist yet.
        cboSpalte[i]->addItems(ArchivePrintSetup::items(i));
        connect(cboSpalte[i], &QComboBox::currentTextChanged, this, [this, i](const QString& item) {
            setup_->choose(i, item);
            showSetup();
        });
        cmdLinks[i] = placeControl<QPushButton>(this, indexed("cmdLinks", i), left, 1440, 255, 255);
        cmdLinks[i]->setText(QStringLiteral("<"));
        lblEBreite[i] = printDialogLabel(this, indexed("lblEBreite", i), {}, 505 + 1560 * (i - 1), 1440, 930);
        lblEBreite[i]->setFrameShape(QFrame::Box);
        lblEBreite[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblEBreite[i]->setIndent(1);
        cmdRechts[i] = placeControl<QPushButton>(this, indexed("cmdRechts", i), 1440 + 1560 * (i - 1), 1440, 255, 255);
        cmdRechts[i]->setText(QStringLiteral(">"));
        lblspalte[i] = placeControl<QLabel>(Picture1, indexed("lblspalte", i), 0, 0, 1400, 255);
        if (i == ArchivePrintSetup::Columns) {
            // The right edge of the last column is the preview's: it has no buttons.
            for (QPushButton* b : {cmdLinks[i], cmdRechts[i]}) {
                b->hide();
                // showSetup leaves the last column's buttons out, so they keep this state; the
                // objects still exist, and their array entries are not null.
                b->setEnabled(false);
            }
            continue;
        }
        // Pressed and released are used instead of clicked because the width changes for as long
        // as the button is held.
        connect(cmdLinks[i], &QPushButton::pressed, this, [this, i] { cmdLinks_MouseDown(i); });
        connect(cmdRechts[i], &QPushButton::pressed, this, [this, i] { cmdRechts_MouseDown(i); });
        connect(cmdLinks[i], &QPushButton::released, this, [this] { Timer1->stop(); });
        connect(cmdRechts[i], &QPushButton::released, this, [this] { Timer2->stop(); });
    }

    Command1 = placeControl<QPushButton>(this, QStringLiteral("Command1"), 240, 6480, 1455, 375);
    Command1->setText(QStringLiteral("Drucken"));
    connect(Command1, &QPushButton::clicked, this, &frmPrint::Command1_Click);
    lblStatus = printDialogLabel(this, QStringLiteral("lblStatus"), {}, 1800, 6580, 7695);
    lblStatus->setFrameShape(QFrame::Box);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer repeats every 20 ms, at most about 50 steps a second, until the release stops it.
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, &frmPrint::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(20);
    connect(Timer2, &QTimer::timeout, this, &frmPrint::Timer2_Timer);
}

void frmPrint::showSetup()
{
    const ArchivePrintSetup& s = *setup_;
    lblDrucker->setText(s.printerName());
    lblAbmessungen->setText(s.dimensions());
    lblSeitenanzahl->setText(QString::number(s.pages()));
    lblTitelAnzahl->setText(QString::number(s.titles()));
    lblStatus->setText(s.status());
    {
        // Without the blockers, setChecked would emit toggled, and the handler would write to the
        // setup and enter showSetup again in the middle of this refresh.
        const QSignalBlocker landscape(chkQuerformat);
        const QSignalBlocker margin(chkRand);
        chkQuerformat->setChecked(s.landscapeTicked());
        chkRand->setChecked(s.marginTicked());
    }
    const QRect page = s.pagePicture();
    placeTwips(Shape1, page.left(), page.top(), page.width(), page.height());
    setTwips(Line1[0], TwipEdge::Left, s.border(0));
    for (int i = 1; i <= ArchivePrintSetup::Columns; ++i) {
        {
            // Blocked for the same reason: a changed text would call choose and start a nested
            // refresh.
            const QSignalBlocker block(cboSpalte[i]);
            cboSpalte[i]->setCurrentText(s.choice(i));
        }
        if (i < ArchivePrintSetup::Columns) {
            cmdLinks[i]->setEnabled(s.buttonsEnabled(i));
            cmdRechts[i]->setEnabled(s.buttonsEnabled(i));
        }
        // The box may show fewer decimals than the setup holds; the tooltip carries the full text.
        lblEBreite[i]->setText(widthShownIn(lblEBreite[i], s.widthText(i)));
        lblEBreite[i]->setToolTip(s.widthText(i));
        lblEBreite[i]->setEnabled(s.widthEnabled(i));
        setTwips(Line1[i], TwipEdge::Left, s.border(i));
        Line1[i]->setVisible(s.borderShown(i));
        lblspalte[i]->setText(s.nameText(i));
        // The label is resized to its new text first, so a longer field name is not cut off at the
        // old width.
        lblspalte[i]->adjustSize();
        setTwips(lblspalte[i], TwipEdge::Left, s.nameLeft(i));
        lblspalte[i]->setVisible(s.nameShown(i));
    }
}

void frmPrint::cmdLinks_MouseDown(int c)
{
    // The timer's step names no column, so press must tell the setup which one is meant before the
    // first tick.
    setup_->press(c);
    Timer1->start();
    showSetup();
}

void frmPrint::cmdRechts_MouseDown(int c)
{
    // Same order as for the left button, but Timer2 drives the widening.
    setup_->press(c);
    Timer2->start();
    showSetup();
}

void frmPrint::Timer1_Timer()
{
    setup_->narrowStep();
    showSetup();
}

void frmPrint::Timer2_Timer()
{
    setup_->widenStep();
    showSetup();
}

void frmPrint::Command1_Click()
{
    // Stores the text in the setup as well as the label; otherwise the next showSetup would
    // replace it with the older status.
    const auto status = [this](const QString& text) {
        setup_->setStatus(text);
        lblStatus->setText(text);
    };
    // Without an output, the click ends here with the failure status, and the dialog has not been
    // disabled.
    if (!target_->chooseOutput(this, QStringLiteral("Kein Drucker gefunden - Musikarchiv als PDF-Datei speichern"))) {
        status(ArchivePrintFailure);
        return;
    }
    const QFontMetricsF metrics(font());
    ArchivePrintRequest request;
    // The request holds plain pointers to the setup and the records, so both must live until the
    // run has ended.
    request.setup = setup_.get();
    request.records = &data1_;
    // The metrics are copied into the function because it is called after this method's locals are
    // gone. Pixel widths are turned into twips, the unit the layout uses.
    request.measureTwips = [metrics](const QString& text) { return metrics.horizontalAdvance(text) * kTwipsPerPixel; };
    request.notice = printNotice();
    request.status = status;
    request.ended = [this] { setEnabled(true); };
    target_->printer().setDocName(QStringLiteral("Sonavi Musikarchiv"));
    // Disabled before the run starts: if the run ended before the call returned, disabling
    // afterwards would undo the callback's setEnabled(true) and leave the dialog locked.
    setEnabled(false);
    ArchivDrucken(target_, request, this);
}

void frmPrint::closeEvent(QCloseEvent* event)
{
    // Enabled while the dialog is still open, so the main window can take the focus when it
    // closes. The guarded pointer is null if the main window has already gone.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace sonavi
