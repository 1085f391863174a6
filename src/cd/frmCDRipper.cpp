/*
 * Lets the user pick a CD drive, lists the audio tracks of its disc, plays them, edits or looks up
 * their names and rips them. Listing the drives and reading a disc run beside the window and come
 * back through showDrives and showDisc. The rows in tracks are the shared state: playback, ripper
 * and the name boxes work from them, and an empty list makes the 50 ms timer ask for the disc
 * again. The ripper reports through signals, and a completed row leads back into button 7 for the
 * next. disc_ ties stored and looked-up names to the disc that was read.
 */
#include "cd/frmCDRipper.h"

#include "cd/CdBase.h"
#include "cd/CdState.h"
#include "cd/cdarchiv.h"
#include "cd/frmCDDB.h"
#include "cd/ripperrules.h"
#include "core/besidework.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "core/waitcursor.h"
#include "platform/cddb/cddbdiscid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace sonavi {

// A channel's level as a green bar from the bottom; 100 fills it.
class RipperLevelMeter : public QWidget {
public:
    using QWidget::QWidget;
    void setLevel(int level)
    {
        // The position timer sets the levels 20 times a second; an unchanged level must not cost a
        // repaint.
        if (level == level_)
            return;
        level_ = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // At zero or below only the black ground remains, so no negative height reaches the bar.
        if (level_ <= 0)
            return;
        // Levels above 100 are cut to a full bar. With a height of 134, level 50 gives 67 pixels,
        // drawn from y = 67 down to the bottom edge.
        const int h = height() * std::min(level_, 100) / 100;
        p.fillRect(0, height() - h, width(), h, QColor(0, 255, 0));
    }

private:
    int level_ = 0;
};

