/*
 * Exports the titles of one or both playlists as copies, as WAV files or to a burner, after
 * comparing the space they need with the space on the chosen volume. Two looks run beside the
 * window: one adds up the playlists' files, the other asks the volume for its figures. Each is
 * numbered, so that a late answer to an older question is dropped, and until the latest has
 * answered its figures read "unbekannt". The answers, the chosen mode and the folder meet in
 * `updateCommand2`, which decides whether an export is offered. The export itself runs inside the
 * button's handler while the window still answers, so the object must outlive a close during the
 * run.
 */
#include "archivetools/frmExport.h"

#include "archivetools/exportfigures.h"
#include "archivetools/exportrun.h"
#include "core/appinfo.h"
#include "core/besidework.h"
#include "core/folderfilesmodel.h"
#include "core/foldertreeview.h"
#include "core/placecontrol.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/waitcursor.h"
#include "look/fonts.h"
#include "playlists/Playlist.h"
#include "core/windowplace.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <algorithm>
#include <optional>

namespace sonavi {

namespace {

const QString exportMissingText = QStringLiteral(
    "Eine oder mehrere MP3-Dateien der Wiedergabeliste existieren nicht mehr! Die Titel können nicht exportiert "
    "werden!");
const QString exportNoSpaceText
    = QStringLiteral("Kann nicht exportieren, zu wenig Speicherkapazität auf dem Datenträger!");
// What a figure shows while its look has not answered.
const QString unknownFigure = QStringLiteral("unbekannt");
// Both widths are in twips and serve twice: as the size of the bar's control and as the full
// length to which its filling is scaled.
constexpr int exportGaugeWidth = 1215;
constexpr int exportStripWidth = 2775;

QGroupBox* exportFrame(QWidget* parent, const char* name, const QString& caption, double left, double top,
                       double width, double height)
{
    auto* frame = placeControl<QGroupBox>(parent, QString::fromLatin1(name), left, top, width, height);
    frame->setTitle(caption);
    return frame;
}

// The height is fixed at 240 twips, one line of text. Without a style the label keeps the colours
// of its surroundings.
QLabel* exportLabel(QWidget* parent, const QString& name, const QString& text, double left, double top,
                    double width, const char* style = nullptr)
{
    auto* label = placeControl<QLabel>(parent, name, left, top, width, 240);
    // The frames' style sheet would give the labels the system's wider type; they keep the window's.
    label->setFont(designSansFont());
    label->setText(text);
    if (style)
        label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

// Runs beside the window, as a drive may be slow to answer. A volume that is invalid or not ready
// gives a default `ExportSpace`, so callers get a value in that case too.
ExportSpace exportStorageSpace(const QString& path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return {};
    // The free bytes feed the label and the gauge; the available bytes, which can be fewer because
    // a system may reserve some, decide whether an export may start. The block size goes into the
    // need of the MP3 copies.
    return {storage.bytesFree(), storage.bytesTotal(), storage.bytesAvailable(), storage.blockSize()};
}

} // namespace

// Example at 15 twips per pixel: a widest caption of 110 pixels plus 2 spare is 1680 twips, so the
// values move from 1740 to 120 + 1680 + 60 = 1860. In a frame of 3375 they get 3375 - 1860 - 60 =
// 1455, and the captions get 1680. Where the captions are short, the designed left edge stays.
void frmExport::fitCaptions(QWidget* frame, const QList<QLabel*>& captions, const QList<QLabel*>& values)
{
    // The captions take the type of the frame they stand in (bold in some styles): their column is as wide as
    // the widest of them needs, and the values, the free space of a large drive in bold among them, start
    // after it and take the rest of the frame.
    int widest = 0;
    for (const QLabel* caption : captions)
        widest = std::max(widest, caption->fontMetrics().horizontalAdvance(caption->text()) + 2);
    double valueLeft = 120 + pixelsToTwips(widest) + 60;
    for (const QLabel* value : values)
        valueLeft = std::max(valueLeft, twips(value, TwipEdge::Left));
    const double valueWidth = twips(frame, TwipEdge::Width) - valueLeft - 60;
    for (QLabel* caption : captions)
        setTwips(caption, TwipEdge::Width, valueLeft - 60 - 120);
    for (QLabel* value : values) {
        setTwips(value, TwipEdge::Left, valueLeft);
        setTwips(value, TwipEdge::Width, valueWidth);
    }
}

void ExportBar::setBar(int lengthTwips, const QColor& colour)
{
    length_ = lengthTwips;
    colour_ = colour;
    // Paints at once instead of queueing an update, so the strip moves even while a run keeps the
    // event loop busy.
    repaint();
}

void ExportBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The filling is cut at the control's width, so a length beyond it shows as a full bar.
    painter.fillRect(QRect(0, 0, std::min(twipsToPixels(length_), width()), height()), colour_);
}

frmExport::frmExport(Playlist* list1, Playlist* list2, int activeList, QWidget* mainWindow,
                     ExportConverter* converter, ExportBurnerList* burner)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , lists_ {list1, list2}
    , mainWindow_(mainWindow)
    , converter_(converter)
    , burner_(burner)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Titel aus Wiedergabeliste exportieren"));
    // `closeEvent` arranges the deletion itself, because a close during a run must not delete the
    // window at once.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("QWidget#frmExport { background: rgb(106,130,219); }"
                                 "QGroupBox { color: white; font-weight: bold; }"));
    setFont(designSansFont());
    // The two looks are held as members and copied into the work that uses them. They must be set
    // before the totals are computed at the end of this constructor.
    diskSpace = exportStorageSpace;
    fileLook = exportFileFacts;

    FrameOptionen = exportFrame(this, "FrameOptionen", QStringLiteral("Exportoptionen"), 120, 120, 6375, 1455);
    // The option texts are long: a smaller type keeps them whole inside the frame.
    FrameOptionen->setStyleSheet(QStringLiteral("QRadioButton { font-size: 7pt; }"));
    Option1 = placeControl<QRadioButton>(FrameOptionen, QStringLiteral("Option1"), 120, 300, 6135, 315);
    Option1->setText(QStringLiteral("im Mp3 - Format exportieren (z.B. für einen Tragbaren MP3 Player)"));
    Option1->setChecked(true);
    Option2 = placeControl<QRadioButton>(FrameOptionen, QStringLiteral("Option2"), 120, 660, 6135, 315);
    Option2->setText(QStringLiteral("im Wav - Format exportieren (z.B. zum Brennen einer Audio CD geeignet)"));
    Option3 = placeControl<QRadioButton>(FrameOptionen, QStringLiteral("Option3"), 120, 1020, 6135, 315);
    Option3->setText(QStringLiteral("MP3-Dateien direkt auf CD oder DVD brennen"));

    FrameListe = exportFrame(this, "FrameListe", QStringLiteral("Auswahl Wiedergabeliste"), 6600, 120, 3375, 1455);
    List1 = placeControl<QListWidget>(FrameListe, QStringLiteral("List1"), 120, 300, 3135, 1035);

    FrameOrdner = exportFrame(this, "FrameOrdner", QStringLiteral("Ordner für Export"), 120, 1680, 6375, 3855);
    QLabel* folderCaption
        = exportLabel(FrameOrdner, QStringLiteral("Label1"), QStringLiteral("Zielordner:"), 120, 300, 960);
    lblZielordner = exportLabel(FrameOrdner, QStringLiteral("lblZielordner"), QStringLiteral("lblZielordner"), 1080,
                                300, 5175, "color: rgb(0,0,192);");
    ExplorerTreeView1 = placeControl<FolderTreeView>(FrameOrdner, QStringLiteral("ExplorerTreeView1"), 120, 660,
                                                     3015, 2775);
    // The tree opens where the file list starts; the target waits for the user's choice.
    ExplorerTreeView1->openAt(QDir::homePath());
    files_ = new FolderFilesModel(this);
    File1 = placeControl<QListView>(FrameOrdner, QStringLiteral("File1"), 3240, 660, 3015, 2820);
    File1->setModel(files_);
    files_->setFolder(QDir::homePath());

    FrameExport = exportFrame(this, "FrameExport", QStringLiteral("Export"), 6600, 1680, 3375, 3855);
    const char* valueStyle = "color: blue;";
    const QList<QLabel*> figureCaptions {
        exportLabel(FrameExport, QStringLiteral("Label2"), QStringLiteral("Speicher insgesamt:"), 120, 300, 1620),
        exportLabel(FrameExport, QStringLiteral("Label3"), QStringLiteral("Speicher frei:"), 120, 560, 1620),
        exportLabel(FrameExport, QStringLiteral("Label4"), QStringLiteral("Titelanzahl:"), 120, 820, 1620),
        exportLabel(FrameExport, QStringLiteral("Label5"), QStringLiteral("Gesamtspielzeit:"), 120, 1080, 1620)};
    lblSpeicherInsgesamt = exportLabel(FrameExport, QStringLiteral("lblSpeicherInsgesamt"),
                                       QStringLiteral("lblSpeicherInsgesamt"), 1740, 300, 1500, valueStyle);
    lblFreierSpeicher = exportLabel(FrameExport, QStringLiteral("lblFreierSpeicher"),
                                    QStringLiteral("lblFreierSpeicher"), 1740, 560, 1500,
                                    "color: blue; font-weight: bold;");
    lblTitelanzahl = exportLabel(FrameExport, QStringLiteral("lblTitelanzahl"), {}, 1740, 820, 1500, valueStyle);
    lblGesamtspielzeit
        = exportLabel(FrameExport, QStringLiteral("lblGesamtspielzeit"), {}, 1740, 1080, 1500, valueStyle);
    // The style sheet makes the frames' type bold, and that reaches the captions when the widgets
    // are polished. Measured earlier, the captions could come out too narrow.
    ensurePolished();
    fitCaptions(FrameOrdner, {folderCaption}, {lblZielordner});
    fitCaptions(FrameExport, figureCaptions, {lblSpeicherInsgesamt, lblFreierSpeicher, lblTitelanzahl,
                                              lblGesamtspielzeit});
    exportLabel(FrameExport, QStringLiteral("Label8"), QStringLiteral("ungefähr benötigter Speicherplatz:"), 120,
                1340, 3195);
    // `Label7` holds the need of the MP3 files and `Label6` that of the WAV files. Both stay
    // hidden; `lblSpeicher` shows the one that fits the chosen mode.
    Label7 = exportLabel(FrameExport, QStringLiteral("Label7"), {}, 120, 1600, 1200);
    Label7->hide();
    Label6 = exportLabel(FrameExport, QStringLiteral("Label6"), {}, 120, 1600, 1200);
    Label6->hide();
    Picture2 = placeControl<ExportBar>(FrameExport, QStringLiteral("Picture2"), 1740, 1620, exportGaugeWidth, 120);
    lblSpeicher = exportLabel(FrameExport, QStringLiteral("lblSpeicher"), {}, 1740, 1780, 1600,
                              "color: blue; font-weight: bold;");
    Picture1 = placeControl<ExportBar>(FrameExport, QStringLiteral("Picture1"), 120, 2180, exportStripWidth, 120);
    lblStatus = exportLabel(FrameExport, QStringLiteral("lblStatus"), QStringLiteral("0 Titel exportiert"), 120, 2360,
                            3135);
    Command2 = placeControl<QPushButton>(FrameExport, QStringLiteral("Command2"), 120, 2760, 3135, 375);
    Command2->setText(QStringLiteral("      Exportieren"));
    Command2->setToolTip(QStringLiteral("Exportieren"));
    Command1 = placeControl<QPushButton>(FrameExport, QStringLiteral("Command1"), 120, 3240, 3135, 375);
    Command1->setText(QStringLiteral("      Beenden"));
    Command1->setToolTip(QStringLiteral("Beenden"));

    // Without the converter or the burner their mode cannot run.
    Option2->setEnabled(converter != nullptr);
    Option3->setEnabled(burner != nullptr);

    // Connected before a row is chosen below, so that choice already starts a look at the totals.
    connect(List1, &QListWidget::currentRowChanged, this, [this] { ComputeExportTotals(); });
    // `clicked` reacts to the user and not to `setChecked`, so choosing `Option1` above needs no
    // handler yet.
    connect(Option1, &QRadioButton::clicked, this, &frmExport::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmExport::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &frmExport::Option3_Click);
    connect(ExplorerTreeView1, &FolderTreeView::folderChosen, this, &frmExport::ExplorerTreeView1_FolderChange);
    connect(Command2, &QPushButton::clicked, this, &frmExport::ExportStarten);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // Loading: over the main window, the lists with the clicked one chosen, the totals.
    resize(twipsToPixels(10125), twipsToPixels(5670));
    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        moveFrame(*this, QPoint(main.left() + main.width() / 2 - width() / 2,
                                main.top() + main.height() / 2 - height() / 2 - twipsToPixels(1000)));
    }
    List1->addItems({QStringLiteral("Wiedergabeliste 1"), QStringLiteral("Wiedergabeliste 2"),
                     QStringLiteral("Wiedergabeliste 1 und 2")});
    // A value other than 1 chooses the second playlist; the entry for both is left to the user.
    List1->setCurrentRow(activeList == 1 ? 0 : 1);
    setFileFilter(QStringLiteral("*.mp3"));
    ComputeExportTotals();
}

