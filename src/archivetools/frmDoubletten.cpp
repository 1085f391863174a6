/*
 * Builds a tool window whose search, details and deletions share one set of rows. The search runs
 * inside the click handler of the start button and lets the window handle events through its sink,
 * so other handlers, a second click and a close can arrive while it is still on the stack;
 * `running_`, `SucheAbbrechen` and `closeAfterRun_` keep them apart. A click on a row remembers
 * its record number and starts a chain of look, open and read beside the window, which ends in the
 * details list. The two delete commands work on that remembered number. A close asked for during a
 * search or a move to the trash hides the window, and the handler that finishes last closes it.
 */
#include "archivetools/frmDoubletten.h"

#include "core/trash.h"
#include "core/writeerror.h"

#include "archive/archivedatabase.h"
#include "archive/archivequery.h"
#include "archive/archiveview.h"
#include "archivetools/duplicatedetails.h"
#include "archivetools/duplicatelist.h"
#include "core/besidework.h"
#include "core/endingwork.h"
#include "core/appinfo.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "core/windowplace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeView>

namespace sonavi {

namespace {

// Both captions belong to the same button. `fitTexts` measures the two together, so the button
// keeps its width when a run swaps one for the other.
const QString duplicateStartCaption = QStringLiteral("      Suche starten");
const QString duplicateCancelCaption = QStringLiteral("     Suche abbrechen");
// Stands in the note box until the first search replaces it with "Bitte warten ..."; nothing puts
// it back afterwards.
const QString duplicateInitialNote = QStringLiteral("Die Doubletten-Suche liegt momentan nur in der \r\n"
                                           "Beta-Version vor. Ich übernehme daher keine Gewähr für \r\n"
                                           "die von Ihnen gelöschten Titel. Gelöschte Titel werden in \r\n"
                                           "den Windows-Papierkorb kopiert und können somit \r\n"
                                           "jederzeit wieder hergestellt werden.\r\n");

// Positions and sizes are in twips, relative to the parent. The colour is put into a style sheet
// for the group box, so it must be text that a style sheet accepts, such as "rgb(0,255,255)".
QGroupBox* duplicateFrame(QWidget* parent, const char* name, const QString& caption, const char* colour, double left,
                          double top, double width, double height)
{
    auto* frame = placeControl<QGroupBox>(parent, QString::fromLatin1(name), left, top, width, height);
    frame->setTitle(caption);
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(QLatin1String(colour)));
    return frame;
}

} // namespace

// Follows a run: its texts and rows go to the window; the window answers every 20 ms, so that it stays live
// without a run spending its time on passes of the events.
class frmDoubletten::RunSink final : public DuplicateSink {
public:
    explicit RunSink(frmDoubletten& window)
        : window_(window)
    {
        // The timer has to run before the first call of `letWindowAnswer`, which reads its elapsed
        // time. A search that calls within the first 20 ms gets an immediate return.
        sinceEvents_.start();
    }
    void showProgress(const QString& text, int barWidth) override { window_.setProgress(text, barWidth); }
    void addRow(const DuplicateRow& row) override { window_.rows->append(row); }
    void letWindowAnswer() override
    {
        if (sinceEvents_.elapsed() < 20)
            return;
        seams().clock->letWindowAnswer();
        // Restarted after the events were handled, so the time spent in them does not count
        // towards the next 20 ms.
        sinceEvents_.restart();
    }
    bool cancelRequested() const override { return window_.SucheAbbrechen; }
    bool waitBeside(std::function<void()> work) override
    {
        // Passes the address of the window's pointer to the waiting loop, through which
        // `cancelRun` can end the wait. The flag is tested as well, so that a wait cut short by a
        // cancel does not count as finished work. The `sonavi::` is needed because this member
        // hides the free function of the same name.
        return sonavi::waitBeside(std::move(work), &window_.filesWait_) && !window_.SucheAbbrechen;
    }

private:
    frmDoubletten& window_;
    QElapsedTimer sinceEvents_;
};

