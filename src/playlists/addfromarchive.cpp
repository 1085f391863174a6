#include "playlists/addfromarchive.h"

#include "core/utilities.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/playlistseam.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"

#include <QApplication>
#include <functional>

namespace sonavi {

namespace {

// All titles are meant once after "Alle Titel auswählen"; the flag is used up.
bool takeAllTitles(ArchiveGrid& grid)
{
    if (grid.AlleTitelAusgewaehlt != 1)
        return false;
    grid.AlleTitelAusgewaehlt = 0;
    return true;
}

// Every record of the query, from the first; handle sees each as the current record.
void walkAllRecords(ArchiveView& data1, const std::function<void()>& handle, bool letEventsRun)
{
    data1.moveFirst();
    const int count = data1.recordCount().value_or(0);
    for (int k = 0; k < count; ++k) {
        if (data1.hasCurrent())
            handle();
        data1.moveNext();
        if (letEventsRun)
            QCoreApplication::processEvents();
    }
}

// Duplicate questions, then the add; the current record is the title.
void addCurrentUnlessRefused(PlaylistControls& controls, ArchiveView& data1, int target)
{
    const ArchiveRecord record = data1.current();
    const QString path = record.value(Field::Pfad);
    if (confirmDespiteDuplicates(controls.archiveSide(), path, record.value(Field::Interpret),
                                 record.value(Field::Titel), controls.form()))
        controls.AddtoList(target, record);
}

bool currentFileExists(const ArchiveView& data1)
{
    return data1.hasCurrent() && DateiExistiert(data1.value(Field::Pfad));
}

} // namespace

void TitelzumPlayerHinzufuegen(PlaylistControls& controls, ArchivePane& archive, int target)
{
    Playlist* list = controls.playlist(target);
    if (!list)
        return;
    list->setSorted(false);
    ArchiveView& data1 = *archive.Data1;
    const auto handle = [&] {
        if (currentFileExists(data1))
            addCurrentUnlessRefused(controls, data1, target);
    };
    if (takeAllTitles(*archive.DataGrid2)) {
        walkAllRecords(data1, handle, false);
        return;
    }
    if (data1.recordCount().value_or(0) == 0)
        return;
    if (data1.hasCurrent() && !DateiExistiert(data1.value(Field::Pfad))) {
        showFileMissingMessage(data1.value(Field::Pfad), controls.form());
        return;
    }
    for (qint64 bookmark : archive.DataGrid2->selectedBookmarks()) {
        if (data1.setBookmark(bookmark))
            handle();
    }
}

void TitelzumPlayer1hinzufuegen_Click(PlaylistControls& controls, ArchivePane& archive)
{
    TitelzumPlayerHinzufuegen(controls, archive, 1);
}

void TitelzumPlayer2hinzufuegen_Click(PlaylistControls& controls, ArchivePane& archive)
{
    TitelzumPlayerHinzufuegen(controls, archive, 2);
}

void TitelAufBeidePlayerVerteilen_Click(PlaylistControls& controls, ArchivePane& archive)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    controls.playlist(1)->setSorted(false);
    controls.playlist(2)->setSorted(false);
    ArchiveView& data1 = *archive.Data1;
    int turn = 2;
    const auto flip = [&turn] { turn = turn == 2 ? 1 : 2; };
    if (takeAllTitles(*archive.DataGrid2)) {
        // A missing file takes no turn.
        walkAllRecords(
            data1,
            [&] {
                if (currentFileExists(data1)) {
                    flip();
                    addCurrentUnlessRefused(controls, data1, turn);
                }
            },
            true);
    } else {
        // Here every selected row takes its turn, its file missing or not.
        for (qint64 bookmark : archive.DataGrid2->selectedBookmarks()) {
            flip();
            if (data1.setBookmark(bookmark) && currentFileExists(data1))
                addCurrentUnlessRefused(controls, data1, turn);
        }
    }
    QApplication::restoreOverrideCursor();
}

} // namespace sonavi