frmExport::~frmExport() = default;

// Row 2 takes both playlists, row 1 the second, and row 0, or no row at all, the first: row 1
// gives n = 2 and so `lists_[1]`. It is called when a row is chosen and once at the opening.
void frmExport::ComputeExportTotals()
{
    const int index = List1->currentRow();
    QList<Playlist*> walked;
    if (index == 2) {
        setWindowTitle(QStringLiteral("Titel aus Wiedergabeliste 1 und 2 exportieren"));
        walked = {lists_[0], lists_[1]};
    } else {
        const int n = index == 1 ? 2 : 1;
        setWindowTitle(QStringLiteral("Titel aus Wiedergabeliste %1 exportieren").arg(n));
        walked = {lists_[n - 1]};
    }
    titles_ = 0;
    std::vector<std::vector<ExportTitle>> walks;
    for (Playlist* list : walked) {
        // A playlist may be null; it then adds neither titles nor files.
        if (!list)
            continue;
        titles_ += list->count();
        // The titles are copied out here, on the window's thread, so the work beside it reads its
        // own data and not a playlist the user may be changing.
        walks.push_back(exportTitles(*list));
    }
    lblTitelanzahl->setText(QString::number(titles_));

    // The files are looked at beside the window: the figures are unknown until they answer, and "Exportieren"
    // waits for them.
    struct Walked {
        ExportTotals totals;
        int missing = 0; // walks that ended at a missing file
    };
    // Drawn before `showTotals` and `updateCommand2`, since both ask whether a look is out: that
    // is what turns the figures to "unbekannt" and the button off.
    const quint64 number = totalsLooks_.ask();
    setCursor(Qt::WaitCursor);
    showTotals();
    updateCommand2();
    runBeside<Walked>(
        *this,
        [walks = std::move(walks), look = fileLook] {
            Walked walked;
            for (const std::vector<ExportTitle>& titles : walks) {
                // A missing file ends the walk of its own playlist, while the next one is still
                // walked. Both add to the same totals, and the count later gives one message per
                // incomplete playlist.
                if (!walked.totals.walk(titles, look))
                    ++walked.missing;
            }
            return walked;
        },
        [this, number](Walked walked) {
            // Just the latest look may set the figures and give back the cursor. With an older
            // answer a newer look is still out, so the wait cursor stays.
            if (totalsLooks_.take(number)) {
                totals_ = walked.totals;
                // One missing file in the chosen playlists forbids the export. An export also
                // leaves this flag false, so this is the place that allows a further one.
                exportAllowed_ = walked.missing == 0;
                unsetCursor();
                showTotals();
                updateCommand2();
            }
            // Every run tells of each playlist with a missing file, a run replaced since as well: the opening runs
            // the totals twice, and both tell.
            for (int walk = 0; walk < walked.missing; ++walk)
                seams().dialogs->messageBox(this, QMessageBox::Warning, programName(), exportMissingText,
                                            QMessageBox::Ok, QMessageBox::Ok);
        },
        kNoDeadline);
}