// Creates the controls, connects them and then sizes the window. `fitTexts` comes before the
// resize because `resizeEvent` lays out the buttons and the note with `buttonWidth_` and
// `hintRight_`, which it sets.
frmDoubletten::frmDoubletten(ArchiveView& data1, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::WindowStaysOnTopHint)
    , data1_(data1)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmDoubletten"));
    // An accepted close deletes the window. `closeEvent` therefore ignores a close while a search
    // or a move to the trash still needs the object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Suche nach Doubletten"));
    setStyleSheet(QStringLiteral("QWidget#frmDoubletten { background: black; }"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);

    rows = new DuplicateList(this);
    List1 = placeControl<QTreeView>(this, QStringLiteral("List1"), 120, 120, 10695, 1575);
    List1->setModel(rows);
    List1->setRootIsDecorated(false);
    List1->setUniformRowHeights(true);
    List1->setAllColumnsShowFocus(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->header()->setStretchLastSection(false);
    // Qt delivers the mouse events of a scrolling view to its viewport, so the filter sits there
    // and not on the tree itself.
    List1->viewport()->installEventFilter(this);

    Frame1 = duplicateFrame(this, "Frame1", QStringLiteral("Suchoption"), "rgb(0,255,255)", 120, 1800, 3975, 1095);
    Label1 = placeControl<QLabel>(Frame1, QStringLiteral("Label1"), 120, 240, 2100, 495);
    Label1->setText(QStringLiteral("Gesucht werden soll nach doppelten Einträgen im:"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: rgb(0,255,255); background: transparent; font-size: 7pt;"));
    Combo1 = placeControl<QComboBox>(Frame1, QStringLiteral("Combo1"), 2280, 260, 1575, 315);
    Combo1->setStyleSheet(QStringLiteral("QComboBox { color: rgb(0,255,0); background: black; }"));
    Label3 = placeControl<QLabel>(Frame1, QStringLiteral("Label3"), 120, 720, 3735, 275);
    Label3->setFrameShape(QFrame::Panel);
    Label3->setFrameShadow(QFrame::Sunken);
    // Starts with width 0 and grows with the search. `Label2` is created afterwards and so lies
    // above it, with a transparent background that lets the bar show behind the text.
    ProgressBar = placeControl<QLabel>(Frame1, QStringLiteral("ProgressBar"), 130, 740, 0, 235);
    ProgressBar->setStyleSheet(QStringLiteral("background: rgb(128,128,255);"));
    Label2 = placeControl<QLabel>(Frame1, QStringLiteral("Label2"), 160, 750, 3700, 255);
    Label2->setText(QStringLiteral("Bereit..."));
    Label2->setStyleSheet(QStringLiteral("color: rgb(64,64,64); background: transparent; font-weight: bold;"));

    Frame3 = duplicateFrame(this, "Frame3", QStringLiteral("Hinweis !"), "rgb(255,0,0)", 4200, 1800, 4695, 1095);
    lblHinweis = placeControl<QPlainTextEdit>(Frame3, QStringLiteral("lblHinweis"), 120, 240, 4455, 735);
    lblHinweis->setReadOnly(true);
    lblHinweis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblHinweis->setStyleSheet(QStringLiteral("color: rgb(255,0,0); background: black;"));
    lblHinweis->setPlainText(duplicateInitialNote);

    Command1 = placeControl<QPushButton>(this, QStringLiteral("Command1"), 9120, 1920, 1695, 375);
    Command1->setText(duplicateStartCaption);
    Command1->setToolTip(QStringLiteral("Doublettensuche starten"));
    Command2 = placeControl<QPushButton>(this, QStringLiteral("Command2"), 9120, 2520, 1695, 375);
    Command2->setText(QStringLiteral("      Beenden"));
    Command2->setToolTip(QStringLiteral("Beenden"));

    Frame2 = duplicateFrame(this, "Frame2", QStringLiteral("Details"), "rgb(0,255,255)", 120, 3000, 10695, 1455);
    List3 = placeControl<QListWidget>(Frame2, QStringLiteral("List3"), 120, 240, 10455, 1110);
    List3->setStyleSheet(QStringLiteral("QListWidget { color: rgb(0,255,0); background: black; }"));
    List3->setMouseTracking(true);
    List3->installEventFilter(this);

    Menue = new QMenu(this);
    Menue->setObjectName(QStringLiteral("Menue"));
    InPapierkorb = Menue->addAction(QStringLiteral("Markierte Datei in den Windows-Papierkorb verschieben"));
    InPapierkorb->setObjectName(QStringLiteral("InPapierkorb"));
    Menue->addSeparator();
    AusMAloeschen = Menue->addAction(QStringLiteral("Markierte Datei aus Musikarchiv löschen"));
    AusMAloeschen->setObjectName(QStringLiteral("AusMAlöschen"));
    // `exec` runs its own event loop until the menu is gone, so answers for the details can arrive
    // while the menu is open.
    popupMenu = [](QMenu* menu, const QPoint& at) { menu->exec(at); };

    // `activated` tells of a choice by the user, not of `setCurrentIndex`, so choosing the first
    // entry below does not run the handler.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &frmDoubletten::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(InPapierkorb, &QAction::triggered, this, &frmDoubletten::InPapierkorb_Click);
    connect(AusMAloeschen, &QAction::triggered, this, &frmDoubletten::AusMAloeschen_Click);

    // Loading: the width of the main window less 100 twips, the options, the bar, the details' tab stops.
    const int width = mainWindow ? pixelsToTwips(mainWindow->frameGeometry().width()) - 100 : 10905;
    Combo1->addItems({QStringLiteral("Datei-Namen"), QStringLiteral("Titel des ID3Tag")});
    Combo1->setCurrentIndex(0);
    fitTexts();
    // The window follows the main window but does not open narrower than 10905 twips: a main
    // window of 12000 twips gives 11900, while one of 9000 gives 8900 and so falls back to 10905.
    resize(twipsToPixels(std::max(width, 10905)), twipsToPixels(4560));
    ListBoxTabStops(List3, {45, 140, 180, 280, 338, 440});
    if (mainWindow)
        moveFrame(*this, mainWindow->frameGeometry().topLeft() + QPoint(twipsToPixels(50), twipsToPixels(600)));
}

frmDoubletten::~frmDoubletten() = default;

// Called once, from the constructor. It adds its extra width to the present geometry, so a call
// repeated before the box had caught up with its size hint would move the frames again.
void frmDoubletten::fitTexts()
{
    // "Titel des ID3Tag" is wider than the option box's design width: the box and its frame grow, the
    // note beside them gives way.
    ensurePolished();
    // The missing width in pixels, or 0 where the design width is enough; all the shifts below use
    // this one number.
    const int extra = std::max(0, Combo1->sizeHint().width() - Combo1->width());
    Combo1->resize(Combo1->width() + extra, Combo1->height());
    Frame1->resize(Frame1->width() + extra, Frame1->height());
    // Moves just the left edge. The right edge stays where it was, so the frame loses exactly the
    // width that the option frame gained.
    Frame3->setGeometry(Frame3->geometry().adjusted(extra, 0, 0, 0));
    lblHinweis->resize(lblHinweis->width() - extra, lblHinweis->height());
    // The right edge as designed, 4200 + 4695 = 8895 twips apart from pixel rounding.
    // `resizeEvent` takes it as the upper limit for the note.
    hintRight_ = pixelsToTwips(Frame3->geometry().x() + Frame3->width());
    const int needed = buttonWidthFor(Command1, {duplicateStartCaption, duplicateCancelCaption});
    // The design width of 1695 twips is the lower limit; a font with wide letters can only raise
    // it.
    buttonWidth_ = std::max(buttonWidth_, double(pixelsToTwips(needed)));
}

// The width is in twips, like the positions of the other controls. The sink calls this during a
// search, and `Combo1_Click` uses it to return to the idle state.
void frmDoubletten::setProgress(const QString& text, int width)
{
    Label2->setText(text);
    setTwips(ProgressBar, TwipEdge::Width, width);
}

void frmDoubletten::Combo1_Click() { setProgress(QStringLiteral("Bereit..."), 0); }

// One button starts and cancels. While a search runs, its click arrives nested inside the first
// call, so it just sets the cancel in motion and returns; the outer call then tidies up once
// `runDuplicateSearch` comes back.
void frmDoubletten::Command1_Click()
{
    if (running_) {
        cancelRun();
        return;
    }
    rows->clear();
    setTwips(ProgressBar, TwipEdge::Width, 0);
    FehlendeDateienGelistet = false;
    lblHinweis->setPlainText(QStringLiteral("Bitte warten ..."));
    // Lets the emptied list and the waiting note appear before the search takes over this thread.
    seams().clock->letWindowAnswer();
    // The flag stays set after a cancelled search. Without this reset the sink would report a
    // cancel to the new search from its first question on.
    SucheAbbrechen = false;
    Command1->setText(duplicateCancelCaption);
    // "Beenden" is off during a search, but the close button of the title bar still works;
    // `closeEvent` deals with that case.
    Command2->setEnabled(false);
    // The option holds for the whole run, whatever the list shows meanwhile.
    const DuplicateOption option = Combo1->currentIndex() == 0 ? DuplicateOption::FileNames : DuplicateOption::Titles;
    running_ = true;
    RunSink sink(*this);
    // Returns after the search has ended, whether finished, cancelled or failed. The sink refers
    // to this window, which `closeEvent` keeps alive while `running_` is set.
    const DuplicateOutcome outcome = runDuplicateSearch(data1_.databaseName(), option, sink);
    running_ = false;

    switch (outcome.end) {
    // This end disables the start button instead of calling `endRun`, and nothing in this class
    // enables it again; another search needs a new window.
    case DuplicateOutcome::End::Empty:
        lblHinweis->setPlainText(QStringLiteral("Suche nicht möglich"));
        Command1->setEnabled(false);
        Command2->setEnabled(true);
        break;
    case DuplicateOutcome::End::Failed:
        lblHinweis->setPlainText(QStringLiteral("Suche nicht möglich"));
        // A window already hidden by a close shows no box; it just ends below.
        if (!closeAfterRun_)
            seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                        QStringLiteral("Das Musikarchiv konnte nicht gelesen werden:\n%1")
                                            .arg(outcome.error),
                                        QMessageBox::Ok, QMessageBox::Ok);
        endRun();
        break;
    case DuplicateOutcome::End::MissingFiles:
        if (!closeAfterRun_)
            seams().dialogs->messageBox(this, QMessageBox::Warning, QStringLiteral("Hinweis"),
                                        missingFilesMessage(outcome.missing), QMessageBox::Ok, QMessageBox::Ok);
        lblHinweis->setPlainText(QStringLiteral("Löschen Sie bitte die oben aufgelisteten Titel aus dem Musikarchiv "
                                                "und wiederholen Sie anschliessend die Suche."));
        // Read by `List1_MouseUp`: while the rows list missing files there is nothing to move, so
        // the menu offers deletion from the archive but not the trash.
        FehlendeDateienGelistet = true;
        endRun();
        break;
    case DuplicateOutcome::End::Finished:
        // Marks the column that was compared: the path for a search by file names, the title for
        // one by tag titles. It uses the option saved at the start, since the box can be changed
        // during the search.
        rows->setRedColumn(option == DuplicateOption::FileNames ? DuplicateList::ColPfad : DuplicateList::ColTitel);
        lblHinweis->setPlainText(duplicatesFoundText(option, outcome.listed));
        seams().clock->letWindowAnswer();
        // A cancelled search can also come back as Finished. Its rows so far are taken out again,
        // so no partial result stays in the list.
        if (outcome.cancelled) {
            lblHinweis->setPlainText(QStringLiteral("Suche abgebrochen ..."));
            rows->clear();
        }
        endRun();
        break;
    }
    // Carries out the close that `closeEvent` put off. `running_` is false by now; if a file is
    // still on its way to the trash, `closeEvent` puts the close off once more and
    // `closeIfWaiting` completes it.
    if (closeAfterRun_)
        close();
}

// The flag is for the search's own steps; `quit` is for a wait in a nested event loop, which would
// not look at the flag until it ended. The pointer is null when there is no such wait.
// `closeEvent` also calls this when just a move to the trash is pending; the next start clears the
// flag.
void frmDoubletten::cancelRun()
{
    SucheAbbrechen = true;
    if (filesWait_)
        filesWait_->quit();
}

void frmDoubletten::endRun()
{
    Command1->setText(duplicateStartCaption);
    Command2->setEnabled(true);
}

void frmDoubletten::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    detailsOpen_.setOpen(open, deadline);
}

// Stops the chain at whichever stage it has reached: the look at the path, the open or the read of
// the tags.
void frmDoubletten::dropDetails()
{
    detailsLook_->drop();
    detailsOpen_.cancel();
    // Draws a new number and takes it at once. A read still under way then holds an outdated
    // number and its answer is ignored, while nothing counts as outstanding any more.
    detailsRead_.take(detailsRead_.ask());
}

// The remembered number can outlive its row, for example when a new search clears the list. Asking
// the list each time keeps the delete commands from acting on a record that is no longer shown.
qint64 frmDoubletten::clickedRecord() const { return rows->rowOfRecord(clickedNr_) >= 0 ? clickedNr_ : 0; }

void frmDoubletten::List1_MouseUp(Qt::MouseButton button, const QPoint& globalPos)
{
    if (rows->rowCount() == 0)
        return;
    const int r = List1->currentIndex().row();
    if (r < 0)
        return;
    // A copy, not a reference: the callbacks below run later, when the list may have been cleared
    // or its rows moved.
    const DuplicateRow row = rows->row(r);
    // A separator stands for no record. It clears the remembered number and the details, so the
    // delete commands find nothing to work on.
    if (row.separator) {
        clickedNr_ = 0;
        dropDetails();
        List3->clear();
        return;
    }
    clickedNr_ = row.nr;
    // The grid shows the records of this path, matched as it stands.
    data1_.setRecordSource(
        ArchiveQuery().where(ArchiveCondition::equals(Field::Pfad, row.pfad)).thenByArtistAndTitle());
    data1_.refresh();
    List3->clear();
    dropDetails();
    // The file is looked at, opened and read beside the window; a later click drops the answers.
    detailsLook_->look(row.pfad, [this, row](PathLook file) {
        // A path that is not a file ends the chain here, and the details list stays empty.
        if (!file.isFile())
            return;
        detailsOpen_.open(row.pfad, [this, row](std::unique_ptr<audio::Decoder> decoder) {
            // The number is drawn when the open has answered and compared when the read has. If
            // another click came in between, `dropDetails` has made it outdated, and the lines are
            // not added to a list that now belongs to another row.
            const quint64 number = detailsRead_.ask();
            runBeside<DuplicateFileFacts>(
                *this,
                [path = row.pfad, opened = std::make_shared<std::unique_ptr<audio::Decoder>>(std::move(decoder))] {
                    // The decoder can be moved but not copied. The shared pointer around it makes
                    // the lambda copyable, and the move takes the decoder out, so the work can be
                    // done once.
                    return readFileFacts(path, std::move(*opened));
                },
                [this, row, number](DuplicateFileFacts facts) {
                    if (detailsRead_.take(number))
                        List3->addItems(duplicateDetailLines(row, facts));
                },
                kNoDeadline);
        });
    });
    if (button == Qt::RightButton) {
        InPapierkorb->setEnabled(!FehlendeDateienGelistet);
        AusMAloeschen->setEnabled(true);
        popupMenu(Menue, globalPos);
    }
}

// The returned text begins with a colon or a comma because `sayRecordStays` appends it directly to
// its unfinished sentence.
QString frmDoubletten::deleteClickedRecord(qint64 nr)
{
    if (!data1_.deleteRecord(nr)) {
        // A full disk is no other program's doing.
        return isDiskFullText(data1_.lastError())
                   ? QStringLiteral(": %1.").arg(data1_.lastError())
                   : QStringLiteral(", das Musikarchiv wird von einem anderen Programm benutzt oder ist schreibgeschützt.");
    }
    // The row goes after the record has been deleted. Its position is looked up now, as the list
    // may have changed while a file was being moved.
    rows->removeRowAt(rows->rowOfRecord(nr));
    // Counts with the default query, because a click on a row has narrowed the record set of
    // `data1_` to one path.
    emit archiveCountChanged(data1_.database().countIds(ArchiveQuery::defaultQuery()));
    return {};
}

void frmDoubletten::sayRecordStays(const QString& why, const QString& more)
{
    seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                QStringLiteral("Der Titel konnte nicht aus dem Musikarchiv gelöscht werden") + why + more,
                                QMessageBox::Ok, QMessageBox::Ok);
}