namespace {

// The order is fixed: entry i labels chkRWFlags[i], and the code below sets 13 ("Drive is locked")
// and 14 ("Drive is open") by number. buildDriveInfoFrame reads exactly 15 entries.
const char* const kRipperDriveFlags[] = {
    "Reads CD-R", "Reads CD-RW", "Reads DVD-ROM", "Reads DVD-R", "Reads DVD-RAM", "Reads Mode 2 Form 1",
    "Reads Mode 2 Form 2", "Reads multi-session", "Reads CD audio", "Accurate stream", "Can eject tray",
    "Can close tray", "Can lock", "Drive is locked", "Drive is open"};

QGroupBox* ripperFrame(QWidget* parent, const QString& name, const QString& caption, double left, double top, double width,
                 double height)
{
    auto* box = placeControl<QGroupBox>(parent, name, left, top, width, height);
    box->setTitle(caption);
    return box;
}

QLabel* ripperCaption(QWidget* parent, const QString& text, double left, double top, double width, double height = 255)
{
    // Created without an object name; callers that need one, as for Label7, Label9 and Label10,
    // set it on the returned label.
    auto* label = placeControl<QLabel>(parent, QString(), left, top, width, height);
    label->setText(text);
    return label;
}

QPushButton* ripperButton(QWidget* parent, const QString& name, const QString& text, const QString& tip, double left,
                    double top, double width, double height = 345)
{
    auto* b = placeControl<QPushButton>(parent, name, left, top, width, height);
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

// A figure of the drive panel with its thousands grouping and unit; nothing where the drive tells none (an image).
QString ripperFigure(int value, const QString& unit)
{
    return value > 0 ? QLocale(QLocale::German).toString(value) + unit : QString();
}

} // namespace

// 7056 gives "7.056 Kbps", with the German thousands point; 0 gives an empty text.
QString ripperDriveSpeedText(int kbPerSecond) { return ripperFigure(kbPerSecond, QStringLiteral(" Kbps")); }

frmCDRipper::frmCDRipper(CdState& state, const Config& settings, QString& RipFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      settings_(settings),
      RipFolder_(RipFolder)
{
    // The style sheet below selects the window by this name. Message boxes are QDialogs too and
    // inherit their parent's sheet, so a bare QDialog rule would colour them as well.
    setObjectName(QStringLiteral("frmCDRipper"));
    setWindowTitle(QStringLiteral("Sonavi CD-Ripper"));
    setFixedSize(twipRect(0, 0, 7785, 8520).size());
    setStyleSheet(QStringLiteral(
        "QDialog#frmCDRipper { background: rgb(106, 130, 219); }"
        "QGroupBox { color: white; font-weight: bold; border: 1px solid rgb(40, 50, 120); border-radius: 4px;"
        " margin-top: 8px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(80, 100, 190),"
        " stop:1 rgb(40, 55, 130)); }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; background: rgb(106, 130, 219);"
        " border-radius: 3px; }"
        // Only the window's own frames: message boxes over the window keep their usual look.
        "QGroupBox QLabel, QGroupBox QCheckBox { color: white; }"
        "QComboBox#cmbCDDrives, QLineEdit#Text1 { background: black; color: cyan; }"
        "QGroupBox QLineEdit { background: black; color: rgb(0, 255, 0); }"
        "QLabel#lblStatus, QLabel#lblTrackPosition { background: black; color: rgb(0, 255, 0); }"));

    // Both objects must exist before connectControls, which wires their signals. As children of
    // the window they are deleted with it.
    ripper = new CdRipper(tracks, settings_, this);
    playback = new RipperPlayback(this);

    buildDriveFrame();
    buildEditorFrame();
    buildTrackFrame();
    buildStatusFrame();
    buildRipperFrame();
    buildPlayerFrame();
    buildVolumeFrame();
    buildDriveInfoFrame();

    tmrPlaybackPosition = new QTimer(this);
    tmrPlaybackPosition->setObjectName(QStringLiteral("tmrPlaybackPosition"));
    // One timer serves the position display, the level meters, the tray check and the repeated
    // reading of an empty list.
    tmrPlaybackPosition->setInterval(50);

    RipperMenue = new QMenu(QStringLiteral("Ripper Menue"), this);
    RipperMenue->setObjectName(QStringLiteral("RipperMenue"));
    const auto item = [this](const char* name, const QString& text) {
        QAction* a = RipperMenue->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    MarkiertenTitelRippen = item("MarkiertenTitelRippen", QStringLiteral("Markierten Titel für das Rippen auswählen"));
    MarkierungRueckgaengig = item("MarkierungRueckgaengig", QStringLiteral("Markierung rückgängig"));
    RipperMenue->addSeparator();
    AlleTitel = item("AlleTitel", QStringLiteral("Alle Titel für das Rippen auswählen"));
    Rueckgaengig = item("Rueckgaengig", QStringLiteral("Rückgängig"));
    RipperMenue->addSeparator();
    CDRipperBeenden = item("CDRipperBeenden", QStringLiteral("CD-Ripper beenden"));

    // Connected before the start values are set, so that the handlers see them: the volume of -50
    // below gives the title "Lautstärke : 50" and sets playback to 50.
    connectControls();

    // Loading.
    loadDrives();
    SliderVolume->setValue(-50);
    const RipSettings rip = loadRipSettings(settings_.DataFolder, RipFolder_);
    setTextFromStart(Text1, rip.folder);
    Slider1->setValue(rip.bitrateStep);
    // Called by hand because QSlider sends no valueChanged when the stored step equals the value
    // it already has; Label10 would then keep its "128 kbit" whatever the step means.
    Slider1_Change(Slider1->value());
    tmrPlaybackPosition->start();
}

frmCDRipper::~frmCDRipper()
{
    // The timer and the ripper are child objects, which QObject deletes only after this class's
    // own members are gone. They are stopped here, while the track list still exists.
    tmrPlaybackPosition->stop();
    ripper->cancel();
}

void frmCDRipper::buildDriveFrame()
{
    QGroupBox* f = ripperFrame(this, indexed("MyFrame1", 1), QStringLiteral("Auswahl CD-Laufwerk"), 120, 60, 7545, 720);
    cmbCDDrives = placeControl<QComboBox>(f, QStringLiteral("cmbCDDrives"), 120, 300, 7300, 330);
    cmbCDDrives->setToolTip(QStringLiteral("Wählen Sie hier das geeignete CD-Rom Laufwerk aus"));
}

void frmCDRipper::buildEditorFrame()
{
    QGroupBox* f = ripperFrame(this, indexed("MyFrame1", 0), QStringLiteral("Editor"), 120, 840, 7545, 1380);
    const auto box = [f](const char* name, const QString& label, const QString& tip, double top) {
        ripperCaption(f, label, 120, top + 30, 900);
        auto* edit = placeControl<QLineEdit>(f, QLatin1String(name), 1050, top, 3900, 315);
        // The limit also cuts text set by code, so a box can show less than its row holds. The row
        // keeps the full name until the user types in the box.
        edit->setMaxLength(30);
        edit->setToolTip(tip);
        return edit;
    };
    txtCDAlbum = box("txtCDAlbum", QStringLiteral("Album:"), QStringLiteral("Hier den Album-Titel eingeben"), 300);
    txtCDArtist = box("txtCDArtist", QStringLiteral("Interpret:"), QStringLiteral("Hier den Interpreten eingeben"), 660);
    txtCDTitel = box("txtCDTitel", QStringLiteral("Titel:"), QStringLiteral("Hier den Titel eingeben"), 1020);
    Check1 = placeControl<QCheckBox>(f, QStringLiteral("Check1"), 5100, 660, 2300, 315);
    Check1->setText(QStringLiteral("für alle Titel"));
    Check1->setToolTip(QStringLiteral("Ordnet allen Tracks der CD den gleichen Interpreten zu"));
    Command2 = ripperButton(f, QStringLiteral("Command2"), QStringLiteral("Free DB"),
                      QStringLiteral(" Mit FreeDB verbinden und Informationen auslesen"), 5100, 990, 2300, 375);
}

void frmCDRipper::buildTrackFrame()
{
    QGroupBox* f = ripperFrame(this, indexed("MyFrame1", 2), QStringLiteral("Trackliste"), 120, 2280, 7545, 2400);
    ListView1 = placeControl<QTreeView>(f, QStringLiteral("ListView1"), 120, 300, 7300, 1980);
    ListView1->setModel(&tracks);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    // Names are changed in the editor boxes, not in the list. The check boxes still toggle, as the
    // item delegate handles them apart from the edit triggers.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->header()->setStretchLastSection(false);
    // One width per column in the model's order. The loop runs to ColumnCount, so a new column
    // needs an entry here as well.
    const int widths[] = {30, 40, 175, 175, 60};
    for (int c = 0; c < RipperTrackModel::ColumnCount; ++c)
        ListView1->setColumnWidth(c, widths[c]);
}

void frmCDRipper::buildStatusFrame()
{
    QGroupBox* f = ripperFrame(this, indexed("MyFrame1", 3), QStringLiteral("Status"), 120, 4740, 7545, 1080);
    lblStatus = placeControl<QLabel>(f, QStringLiteral("lblStatus"), 120, 300, 7300, 300);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setText(QStringLiteral("CD-Laufwerk inizialisieren ..."));
    ripperCaption(f, QStringLiteral("Titel Position:"), 120, 690, 1200);
    SliderPosition = placeControl<QSlider>(f, QStringLiteral("SliderPosition"), 1350, 660, 3900, 330);
    SliderPosition->setOrientation(Qt::Horizontal);
    // The position scale: the ripper's progress and the playback position are both put into the
    // slider unchanged, so both must use 0 to 10000. A click beside the handle moves it by a tenth
    // of the track.
    SliderPosition->setRange(0, 10000);
    SliderPosition->setPageStep(1000);
    SliderPosition->setSingleStep(100);
    SliderPosition->setTickInterval(500);
    SliderPosition->setTickPosition(QSlider::TicksBelow);
    lblTrackPosition = placeControl<QLabel>(f, QStringLiteral("lblTrackPosition"), 5350, 675, 2070, 300);
    lblTrackPosition->setAlignment(Qt::AlignCenter);
}

void frmCDRipper::buildRipperFrame()
{
    QGroupBox* f = ripperFrame(this, indexed("MyFrame1", 4), QStringLiteral("CD-Ripper"), 120, 5880, 3180, 2520);
    ripperCaption(f, QStringLiteral("Encode-Bitrate:"), 120, 300, 1500)->setObjectName(QStringLiteral("Label9"));
    Label10 = ripperCaption(f, QStringLiteral("128 kbit"), 1700, 300, 1300);
    Label10->setObjectName(QStringLiteral("Label10"));
    Slider1 = placeControl<QSlider>(f, QStringLiteral("Slider1"), 120, 600, 2940, 330);
    Slider1->setOrientation(Qt::Horizontal);
    // The slider holds a step, not a rate; ripBitrate and ripBitrateText translate it.
    Slider1->setRange(1, 9);
    Slider1->setPageStep(1);
    Slider1->setSingleStep(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setToolTip(QStringLiteral("Wähle Sie hier die gewünschte Bitrate für das Encoding aus"));
    QLabel* label7 = ripperCaption(f, QStringLiteral("Ripp-Ordner (hier werden Ihre MP3-Dateien erstellt):"), 120, 990,
                             2940, 450);
    label7->setObjectName(QStringLiteral("Label7"));
    label7->setWordWrap(true);
    Text1 = placeControl<QLineEdit>(f, QStringLiteral("Text1"), 120, 1500, 2430, 315);
    // The folder comes from the stored settings or from the folder dialog, never from typing.
    Text1->setReadOnly(true);
    Command1 = ripperButton(f, QStringLiteral("Command1"), QStringLiteral(" ..."), QStringLiteral(" Ripp-Ordner wechseln"),
                      2610, 1485, 450);
    cmdButton[7] = ripperButton(f, indexed("cmdButton", 7), QStringLiteral("     Rippen"),
                          QStringLiteral(" Mit dem Rippen beginnen"), 120, 1980, 2940, 405);
}

void frmCDRipper::buildPlayerFrame()
{
    QGroupBox* f = ripperFrame(this, indexed("MyFrame1", 5), QStringLiteral("CD-Player"), 3390, 5880, 2220, 2520);
    cmdButton[0] = ripperButton(f, indexed("cmdButton", 0), QStringLiteral(" >"), QStringLiteral(" Wiedergabe"), 120, 330, 630);
    cmdButton[1] = ripperButton(f, indexed("cmdButton", 1), QStringLiteral(" ||"), QStringLiteral(" Pause"), 795, 330, 630);
    cmdButton[2] = ripperButton(f, indexed("cmdButton", 2), QStringLiteral(" Stop"), QStringLiteral(" Stop"), 1470, 330, 630);
    cmdButton[5] = ripperButton(f, indexed("cmdButton", 5), QStringLiteral(" CD-Fach öffnen"),
                          QStringLiteral(" Öffnet die CD-Rom Schublade"), 120, 1050, 1980, 405);
    cmdButton[6] = ripperButton(f, indexed("cmdButton", 6), QStringLiteral(" CD-Fach schließen"),
                          QStringLiteral(" Schließt die CD-Rom Schublade"), 120, 1620, 1980, 405);
}

void frmCDRipper::buildVolumeFrame()
{
    Frame2 = ripperFrame(this, QStringLiteral("Frame2"), QStringLiteral("Lautstärke"), 5700, 5880, 1965, 2520);
    SliderVolume = placeControl<QSlider>(Frame2, QStringLiteral("SliderVolume"), 300, 330, 390, 2070);
    SliderVolume->setOrientation(Qt::Vertical);
    SliderVolume->setRange(-100, 0);
    SliderVolume->setInvertedAppearance(true); // -100 at the top
    for (int i = 0; i < 2; ++i) {
        // Meter 0 is the left channel and meter 1 the right, as setMeters fills them. Their left
        // edges lie at 1050 and 1410 twips.
        picVUMeter[size_t(i)] = placeControl<RipperLevelMeter>(Frame2, indexed("picVUMeter", i), 1050 + i * 360, 360,
                                                               270, 2010);
    }
}

void frmCDRipper::buildDriveInfoFrame()
{
    // Outside the window's visible area: the drive's abilities, kept up to date but not shown.
    QGroupBox* f = ripperFrame(this, QStringLiteral("frameDriveInfo"), QStringLiteral("Drive Info"), 9000, 120, 3600, 6500);
    auto* flags = placeControl<QWidget>(f, QStringLiteral("Picture1"), 60, 240, 3480, 5000);
    // Disabling the parent disables the boxes on it: they only report and take no clicks.
    flags->setEnabled(false);
    for (int i = 0; i < 15; ++i) {
        QCheckBox* c = placeControl<QCheckBox>(flags, indexed("chkRWFlags", i), 60, i * 330, 3300, 300);
        // The third state is for a property the drive cannot have, such as a locked door on a
        // drive that cannot lock.
        c->setTristate(true);
        c->setText(QLatin1String(kRipperDriveFlags[i]));
        chkRWFlags[size_t(i)] = c;
    }
    ripperCaption(f, QStringLiteral("Maximum read speed"), 60, 5400, 1800);
    lblMaxReadSpeed = placeControl<QLabel>(f, QStringLiteral("lblMaxReadSpeed"), 1900, 5400, 1600, 255);
    ripperCaption(f, QStringLiteral("Drive's cache size"), 60, 5800, 1800);
    lblCacheSize = placeControl<QLabel>(f, QStringLiteral("lblCacheSize"), 1900, 5800, 1600, 255);
}

void frmCDRipper::connectControls()
{
    // activated comes only from the user's choice, and also when the same entry is chosen again,
    // which reads the disc anew. Changes made by code do not arrive here.
    connect(cmbCDDrives, &QComboBox::activated, this, [this] { cmbCDDrives_Click(); });
    connect(ListView1, &QTreeView::clicked, this, &frmCDRipper::ListView1_Click);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this] { ListView1_RightClick(); });
    // A click on a check box toggles it before the view sends clicked. The flag tells
    // ListView1_Click that this click was for the box and must not start playback.
    connect(&tracks, &RipperTrackModel::checkToggled, this, [this] { CheckToggled = true; });
    connect(MarkiertenTitelRippen, &QAction::triggered, this, [this] { tracks.setChecked(selectedRow(), true); });
    connect(MarkierungRueckgaengig, &QAction::triggered, this, [this] { tracks.setChecked(selectedRow(), false); });
    connect(AlleTitel, &QAction::triggered, this, [this] { tracks.setAllChecked(true); });
    connect(Rueckgaengig, &QAction::triggered, this, [this] { tracks.setAllChecked(false); });
    connect(CDRipperBeenden, &QAction::triggered, this, &QWidget::close);
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    // textEdited comes only from typing. With textChanged, filling the boxes for a newly selected
    // row would write back into the list, cut to the box's length.
    connect(txtCDArtist, &QLineEdit::textEdited, this, [this](const QString& text) { tracks.setArtist(selectedRow(), text); });
    connect(txtCDTitel, &QLineEdit::textEdited, this, [this](const QString& text) { tracks.setTitle(selectedRow(), text); });
    connect(Command2, &QPushButton::clicked, this, &frmCDRipper::CddbAufrufen);
    connect(Command1, &QPushButton::clicked, this, &frmCDRipper::RippOrdnerWaehlen);
    // The numbers 3 and 4 have no button, so the array must not be walked from end to end.
    for (int i : {0, 1, 2, 5, 6, 7})
        connect(cmdButton[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    connect(Slider1, &QSlider::valueChanged, this, &frmCDRipper::Slider1_Change);
    // The slider runs from -100 to 0, while the title and the player count from 0 to 100, hence
    // the change of sign here and at each start of a track.
    connect(SliderVolume, &QSlider::valueChanged, this, [this](int value) {
        Frame2->setTitle(QStringLiteral("Lautstärke : ") + QString::number(-value));
        playback->setVolume(-value);
    });
    // While the handle is held, the timer leaves the slider alone; the track is moved once, on
    // release.
    connect(SliderPosition, &QSlider::sliderPressed, this, [this] { PositionDragging = true; });
    connect(SliderPosition, &QSlider::sliderReleased, this, [this] {
        PositionDragging = false;
        playback->seek(SliderPosition->value());
    });
    // A click beside the handle moves it a page; the track follows once the slider has moved.
    connect(SliderPosition, &QSlider::actionTriggered, this, [this](int action) {
        // The signal comes before value() has taken the new position, so the seek waits for the
        // next turn of the event loop. Dragging is left out because releasing the handle already
        // seeks.
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, [this] { playback->seek(SliderPosition->value()); });
    });
    connect(tmrPlaybackPosition, &QTimer::timeout, this, &frmCDRipper::tmrPlaybackPosition_Timer);
    connect(playback, &RipperPlayback::readError, this, &frmCDRipper::CDError);

    connect(ripper, &CdRipper::statusChanged, this, &frmCDRipper::setStatus);
    connect(ripper, &CdRipper::windowEnabled, this, &QWidget::setEnabled);
    connect(ripper, &CdRipper::busyChanged, this, &frmCDRipper::followBusy);
    connect(ripper, &CdRipper::selectRow, this, &frmCDRipper::selectRow);
    connect(ripper, &CdRipper::stopPlayback, playback, &RipperPlayback::stop);
    connect(ripper, &CdRipper::focusAlbum, txtCDAlbum, [this] { txtCDAlbum->setFocus(); });
    // Setting the value from code raises none of the slider's user signals, so showing progress
    // does not seek.
    connect(ripper, &CdRipper::progressChanged, SliderPosition, &QSlider::setValue);
    // This closes the loop of a run: a completed row acts like another press of "Rippen", with the
    // options read again from the controls.
    connect(ripper, &CdRipper::rowComplete, this, [this] { cmdButton_Click(7); });
}

void frmCDRipper::loadDrives()
{
    // Listing the drives looks at the device nodes and reads the images' sheets: beside the window, which shows
    // "CD-Laufwerk inizialisieren ..." meanwhile.
    lookingForDrives_ = true;
    state_.lookForDrives(*this, [this](audio::CdDriveList drives) {
        lookingForDrives_ = false;
        // A window closed meanwhile must not be filled or open a message box.
        if (!closed_)
            showDrives(std::move(drives));
    });
}

void frmCDRipper::showDrives(audio::CdDriveList drives)
{
    drives_ = std::move(drives);
    for (size_t i = 0; i < drives_.size(); ++i) {
        const QString support = i == 0 ? QStringLiteral("  Mit CDDB-Unterstützung") : QStringLiteral("  Ohne CDDB-Unterstützung");
        // The index into drives_ travels as item data, since the sorting below separates an
        // entry's place in the box from its place in the list.
        cmbCDDrives->addItem(drives_[i]->source() + QStringLiteral(": ") + drives_[i]->description() + support, int(i));
    }
    cmbCDDrives->model()->sort(0);
    if (drives_.empty()) {
        // Nothing to install here: the window stays usable without a drive.
        setStatus(QStringLiteral("Kein CD-Laufwerk gefunden"));
        // Everything that needs a drive is switched off; editor, folder and bitrate stay usable.
        setPlayButtonsEnabled(false);
        Command2->setEnabled(false);
        for (int i : {5, 6, 7})
            cmdButton[size_t(i)]->setEnabled(false);
        seams().dialogs->messageBox(this, QMessageBox::Information, windowTitle(),
                                    QStringLiteral("Kein CD-Laufwerk gefunden"), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Setting the index from code does not send activated, so the handler is called by hand to
    // load the first drive.
    cmbCDDrives->setCurrentIndex(0);
    cmbCDDrives_Click();
}

void frmCDRipper::cmbCDDrives_Click()
{
    WaitCursor wait;
    setStatus(QStringLiteral("CD-Laufwerk inizialisieren ..."));
    const int i = cmbCDDrives->currentData().toInt();
    // An index outside the list, as with an empty box, gives no drive. The rest of the class
    // therefore checks drive_ before using it.
    drive_ = i >= 0 && size_t(i) < drives_.size() ? drives_[size_t(i)] : nullptr;
    // The message about an unreadable disc may come once more for the newly chosen drive.
    unreadableShown_ = false;
    // The player lets go of the old drive before it is given the new one.
    playback->release();
    playback->setDrive(drive_);
    ripper->setDrive(drive_);
    LaufwerkInfoZeigen();
    RipperCdEinlesen();
}

void frmCDRipper::LaufwerkInfoZeigen()
{
    // Without a drive a default CdDriveInfo stands in. The lock line below depends on its canLock
    // being false, as drive_ is used there without a further check.
    const audio::CdDriveInfo info = drive_ ? drive_->info() : audio::CdDriveInfo();
    cmdButton[5]->setEnabled(info.canOpen);
    cmdButton[6]->setEnabled(info.canOpen);
    chkRWFlags[13]->setCheckState(!info.canLock ? Qt::PartiallyChecked
                                  : drive_->doorLocked() ? Qt::Checked
                                                         : Qt::Unchecked);
    lblMaxReadSpeed->setText(ripperDriveSpeedText(info.maxReadSpeed));
    lblCacheSize->setText(ripperFigure(info.cacheSize, QStringLiteral(" KB")));
}

void frmCDRipper::RipperCdEinlesen()
{
    tracks.clear();
    // The names shown are a row's: without a row they would be another disc's.
    txtCDArtist->clear();
    txtCDTitel->clear();
    // From here until the answer arrives no disc is known, so names from a lookup for the earlier
    // disc no longer match in takeCddbNames.
    disc_ = {};
    // The disc is read beside the window: a drive spinning up, or an image on a share whose server is gone, holds
    // a worker. Only the answer to the last read counts.
    const quint64 look = discLook_.ask();
    // The worker gets its own copy of drive_, so choosing another drive during the read does not
    // change what it reads. There is no deadline: a slow drive may answer late and still be shown.
    runBeside<audio::CdDisc>(
        *this, [drive = drive_] { return drive ? drive->readDisc() : audio::CdDisc(); },
        [this, look](audio::CdDisc disc) {
            // take refuses an answer when a newer read has been asked for since. Two quick changes
            // of drive thus show only the second drive's disc.
            if (discLook_.take(look) && !closed_)
                showDisc(disc);
        },
        kNoDeadline);
}

void frmCDRipper::showDisc(const audio::CdDisc& disc)
{
    const std::optional<audio::CdToc>& toc = disc.toc;
    // The list stays empty, so the timer goes on asking until a disc is found.
    if (disc.state == audio::CdDiscState::NoDisc) {
        unreadableShown_ = false;
        setStatus(QStringLiteral("Keine CD gefunden!"));
        setPlayButtonsEnabled(false);
        Command2->setEnabled(false);
        return;
    }
    QList<RipperTrack> rows;
    if (!toc) {
        // An empty list is read again at every tick, also while the message is open: it comes once for a disc.
        if (!unreadableShown_) {
            // Set before the message opens: the timer keeps running under the box, and the next
            // failed read would otherwise open a second one.
            unreadableShown_ = true;
            seams().dialogs->messageBox(this, QMessageBox::Information, windowTitle(),
                                        QStringLiteral("Kann CD nicht auslesen."), QMessageBox::Ok, QMessageBox::Ok);
        }
    } else {
        unreadableShown_ = false;
        txtCDAlbum->clear();
        // A disc can have a table of contents and still give no rows. It is then treated like an
        // empty list, and disc_ stays reset.
        rows = ripperTracksOfToc(*toc);
    }
    if (!rows.isEmpty()) {
        // The disc's id stays the ripper's: Player 2's disc in another drive keeps its own. The disc just read is
        // the one the lookup finds present.
        Command2->setEnabled(true);
        // drive_ is still the drive this table came from: choosing another starts a new read, and
        // the older answer is then dropped before it gets here.
        disc_ = {cddb::discId(*toc), drive_->source()};
        // The disc's stored names, record n for track n (a data track before has a record, but no row); a
        // row beyond a shorter file keeps its default.
        if (const auto stored = readCdArchiv(settings_.DataFolder, disc_.id, rows.last().nr)) {
            // Example: with a data track 1 and audio tracks 2 to 4, four records are asked for,
            // and row 0 with nr 2 takes the record at index 1.
            for (RipperTrack& track : rows) {
                const CdTrackRow& row = (*stored)[track.nr - 1];
                // A record with the default title and no artist carries no names; the row keeps
                // the defaults that ripperTracksOfToc gave it.
                if (row.title == unnamedTrackTitle(track.nr) && row.artist.isEmpty())
                    continue;
                track.artist = row.artist;
                track.title = row.title;
            }
        }
    }
    tracks.setTracks(rows);
    // Without a current row the name boxes would stay empty and the play button would do nothing.
    if (!rows.isEmpty())
        selectRow(0);
    showSelectedNames();
    setStatus(QStringLiteral("CD-Laufwerk bereit"));
    // A read asked for before a run began can answer during it, and playback must stay locked
    // then.
    setPlayButtonsEnabled(!ripper->busy());
}

int frmCDRipper::selectedRow() const
{
    // -1 means that no row is current; whoever indexes tracks with the result has to check for it
    // first.
    const QModelIndex current = ListView1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void frmCDRipper::selectRow(int row)
{
    // The row three below comes into view first, so that the next rows are seen as the run goes on.
    const QModelIndex ahead = tracks.index(row + 3, 0);
    // Near the end of the list there is no row three below. The scrolling is skipped, and setting
    // the current row brings that row itself into view.
    if (ahead.isValid())
        ListView1->scrollTo(ahead);
    ListView1->setCurrentIndex(tracks.index(row, RipperTrackModel::ColNr));
}

void frmCDRipper::showSelectedNames()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    txtCDArtist->setText(tracks.track(row).artist);
    txtCDTitel->setText(tracks.track(row).title);
}

void frmCDRipper::ListView1_Click(const QModelIndex& index)
{
    // During a run a click only moves the selection: playback would take the disc away from the
    // ripper.
    if (!CheckToggled && index.isValid() && !ripper->busy()) {
        showSelectedNames();
        const int row = index.row();
        // The player counts disc tracks from 0, so it gets nr - 1 and not the row. When a data
        // track comes first, row 0 has nr 2 and plays index 1.
        playback->RipperSpieleTrack(tracks.track(row).nr - 1, -SliderVolume->value());
        setStatus(QStringLiteral("Wiedergabe Titel [") + QString::number(row + 1) + QLatin1Char(']'));
    }
    // Cleared after every click, so one toggle suppresses one click and no more.
    CheckToggled = false;
}

void frmCDRipper::ListView1_RightClick()
{
    const int row = selectedRow();
    // At most one of the two marking entries is enabled: the one that would change the current
    // row. Without a row both are off.
    const bool checked = row >= 0 && tracks.track(row).checked;
    MarkierungRueckgaengig->setEnabled(checked);
    MarkiertenTitelRippen->setEnabled(row >= 0 && !checked);
    RipperMenue->popup(QCursor::pos());
}

void frmCDRipper::Check1_Click()
{
    // The artist is copied once, at the click; later typing in the box changes only the selected
    // row. Unticking does not bring back earlier artists but writes the default into all rows, for
    // instance "Interpret 3" for nr 3.
    for (int row = 0; row < tracks.tracks().size(); ++row) {
        const QString fallback = QStringLiteral("Interpret ") + QString::number(tracks.track(row).nr);
        tracks.setArtist(row, Check1->isChecked() ? txtCDArtist->text() : fallback);
    }
}

void frmCDRipper::CddbAufrufen()
{
    if (tracks.tracks().isEmpty()) {
        seams().dialogs->messageBox(this, QMessageBox::Information, windowTitle(),
                                    QStringLiteral("Es sind keine Audio-CD Daten vorhanden, bitte legen Sie eine "
                                                   "Audio-CD in das CD-Rom Laufwerk und starten Sie 'CD Ripper' erneut."),
                                    QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Set before the signal, because the lookup window reads the caller once, in its constructor,
    // and decides by it where the names go.
    state_.setCddbCaller(2);
    emit cddbWindowRequested(disc_);
}

void frmCDRipper::takeCddbNames(const CddbNames& names)
{
    // The list shows another disc since the lookup began.
    if (names.discId != disc_.id)
        return;
    // Entry n - 1 of the lookup names disc track n.
    for (int row = 0; row < tracks.tracks().size(); ++row) {
        const int entry = tracks.track(row).nr - 1;
        // A lookup with fewer entries than the disc has tracks leaves the remaining rows as they
        // are.
        if (entry >= names.rows.size())
            continue;
        tracks.setArtist(row, names.rows[entry].artist);
        tracks.setTitle(row, names.rows[entry].title);
    }
    setTextFromStart(txtCDAlbum, names.album);
    if (!tracks.tracks().isEmpty()) {
        txtCDArtist->setText(tracks.track(0).artist);
        txtCDTitel->setText(tracks.track(0).title);
    }
}

void frmCDRipper::LoadTrackListFromCDText(const QByteArray& block, int trackCount)
{
    // Both are filled for the error message when the block cannot be parsed.
    int number = 0;
    QString description;
    const std::optional<CdTextNames> names = parseCdText(block, trackCount, &number, &description);
    if (!names) {
        seams().dialogs->messageBox(
            this, QMessageBox::Critical, windowTitle(),
            ripperErrorMessage(QStringLiteral("frmCDRipper"), QStringLiteral("LoadTrackListFromCDText"), number, description),
            QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Only the disc's artist and album are taken over, into the editor boxes; the rows of the list
    // do not change.
    setTextFromStart(txtCDArtist, names->artist);
    setTextFromStart(txtCDAlbum, names->album);
}

void frmCDRipper::RippOrdnerWaehlen()
{
    // A cancelled dialog returns an empty text. The box then goes back to RipFolder_, not to the
    // folder it showed before.
    const QString folder =
        seams().dialogs->existingDirectory(this, QStringLiteral("Wählen Sie einen Ordner aus"), Text1->text());
    setTextFromStart(Text1, folder.isEmpty() ? RipFolder_ : folder);
}

void frmCDRipper::Slider1_Change(int step)
{
    Label10->setText(ripBitrateText(step));
    Slider1->setToolTip(Label10->text());
}

RipOptions frmCDRipper::ripOptions() const
{
    // Read from the controls at every call, so each row of a run uses the album, folder and
    // bitrate set when that row begins.
    return {txtCDAlbum->text(), Text1->text(), ripBitrate(Slider1->value())};
}

void frmCDRipper::cmdButton_Click(int index)
{
    const int row = selectedRow();
    switch (index) {
    case 0:
        if (row >= 0 && !ripper->busy()) {
            playback->RipperSpieleTrack(tracks.track(row).nr - 1, -SliderVolume->value());
            setStatus(QStringLiteral("Wiedergabe Titel [") + QString::number(row + 1) + QLatin1Char(']'));
        }
        break;
    case 1:
        // pauseOrResume tells the new state: true when playing again, false when now paused.
        if (playback->pauseOrResume())
            setStatus(QStringLiteral("Wiedergabe Titel [") + QString::number(row + 1) + QLatin1Char(']'));
        else
            setStatus(QStringLiteral("Pause"));
        break;
    case 2:
        playback->stop();
        setStatus(QStringLiteral("Stop"));
        break;
    case 5:
        // The order matters: watching, pending reads, list and playback are ended before the drive
        // opens, so that nothing still uses the disc.
        ripper->stopWatching();
        discLook_.take(discLook_.ask()); // a disc read before the tray opened shows nothing
        tracks.clear();
        // Play and lookup need a disc; showDisc switches them on again once one has been read.
        setPlayButtonsEnabled(false);
        Command2->setEnabled(false);
        playback->stop();
        if (drive_) {
            drive_->setDoorLocked(false); // a locked door would keep the tray shut
            drive_->eject();
        }
        setStatus(QStringLiteral("CD-Fach offen"));
        break;
    case 6:
        if (drive_)
            drive_->closeTray();
        // The disc is not read here. The timer finds the list empty and the tray no longer open,
        // and asks for it.
        LaufwerkInfoZeigen();
        setStatus(QStringLiteral("CD-Fach geschlossen"));
        break;
    case 7:
        // One call deals with one step of the run; the ripper's rowComplete signal leads back here
        // for the next row.
        ripper->Rippen(ripOptions());
        break;
    default:
        break;
    }
}

void frmCDRipper::tmrPlaybackPosition_Timer()
{
    // The run has the position display and the disc to itself.
    if (ripper->busy())
        return;
    // -1 stands for no drive. Only the value 1 is treated as an open tray; any other lets a disc
    // be read.
    const int tray = drive_ ? drive_->trayStatus() : -1;
    chkRWFlags[14]->setCheckState(tray == 1 ? Qt::Checked : Qt::Unchecked);
    if (tray == 1)
        unreadableShown_ = false; // the next disc is another one
    chkRWFlags[13]->setCheckState(drive_ && drive_->doorLocked() ? Qt::Checked : Qt::Unchecked);
    // This also covers a tray opened at the drive itself, without button 5: playback ends and the
    // rows of the removed disc go.
    if (!tracks.tracks().isEmpty() && tray == 1) {
        playback->stop();
        tracks.clear();
    } else if (tracks.tracks().isEmpty() && tray != 1 && drive_ && !discLook_.out()) {
        // Asked only when no read is under way. Otherwise each tick would start a new one and make
        // the last answer outdated, and a disc that needs longer than 50 ms would never be shown.
        RipperCdEinlesen();
    }
    const RipperPlaybackDisplay d = playback->display();
    // Runs at every tick while nothing plays, so the slider also returns to 0 after a run has left
    // its progress there.
    if (d.stopped) {
        SliderPosition->setValue(0);
        lblTrackPosition->clear();
        setMeters(0, 0);
        return;
    }
    setMeters(d.left, d.right);
    // The meters go on moving while the user drags; slider and time wait, or the handle would jump
    // back under the mouse.
    if (PositionDragging)
        return;
    SliderPosition->setValue(d.position);
    lblTrackPosition->setText(d.time);
}

void frmCDRipper::setMeters(int left, int right)
{
    picVUMeter[0]->setLevel(left);
    picVUMeter[1]->setLevel(right);
}

void frmCDRipper::CDError()
{
    // Released before the message, because the timer keeps ticking while the box is open and would
    // go on querying a broken playback.
    playback->release();
    seams().dialogs->messageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                                QStringLiteral("There was an error playing back and Audio CD stream. Most probable "
                                               "cause is the CD drive was opened."),
                                QMessageBox::Ok, QMessageBox::Ok);
    // The empty list makes the timer read the disc again, so the rows return by themselves if it
    // is still in the drive.
    tracks.clear();
    SliderPosition->setValue(0);
}

void frmCDRipper::setStatus(const QString& text, const QColor& colour)
{
    // An invalid colour keeps the present one, and an empty text below keeps the present text, so
    // either can be changed alone. A colour once set stays for later messages.
    if (colour.isValid()) {
        QPalette p = lblStatus->palette();
        p.setColor(QPalette::WindowText, colour);
        lblStatus->setPalette(p);
        // The palette alone would not show: the window's style sheet gives this label a colour and
        // outranks it. The label's own sheet outranks the window's.
        lblStatus->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    if (!text.isEmpty())
        lblStatus->setText(text);
}

void frmCDRipper::setPlayButtonsEnabled(bool on)
{
    for (int i : {0, 1, 2})
        cmdButton[size_t(i)]->setEnabled(on);
}

void frmCDRipper::followBusy(bool busy)
{
    // While a row is read or encoded, nothing may take the disc or start the same row again.
    setPlayButtonsEnabled(!busy && !tracks.tracks().isEmpty());
    // Disabling the button does not stop the run, which goes on by calling cmdButton_Click(7)
    // directly.
    cmdButton[7]->setEnabled(!busy);
    cmbCDDrives->setEnabled(!busy);
}

void frmCDRipper::reject()
{
    // Esc calls reject(), and QDialog would then hide the window without a close event. Going
    // through close() makes sure that closeEvent stops the work and stores the names.
    close();
}

void frmCDRipper::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent is not called: it would call reject(), which leads back to close().
    event->accept();
    // A second close event must not store or announce anything again.
    if (closed_)
        return;
    // Set before the work below: answers from showDrives' and showDisc's workers that arrive later
    // are dropped by this flag.
    closed_ = true;
    tmrPlaybackPosition->stop();
    ripper->cancel();
    // All listed drives are checked, not just the chosen one, since a door may have stayed locked
    // on a drive used earlier.
    for (const auto& drive : drives_)
        if (drive->doorLocked())
            drive->setDoorLocked(false);
    playback->release();
    saveRipSettings(settings_.DataFolder, {Text1->text(), Slider1->value()}, RipFolder_);
    // Keyed by track number, not by row: audio tracks 2 to 4 give the keys 2, 3 and 4, so a data
    // track before them does not shift the names.
    QMap<int, CdTrackRow> rows;
    for (const RipperTrack& t : tracks.tracks())
        rows.insert(t.nr, {t.title, t.artist});
    writeCdArchivTracks(settings_.DataFolder, disc_.id, rows);
    // Sent last, when settings and names have been handed to their files, so a receiver can read
    // them back.
    emit closed();
}

} // namespace sonavi