// Works out both needs, so a change of mode can show the other one without looking at the files
// again.
void frmExport::showTotals()
{
    const bool known = !totalsLooks_.out();
    const QLocale locale;
    wavNeed_ = known ? exportWavNeed(totals_.seconds, locale) : unknownFigure;
    mp3Need_ = known ? exportMp3Need(totals_.bytes, locale) : unknownFigure;
    Label6->setText(wavNeed_);
    Label7->setText(mp3Need_);
    lblGesamtspielzeit->setText(known ? exportPlayTime(totals_.seconds) : unknownFigure);
    showNeed();
}

// `showDiskSpace` comes first and marks the volume's figures as outstanding; `updateCommand2` at
// the end therefore keeps the button off until they arrive, although a target is now set.
void frmExport::ExplorerTreeView1_FolderChange(const QString& path)
{
    // A choice without a path changes nothing: the target and the figures of the folder before
    // stay in force.
    if (path.isEmpty())
        return;
    showDiskSpace(path);
    files_->setFolder(path);
    target_ = exportTargetFolder(path);
    lblZielordner->setText(target_);
    updateCommand2();
}

// The figures of the volume before are unknown until the new one answers; "Exportieren" waits for them.
void frmExport::showDiskSpace(const QString& path)
{
    // The number must be drawn before `showSpace`, which then finds the look outstanding and shows
    // no figures of the old volume.
    const quint64 number = spaceLooks_.ask();
    showSpace();
    runBeside<ExportSpace>(
        *this, [look = diskSpace, path] { return look(path); },
        [this, number](ExportSpace space) {
            // When another folder was chosen meanwhile, this answer belongs to the one before and
            // is dropped; the newer look will report.
            if (!spaceLooks_.take(number))
                return;
            space_ = space;
            showSpace();
            updateCommand2();
        },
        kNoDeadline);
}