// Called after each finished move, and it may come too early: with two moves pending, the first to
// finish finds `trashing_` not yet empty and leaves the close to the second.
void frmDoubletten::closeIfWaiting()
{
    if (closeAfterRun_ && !running_ && trashing_.isEmpty())
        close();
}

void frmDoubletten::InPapierkorb_Click()
{
    const qint64 nr = clickedRecord();
    // Stops where no row is remembered, where this record's file is already being moved, or where
    // the record has meanwhile left the archive.
    if (nr == 0 || trashing_.contains(nr) || !data1_.database().record(nr).isValid())
        return;
    // The file first, checked in the trash, then the record: a file the trash did not take whole stays where it
    // was with its record, and a record that cannot go brings its file back. The move looks at the user's file and
    // the trash's folders beside the window; the window goes only once it has answered.
    const QString path = rows->row(rows->rowOfRecord(nr)).pfad;
    struct Move {
        bool answered = false; // false: no worker could be had
        bool moved = false;
        QString error;
        QString trashed;
    };
    // Entered before the work starts, so a second command for the same record, or a close, already
    // finds it. Every path through the answers below has to remove it again, or the window could
    // no longer close.
    trashing_.insert(nr);
    runBeside<Move>(
        *this,
        [path] {
            // Sets `answered` to true. A `Move` that comes back with its default false was never
            // filled by this work, and the message then uses a system error text instead of the
            // empty `error`.
            Move move {true};
            move.moved = seams().files->moveToTrash(path, &move.error, &move.trashed);
            return move;
        },
        [this, nr, path](Move move) {
            if (!move.moved) {
                trashing_.remove(nr);
                seams().dialogs->messageBox(
                    this, QMessageBox::Warning, programName(),
                    QStringLiteral("Die Datei \"%1\" konnte nicht in den Papierkorb verschoben werden:\n%2\nDer Titel "
                                   "bleibt im Musikarchiv.")
                        .arg(FileNameOnly(path), move.answered ? move.error : systemErrorText(EAGAIN)),
                    QMessageBox::Ok, QMessageBox::Ok);
            } else if (const QString why = deleteClickedRecord(nr); !why.isEmpty()) {
                // The file is back in its place before the box says why: nothing stands between its move and its
                // put-back, and the program's end waits for the put-back.
                runBeside<bool>(
                    *this, asEndingWork([trashed = move.trashed, path] { return restoreFromTrash(trashed, path); }),
                    [this, nr, why, trashed = move.trashed](bool back) {
                        // Removed just now, after the put-back: until then the record's commands
                        // stay blocked and the window stays alive.
                        trashing_.remove(nr);
                        sayRecordStays(why, back ? QStringLiteral("\nDie Datei wurde nicht in den Papierkorb verschoben.")
                                                 : QStringLiteral("\nDie Datei liegt im Papierkorb: %1").arg(trashed));
                        closeIfWaiting();
                    },
                    kNoDeadline);
                // Skips the call of `closeIfWaiting` below, since the record is still in
                // `trashing_`; the put-back's own answer makes that call.
                return;
            } else {
                trashing_.remove(nr);
            }
            closeIfWaiting();
        },
        kNoDeadline);
}

