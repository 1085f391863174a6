/*
 * Carries out the archive's commands on marked titles: deleting, editing, loudness, listening and
 * the crossfade mode. Presses on the icons and on the play mark Label5 come in through one event
 * filter, which sends them to the handlers. Work that belongs to other parts leaves as a signal,
 * or through the tagEditor pointer, which has to be set from outside. Before editing or a loudness
 * change, the files are looked at through look_, and the command goes on in its callback with the
 * paths taken at the start. The pane's grid, data view and settings are shared state, and some
 * commands move the current record.
 */
#include "archive/archivecommands.h"

#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/frmTitelLoeschen.h"
#include "archive/playlistseam.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/program.h"
#include "core/seams.h"
#include "core/settings.h"
#include "core/textcodec.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "core/waitcursor.h"
#include "look/menupictures.h"
#include "look/pictures.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>

namespace sonavi {

namespace {

constexpr int kMp3GainAnswerMs = 5000;

// Goes through the dialogs seam with a single OK button, so the answer needs no handling.
void showPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    seams().dialogs->messageBox(parent, icon, programName(), text, QMessageBox::Ok, QMessageBox::Ok);
}

QString crossfadeToolTip(const QString& mode) { return QStringLiteral("Überblendmodus: ") + mode; }

} // namespace

// A file that is missing, or a path that is no file, does not count as read-only; callers must
// test isFile() for that themselves.
bool isReadOnlyFile(const PathLook& file)
{
    return file.isFile() && !file.writable;
}

// Compares the last three characters without regard to case: "song.Mp3" passes, while "song.flac"
// gives "LAC" and fails.
bool isMp3OrOgg(const QString& path)
{
    const QString type = path.right(3).toUpper();
    return type == QLatin1String("MP3") || type == QLatin1String("OGG");
}

// Finding the program is not enough: it is also run with -v, and a negative result counts as not
// available. The caller sees an empty string in both cases, so one message covers them.
QString availableMp3Gain()
{
    const QString program = findHelperProgram(QStringLiteral("mp3gain"));
    if (program.isEmpty())
        return {};
    return seams().processes->run(program, {QStringLiteral("-v")}, kMp3GainAnswerMs) >= 0 ? program : QString();
}

// Works out which popup items are usable, from the state of the selection. With three of ten rows
// marked, beide, kopfhoerer, loeschen and bearbeiten are on, while wunschzettel and gain, which
// need a single title, are off. Items not assigned on a path keep the defaults of
// ArchivePopupStates.
ArchivePopupStates archivePopupStates(bool empty, bool allSelected, bool multiple, bool audioCdMode)
{
    ArchivePopupStates s;
    if (empty) {
        s.beide = allSelected || multiple;
        s.bearbeiten = false;
    } else {
        s.player1 = s.player2 = true;
        s.beide = allSelected || multiple;
        s.wunschzettel = !allSelected && !multiple;
        s.alleAuswaehlen = s.kopfhoerer = s.loeschen = !allSelected;
        if (!allSelected)
            s.bearbeiten = true;
        s.gain = !allSelected && !multiple;
    }
    // Comes last on purpose: in audio CD mode player 2 is not offered, whatever the selection
    // allowed above.
    if (audioCdMode)
        s.player2 = s.beide = false;
    return s;
}