void frmExport::showSpace()
{
    const bool known = !spaceLooks_.out();
    const QLocale locale;
    // Until the first look has answered, `space_` is empty; the default stands in so that there is
    // something to read.
    const ExportSpace space = space_.value_or(ExportSpace {});
    lblFreierSpeicher->setText(known ? exportDriveFigure(space.free, locale) : unknownFigure);
    lblSpeicherInsgesamt->setText(known ? exportDriveFigure(space.total, locale) : unknownFigure);
    drawGauge();
}

// The need in force: the WAV files' with Option2, else the MP3 files'.
void frmExport::showNeed()
{
    lblSpeicher->setText(Option2->isChecked() ? wavNeed_ : mp3Need_);
    drawGauge();
}

// Tells an unknown figure from a zero: nothing while a look is out, but 0 when no volume has been
// looked at yet.
std::optional<double> frmExport::freeMb() const
{
    if (spaceLooks_.out())
        return std::nullopt;
    return exportDriveMb(space_ ? space_->free : 0);
}

std::optional<double> frmExport::needMb() const
{
    if (totalsLooks_.out())
        return std::nullopt;
    return Option2->isChecked() ? exportWavNeedMb(totals_.seconds) : exportMp3NeedMb(totals_.bytes);
}

// The exact need for the check before an export. For MP3 copies it takes the single file lengths
// with the volume's block size, where the figure shown by `needMb` uses just the sum of the bytes.
// Without a volume the block size is 0.
std::optional<qint64> frmExport::needBytes() const
{
    if (totalsLooks_.out())
        return std::nullopt;
    return Option2->isChecked() ? exportWavNeedBytes(totals_.seconds)
                                : exportMp3NeedBytes(totals_.lengths, space_ ? space_->block : 0);
}