// Deletes the record and leaves the file where it is. A record whose file is on its way to the
// trash is refused, because the answer to that move deletes the record itself.
void frmDoubletten::AusMAloeschen_Click()
{
    const qint64 nr = clickedRecord();
    if (nr == 0 || trashing_.contains(nr) || !data1_.database().record(nr).isValid())
        return;
    if (const QString why = deleteClickedRecord(nr); !why.isEmpty())
        sayRecordStays(why);
}

bool frmDoubletten::eventFilter(QObject* watched, QEvent* event)
{
    // On release the tree has already handled the press, so its current index is the row that
    // `List1_MouseUp` reads.
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        List1_MouseUp(mouse->button(), mouse->globalPosition().toPoint());
    } else if (watched == List3 && event->type() == QEvent::MouseMove) {
        activateWindow();
    }
    // Passes the event on, so the views still react to the mouse as usual.
    return QWidget::eventFilter(watched, event);
}

void frmDoubletten::closeEvent(QCloseEvent* event)
{
    // A run stops first; the window goes once it has unwound, and once the moves to the trash have answered.
    if (running_ || !trashing_.isEmpty()) {
        cancelRun();
        closeAfterRun_ = true;
        hide();
        // Without this the close would go through and delete the window under the running search
        // or the pending answers.
        event->ignore();
        return;
    }
    // Restored before the window goes, as a clicked row may have left the main window showing a
    // single path.
    data1_.setRecordSource(ArchiveQuery::defaultQuery());
    data1_.refresh();
    QWidget::closeEvent(event);
}