// Builds the icons and the play mark and connects the grid. The window is the QObject parent and
// so owns this object. The icons must exist before showCrossfadeMode runs, and Label5 before the
// grid's signals can call followCurrentRow.
ArchiveCommands::ArchiveCommands(ArchivePane& archive, const MainFrames& frames)
    : QObject(frames.window)
    , pane(archive)
    , frames_(frames)
    , look_(new LatestLook(this))
{
    setObjectName(QStringLiteral("ArchiveCommands"));
    QWidget* bar = frames.Frame4;
    icon(bar, 1, 9220, 30, 195, 195, QStringLiteral("Titel zum Musikarchiv hinzufügen"));
    icon(bar, 2, 9450, 30, 195, 195, QStringLiteral("Markierten Titel aus Musikarchiv löschen"));
    icon(bar, 3, 9800, 30, 195, 195, QStringLiteral("Markierten Titel bearbeiten (ID3Tag editieren)"));
    icon(bar, 4, 10050, 30, 195, 195,
         QStringLiteral("Lautstärkeanpassung für markierten Titel (aktuelle Wiedergabe wird unterbrochen)"));
    icon(bar, 50, 10400, 30, 195, 195, QStringLiteral("Titel mit Kopfhörer vorhören"));
    icon(bar, 48, 10740, 30, 195, 195, QStringLiteral("Explorer einblenden"));
    // Deck 1 gets icon 46 and deck 2 gets 47, the two numbers that imgMenue_Click treats as the
    // crossfade switch.
    for (int deck = 1; deck <= 2; ++deck)
        icon(frames.deckFrame(deck), 45 + deck, 3855, 360, 195, 165, crossfadeToolTip(pane.settings.CrossfadeMode));
    showCrossfadeMode(pane.settings.CrossfadeMode);

    Label5 = placeControl<QLabel>(bar, QStringLiteral("Label5"), 120, 250, 195, 195);
    Label5->setText(QStringLiteral(">"));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setToolTip(QStringLiteral("Linke Maustaste = Titel anspielen, Rechte Maustaste = Mit Kopfhörer vorhören"));
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->installEventFilter(this);
    // Sets the normal colours. The mark then stays hidden until the grid reports a row to place it
    // in.
    showPreListening(false);
    Label5->hide();

    ArchiveGrid* grid = pane.DataGrid2;
    connect(grid, &ArchiveGrid::plainRowChange, this, [this] {
        Label5->show();
        followCurrentRow();
    });
    connect(grid, &ArchiveGrid::currentRowMoved, this, &ArchiveCommands::followCurrentRow);
    connect(grid, &ArchiveGrid::preListenRequested, this, &ArchiveCommands::ArchivTitelAnspielen);
    connect(grid, &ArchiveGrid::headphoneRequested, this, &ArchiveCommands::ArchivTitelVorhoeren);
}

// Makes one clickable picture and files it under its number in imgMenue, so the index must lie
// within that array. Without a parent nothing is made and the entry is left as it was; code that
// uses an entry has to allow for null.
QLabel* ArchiveCommands::icon(QWidget* parent, int index, double left, double top, double width, double height,
                              const QString& toolTip)
{
    if (!parent)
        return nullptr;
    auto* label = placeControl<QLabel>(parent, indexed("imgMenue", index), left, top, width, height);
    label->setToolTip(toolTip);
    label->setScaledContents(true);
    // The explorer toggle has no menu picture of its own: it shows the folder.
    label->setPixmap(menuPicture(index == 48 ? 20 : index));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    label->show();
    // The position in the array is also the command number: eventFilter finds the label here and
    // passes its index to imgMenue_Click.
    imgMenue[static_cast<size_t>(index)] = label;
    return label;
}

QWidget* ArchiveCommands::window() const { return frames_.window; }

frmTitelLoeschen* ArchiveCommands::deleteWindow() const { return deleteWindow_.get(); }

bool ArchiveCommands::hasSelection() const { return pane.DataGrid2->selectedRowCount(1) > 0; }