// Called whenever either side changes: a new need, another mode or another volume.
void frmExport::drawGauge()
{
    const std::optional<double> free = freeMb();
    const std::optional<double> need = needMb();
    // An unknown figure draws as a failed look at the volume does: an empty black gauge.
    const ExportGauge gauge = free && need ? exportGauge(*free, *need, exportGaugeWidth)
                                           : exportGauge(0, 0, exportGaugeWidth);
    Picture2->setBar(gauge.lengthTwips, gauge.colour);
}

void frmExport::setFileFilter(const QString& pattern) { files_->setNameFilters({pattern}); }

void frmExport::Option1_Click() { chooseMode(QStringLiteral("*.mp3"), true); }

void frmExport::Option2_Click() { chooseMode(QStringLiteral("*.wav"), true); }

// The burner takes the files where they are: no folder, and the file list keeps its pattern.
void frmExport::Option3_Click() { chooseMode({}, false); }

// An empty pattern leaves the file list's filter alone. The button is judged last because the mode
// decides whether a folder is needed.
void frmExport::chooseMode(const QString& pattern, bool withFolder)
{
    if (!pattern.isEmpty())
        setFileFilter(pattern);
    // The clicked option is already checked here, so the label and the gauge switch to the need of
    // the new mode.
    showNeed();
    for (QWidget* w : {static_cast<QWidget*>(lblZielordner), static_cast<QWidget*>(ExplorerTreeView1),
                       static_cast<QWidget*>(File1)})
        w->setEnabled(withFolder);
    updateCommand2();
}

// Reads the current state and changes none, so it has to be called after each change to the flags,
// the mode, the target or the looks.
void frmExport::updateCommand2()
{
    // Copies and WAV files need a folder; the burner takes the files where they are.
    const bool hasTarget = Option3->isChecked() || !target_.isEmpty();
    // The space check needs the chosen volume's figures and the totals.
    Command2->setEnabled(exportAllowed_ && !running_ && hasTarget && !looking());
}