void frmDoubletten::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double w = pixelsToTwips(width());
    setTwips(List1, TwipEdge::Width, w - 340);
    const double list = w - 340;
    const double side = list / 100 * 21.5;
    setColumnTwips(List1, 1, side);
    setColumnTwips(List1, 2, side);
    // The last heading, "Dateigröße", needs more than 1000 twips in most fonts.
    const double size = std::max(1000.0, double(pixelsToTwips(List1->header()->sectionSizeHint(3))));
    setColumnTwips(List1, 3, size);
    setColumnTwips(List1, 0, list - 2 * side - size - 400);
    setTwips(Frame2, TwipEdge::Width, w - 340);
    setTwips(List3, TwipEdge::Width, w - 580);
    // With the design width the buttons start at 10905 - 1695 - 220 = 8990.
    const double buttonLeft = w - buttonWidth_ - 220;
    for (QPushButton* button : {Command1, Command2}) {
        setTwips(button, TwipEdge::Left, buttonLeft);
        setTwips(button, TwipEdge::Width, buttonWidth_);
    }
    // Wider buttons take their room from the note, which keeps its gap of 225 to them.
    const double hintRight = std::min(hintRight_, buttonLeft - 225);
    // The width is reckoned from the frame's present left edge, which `fitTexts` may have moved.
    // With the buttons at 8990 the right edge becomes min(8895, 8765) = 8765, so a frame starting
    // at 4200 is 4565 wide.
    setTwips(Frame3, TwipEdge::Width, hintRight - twips(Frame3, TwipEdge::Left));
    // The 240 are the margins of 120 on either side of the text.
    setTwips(lblHinweis, TwipEdge::Width, twips(Frame3, TwipEdge::Width) - 240);
}

} // namespace sonavi
