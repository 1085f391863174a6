#include "playlists/addfromarchive.h"

#include "core/pathlook.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/playlistseam.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"

#include <QApplication>
#include <QPointer>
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

// Duplicate questions, then the add.
void addUnlessRefused(PlaylistControls& controls, const ArchiveRecord& record, int target)
{
    const QString path = record.value(Field::Pfad);
    if (confirmDespiteDuplicates(controls.archiveSide(), path, record.value(Field::Interpret),
                                 record.value(Field::Titel), controls.form()))
        controls.AddtoList(target, record);
}

// The records' files are looked at beside the window, where a share that does not answer holds the look, not the
// window; found gets each record with whether its file exists, on the window's thread.
void lookAtRecords(PlaylistControls& controls, const QList<ArchiveRecord>& records,
                   std::function<void(const QList<ArchiveRecord>&, const QList<PathLook>&)> found)
{
    QStringList paths;
    for (const ArchiveRecord& record : records)
        paths << record.value(Field::Pfad);
    lookBeside(controls, paths, [records, found = std::move(found)](QList<PathLook> looks) { found(records, looks); });
}

} // namespace

void TitelzumPlayerHinzufuegen(PlaylistControls& controls, ArchivePane& archive, int target)
{
    Playlist* list = controls.playlist(target);
    if (!list)
        return;
    list->setSorted(false);
    ArchiveView& data1 = *archive.Data1;
    const auto addFound = [&controls, target](const QList<ArchiveRecord>& records, const QList<PathLook>& looks,
                                              qsizetype first) {
        for (qsizetype k = first; k < records.size(); ++k)
            if (looks[k].isFile())
                addUnlessRefused(controls, records[k], target);
    };
    if (takeAllTitles(*archive.DataGrid2)) {
        QList<ArchiveRecord> records;
        walkAllRecords(data1, [&] { records << data1.current(); }, false);
        lookAtRecords(controls, records,
                      [addFound](const auto& records, const auto& looks) { addFound(records, looks, 0); });
        return;
    }
    if (data1.recordCount().value_or(0) == 0)
        return;
    // The current record's file first: a missing one is reported and nothing is added. The selected records are
    // taken as they are now; the walk over them ends on the last one once they are added.
    QList<ArchiveRecord> records {data1.current()};
    qint64 last = -1;
    for (qint64 bookmark : archive.DataGrid2->selectedBookmarks())
        if (const int row = data1.rowOfBookmark(bookmark); row >= 0) {
            records << data1.recordAt(row);
            last = bookmark;
        }
    const bool current = data1.hasCurrent();
    QPointer<ArchiveView> view(&data1);
    lookAtRecords(controls, records, [&controls, addFound, current, last, view](const auto& records,
                                                                               const auto& looks) {
        if (current && !looks[0].isFile()) {
            showFileMissingMessage(records[0].value(Field::Pfad), controls.form());
            return;
        }
        if (view && last >= 0)
            view->setBookmark(last);
        addFound(records, looks, 1);
    });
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
    controls.playlist(1)->setSorted(false);
    controls.playlist(2)->setSorted(false);
    ArchiveView& data1 = *archive.Data1;
    const bool all = takeAllTitles(*archive.DataGrid2);
    QList<ArchiveRecord> records;
    if (all) {
        walkAllRecords(data1, [&] { records << data1.current(); }, true);
    } else {
        // A selected row whose record is gone is one without a file.
        for (qint64 bookmark : archive.DataGrid2->selectedBookmarks())
            records << (data1.setBookmark(bookmark) ? data1.current() : ArchiveRecord());
    }
    lookAtRecords(controls, records, [&controls, all](const auto& records, const auto& looks) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        int turn = 2;
        for (qsizetype k = 0; k < records.size(); ++k) {
            // Of all titles, a missing file takes no turn; of the selection, every row takes its turn.
            if (all && !looks[k].isFile())
                continue;
            turn = turn == 2 ? 1 : 2;
            if (looks[k].isFile())
                addUnlessRefused(controls, records[k], turn);
        }
        QApplication::restoreOverrideCursor();
    });
}

} // namespace sonavi