void frmExport::ExportStarten()
{
    // The button's state is checked again here, as is a converter already in use. The test for
    // outstanding looks has to come before the space check, which reads `needBytes` without asking
    // whether it holds a value.
    if (running_ || (converter_ && converter_->inUse()) || looking())
        return;
    // Without a folder chosen (the burner's mode) no volume is known to check.
    if (space_ && exportTooLittleSpace(*needBytes(), space_->available)) {
        seams().dialogs->messageBox(this, QMessageBox::Warning, programName(), exportNoSpaceText, QMessageBox::Ok,
                                    QMessageBox::Ok);
        return;
    }
    // Collects the choices as they stand now, since the user can still pick another playlist while
    // the run goes on.
    ExportRequest request;
    request.mode = Option2->isChecked() ? ExportMode::Wav : Option3->isChecked() ? ExportMode::Burn
                                                                                  : ExportMode::Copy;
    request.listIndex = List1->currentRow();
    request.target = target_;
    request.titles = titles_;
    request.lists[0] = lists_[0];
    request.lists[1] = lists_[1];
    // Copying and converting need a folder; burning goes on with an empty target.
    if (request.mode != ExportMode::Burn && target_.isEmpty())
        return;

    // Set before the run lets the window answer: it blocks a second start and makes `closeEvent`
    // leave the object alive.
    running_ = true;
    // Held in an optional so that the wait cursor can be given back before the message box below,
    // not just at the end of the method.
    std::optional<WaitCursor> hourglass(std::in_place);
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                       static_cast<QWidget*>(Option3), static_cast<QWidget*>(ExplorerTreeView1),
                       static_cast<QWidget*>(File1)})
        w->setEnabled(false);
    // Keeps the button off after this run. It is offered again when a new look at the totals,
    // started by choosing a playlist, finds no file missing.
    exportAllowed_ = false;
    Picture1->setBar(0, QColor(0, 255, 0));

    ExportRun run(request, converter_, burner_);
    run.window = this;
    const QString total = QString::number(titles_);
    // The window answers during the run: a playlist chosen meanwhile changes the figures shown, not the run's.
    run.progress = [this, total, titles = titles_](int written, int done) {
        lblStatus->setText(QStringLiteral("%1 von %2 Dateien exportiert...").arg(written).arg(total));
        // Repainted at once, so the count is seen even when the run does not return to the event
        // loop straight away.
        lblStatus->repaint();
        // Scales the finished titles to the strip: 10 of 40 give 10 * 2775 / 40 = 693.75, so 694
        // twips. With no titles the length is 0 and nothing is divided by zero.
        const int length = titles > 0 ? roundToInt(static_cast<double>(done) * exportStripWidth / titles) : 0;
        Picture1->setBar(std::min(length, exportStripWidth), QColor(0, 255, 0));
    };
    // Asked by the run. `closeEvent` sets the flag, so closing the window is what requests the
    // stop.
    run.stopRequested = [this] { return closeAfterRun_; };
    run.run();
    // Reset before the `close` below, because `closeEvent` would otherwise take the run as still
    // going and put off the deletion.
    running_ = false;
    hourglass.reset();

    // After burning the window closes by itself, so nothing needs to be enabled again.
    if (request.mode == ExportMode::Burn) {
        close();
        return;
    }
    files_->refresh(); // the files just written
    // The options, the folder tree and the file list stay disabled, so a further export from this
    // window keeps its mode and folder.
    Command1->setEnabled(true);
    updateCommand2(); // offered again where a playlist was chosen during the run
    // The list of failed titles is left out when the user has closed the window or the run reports
    // that it ended.
    if (!run.failed().isEmpty() && !closeAfterRun_ && !run.ended())
        seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                    QStringLiteral("Diese Titel konnten nicht exportiert werden:\n")
                                        + run.failed().join(u'\n'),
                                    QMessageBox::Ok, QMessageBox::Ok);
    // `closeEvent` left the deletion to this point because this method was still using the object.
    // `deleteLater` lets the handler return first.
    if (closeAfterRun_)
        deleteLater();
}

// The window disappears and `closed` is sent at once, even when a run is still going; receivers of
// the signal must not take it to mean that the export has stopped.
void frmExport::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
    // A WAV run waits inside this window's handler: it ends after its current title and then the window goes.
    if (running_) {
        closeAfterRun_ = true;
        return;
    }
    // Deletes the window when control is back in the event loop, after the receivers of `closed`
    // and this handler have finished with it.
    deleteLater();
}

} // namespace sonavi