// Receives the presses of Label5 and the icons, as labels have no click signal of their own. Other
// events and other objects go on to QObject's filter.
bool ArchiveCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (watched == Label5) {
        // A disabled mark starts nothing, yet the press is still consumed. The held buttons are
        // joined with the pressed one, so the handler sees a left button that was already down.
        if (Label5->isEnabled())
            Label5_MouseDown(press->buttons() | press->button());
        return true;
    }
    for (size_t i = 0; i < imgMenue.size(); ++i) {
        if (imgMenue[i] == watched) {
            // Other buttons are swallowed without effect, so a right click on an icon does not
            // reach the widget behind it.
            if (press->button() == Qt::LeftButton)
                imgMenue_Click(static_cast<int>(i));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The import and the crossfade switch work without a marked row. Commands 2, 3, 4, 48 and 50 leave
// the switch and pass the selection test below it; any other number ends here.
void ArchiveCommands::imgMenue_Click(int index)
{
    switch (index) {
    case 1:
        emit importWindowRequested();
        return;
    case 46:
    case 47:
        UeberblendmodusUmschalten();
        return;
    case 2:
    case 3:
    case 4:
    case 48:
    case 50:
        break;
    default:
        return;
    }
    if (!hasSelection())
        return;
    if (index == 2)
        MarkierteArchivTitelLoeschen();
    else if (index == 3)
        ArchivTitelBearbeiten(false);
    else if (index == 4)
        ArchivTitelLautstaerkeAnpassen();
    else if (index == 48)
        emit explorerToggleRequested();
    else
        ArchivTitelVorhoeren();
}

void ArchiveCommands::Label5_MouseDown(Qt::MouseButtons buttons)
{
    // Left wins when several buttons are down: a right press with the left one held still plays
    // the title.
    if (buttons & Qt::LeftButton)
        ArchivTitelAnspielen();
    else
        ArchivTitelVorhoeren();
}

// Several marked titles are deleted here after a question; one or none goes to the delete window,
// which works on the data view. For that the current record is moved to the last marked row
// beforehand.
void ArchiveCommands::MarkierteArchivTitelLoeschen()
{
    ArchiveView& data1 = *pane.Data1;
    const QList<int> rows = pane.DataGrid2->selectedRows();
    QList<qint64> selected;
    // Rows are turned into bookmarks while the view is unchanged, since row numbers shift once
    // records are deleted.
    for (int row : rows)
        selected << data1.bookmarkAt(row);
    // The walk over the selected rows ends on the last of them: one move, not a search for each row.
    if (!rows.isEmpty())
        data1.setAbsolutePosition(rows.last());
    if (selected.size() > 1) {
        const auto answer = seams().dialogs->messageBox(
            window(), QMessageBox::Warning, QStringLiteral("Löschen"),
            QStringLiteral("Achtung+++ Die markierten Titel aus dem Musikarchiv löschen? +++Achtung"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        // By record number, so that the rows moving up while records go cannot change which ones go; all in
        // one go, so that a locked archive costs one wait, not one per record.
        bool deleted = false;
        {
            // The block ends the wait cursor before a failure message can appear. The view and the
            // count are renewed in either case, so the grid shows what the archive really holds.
            WaitCursor wait;
            deleted = data1.deleteRecords(selected);
            data1.refresh();
            pane.Label19->setText(archiveCountCaption(data1.recordCount()));
            // repaint() draws at once, without waiting for the event loop to come round.
            pane.Label19->repaint();
        }
        if (!deleted)
            showPlainMessage(window(), QMessageBox::Warning,
                             QStringLiteral("Die %1 markierten Titel konnten nicht aus dem Musikarchiv gelöscht "
                                            "werden, das Musikarchiv wird von einem anderen Programm benutzt oder ist "
                                            "schreibgeschützt. Keiner der Titel wurde gelöscht.")
                                 .arg(selected.size()));
        return;
    }
    // A count that cannot be had is taken as 0, so the delete window does not open on an empty or
    // unreadable archive.
    if (data1.recordCount().value_or(0) == 0)
        return;
    frmTitelLoeschen::showFor(deleteWindow_, data1, pane.Label19, window());
    pane.Label19->setText(archiveCountCaption(data1.recordCount()));
    pane.Label19->repaint();
}

// Collects the paths, has the files looked at and then asks the tag editor to open. The list has a
// fixed shape: the record current at the start, the marked ones, then the record on which the walk
// ended. With A current and B and C marked it is A, B, C, C.
void ArchiveCommands::ArchivTitelBearbeiten(bool letEventsRun)
{
    ArchiveView& data1 = *pane.Data1;
    ArchiveGrid& grid = *pane.DataGrid2;
    QList<qint64> selected = grid.selectedBookmarks();
    // With no row marked (a right click on a fresh grid) the editor takes the current record.
    if (selected.isEmpty() && data1.hasCurrent())
        selected << data1.bookmark();
    // The current record's file first, then those of the selected rows; the walk ends on the last of them.
    QStringList paths {data1.value(Field::Pfad)};
    for (qint64 bookmark : std::as_const(selected)) {
        // A bookmark that can no longer be set adds no path, so the list may be shorter than the
        // selection. The current record moves with the walk.
        if (data1.setBookmark(bookmark))
            paths << data1.value(Field::Pfad);
        // Keeps the window responding during a long walk, but lets other handlers run in the
        // middle of it; callers that cannot bear this pass false.
        if (letEventsRun)
            QCoreApplication::processEvents();
    }
    const QString currentPath = data1.value(Field::Pfad);
    paths << currentPath;
    const bool single = selected.size() == 1;
    // Both flags are taken now and copied into the callback, because the selection may have
    // changed by the time the files have been looked at.
    const bool allTitles = grid.AlleTitelAusgewaehlt == 1;
    // The files are looked at beside the window: a share that does not answer holds the look, not the window.
    look_->look(paths, [this, paths, single, allTitles](QList<PathLook> files) {
        // Only a single title is reported as missing. With several, the missing ones are left out
        // of the request below and the rest go on.
        if (single && !files.first().isFile()) {
            showFileMissingMessage(paths.first(), window());
            return;
        }
        TagEditorRequest request;
        // Skips the first and the last entry, which stand for the current record and not for the
        // selection. In A, B, C, C the loop takes k = 1 and 2, that is B and C. files[k] belongs
        // to paths[k].
        for (qsizetype k = 1; k + 1 < paths.size(); ++k)
            if (files[k].isFile())
                request.files << paths[k];
        request.currentPath = paths.last();
        // The type is tested on the last path alone, and not at all when all titles are marked.
        if (!allTitles && !isMp3OrOgg(request.currentPath)) {
            showPlainMessage(window(), QMessageBox::Information,
                             QStringLiteral("Dies ist keine MP3- oder OGG-Datei und kann deshalb nicht bearbeitet "
                                            "werden"));
            return;
        }
        request.readOnly = isReadOnlyFile(files.last());
        ArchiveGrid& grid = *pane.DataGrid2;
        // Locked before the editor is asked, so the rows cannot be changed underneath it. Without
        // an editor, or when it refuses, the lock is taken back at once.
        grid.setEnabled(false);
        // The editor enables the grid when it closes; an editor that does not open leaves it usable.
        if (!tagEditor || !tagEditor->openTagEditor(request))
            grid.setEnabled(true);
    });
}

// Checks in order: the program, the file's existence, its write protection, its type. The first
// failure shows its message and ends the command, so a missing mp3gain is reported before any file
// is touched.
void ArchiveCommands::ArchivTitelLautstaerkeAnpassen()
{
    const QString mp3gain = availableMp3Gain();
    if (mp3gain.isEmpty()) {
        showPlainMessage(window(), QMessageBox::Warning,
                         QStringLiteral("Lautstärkeanpassung konnte nicht gestartet werden!\n\nFür diese Funktion fehlt "
                                        "das Programm „mp3gain“. Bitte installieren Sie das Paket „mp3gain“ (zum "
                                        "Beispiel mit „sudo apt install mp3gain“)."));
        return;
    }
    // The path is copied before the look, so the callback works on the title chosen at the click
    // even if the current record has moved since.
    const QString path = pane.Data1->value(Field::Pfad);
    look_->look(path, [this, path, mp3gain](PathLook file) {
        if (!file.isFile()) {
            showPlainMessage(window(), QMessageBox::Information, QStringLiteral("Die Datei ist nicht vorhanden!"));
            return;
        }
        if (isReadOnlyFile(file)) {
            showPlainMessage(window(), QMessageBox::Information,
                             QStringLiteral("Die Datei ist schreibgeschützt und deshalb ist eine Lautstärkeanpassung "
                                            "nicht möglich, heben Sie bitte den Schreibschutz auf."));
            return;
        }
        // Stricter than isMp3OrOgg: an OGG file can go to the tag editor but is turned away here.
        if (path.right(3).toUpper() != QLatin1String("MP3")) {
            showPlainMessage(window(), QMessageBox::Information,
                             QStringLiteral("Die Lautstärke kann nur bei MP3-Dateien angepasst werden."));
            return;
        }
        emit loudnessWindowRequested(path, mp3gain);
    });
}

void ArchiveCommands::ArchivTitelVorhoeren() { emit headphoneWindowRequested(); }

void ArchiveCommands::ArchivTitelAnspielen() { emit preListenRequested(); }

void ArchiveCommands::UeberblendmodusUmschalten()
{
    // A reference into the settings, so the assignments below change the live mode as well as the
    // text that is written. A mode that is neither of the two is left alone, and nothing is shown
    // or stored.
    QString& mode = pane.settings.CrossfadeMode;
    if (mode == QLatin1String("No Fading"))
        mode = QStringLiteral("Fade-CrossOver");
    else if (mode == QLatin1String("Fade-CrossOver"))
        mode = QStringLiteral("No Fading");
    else
        return;
    showCrossfadeMode(mode);
    writeSetting(pane.settings, QStringLiteral("Mixer"), QStringLiteral("Überblendmodus"), mode);
}

// Brings both deck icons into line with the mode. An unknown mode leaves picture and tooltip as
// they are; a known one whose picture is not found still gets its new tooltip.
void ArchiveCommands::showCrossfadeMode(const QString& mode)
{
    const bool known = mode == QLatin1String("No Fading") || mode == QLatin1String("Fade-CrossOver");
    const QLabel* picture =
        known ? steuerElement(mode == QLatin1String("No Fading") ? QStringLiteral("ImgUEModus(1)")
                                                                 : QStringLiteral("ImgUEModus(3)"))
              : nullptr;
    for (int index : {46, 47}) {
        QLabel* target = imgMenue[static_cast<size_t>(index)];
        // An icon is missing when its deck frame was null in the constructor.
        if (!target)
            continue;
        if (picture)
            target->setPixmap(picture->pixmap());
        if (known)
            target->setToolTip(crossfadeToolTip(mode));
    }
}

// Places the play mark beside its row, and is called again whenever the grid reports that row
// moved.
void ArchiveCommands::followCurrentRow()
{
    // Label5 stands in the row of the last plain row change; a row only added to the selection moves it not.
    ArchiveGrid& grid = *pane.DataGrid2;
    // With no current index the column is -1, which is raised to 0 so that a valid cell can still
    // be asked for its place.
    const QModelIndex row = grid.model()->index(grid.ArchivGridZeile, std::max(0, grid.currentIndex().column()));
    if (!row.isValid() || grid.ArchivGridZeile < 0)
        return;
    const QRect band = grid.visualRect(row);
    // The row's place is given in the viewport, but the label sits in another widget, so the point
    // has to be mapped to the label's parent.
    const QPoint top = grid.viewport()->mapTo(Label5->parentWidget(), band.topLeft());
    // Centres the mark on the row and keeps its x: a row at y 100 with height 20 and a label 14
    // high give 100 + (20 - 14) / 2 = 103.
    Label5->move(Label5->x(), top.y() + (band.height() - Label5->height()) / 2);
    // A row scrolled out of view hides the mark, which would otherwise stand over the header or
    // other controls; it returns when the row does.
    Label5->setVisible(grid.viewport()->rect().intersects(band));
    Label5->raise();
}

// Disabling does more than grey the mark: eventFilter tests the same state and then ignores both
// its left and its right button.
void ArchiveCommands::enablePlayButton(bool enabled) { Label5->setEnabled(enabled); }

// Swaps the whole style sheet. The grey for a disabled mark belongs to the normal look alone, so
// during pre-listening the colours stay the same either way.
void ArchiveCommands::showPreListening(bool preListening)
{
    Label5->setStyleSheet(preListening
                              ? QStringLiteral("QLabel { color: black; background: rgb(255,176,0); font-weight: bold; }")
                              : QStringLiteral("QLabel { color: rgb(0,255,0); background: rgb(32,32,32); "
                                               "font-weight: bold; } QLabel:disabled { color: gray; }"));
}

// Acts on leaving the mode only, and then enables the mark whatever enablePlayButton set before;
// entering the mode changes nothing here.
void ArchiveCommands::showAudioCdMode(bool on)
{
    if (!on)
        Label5->setEnabled(true);
}

} // namespace sonavi
