#pragma once
// "Abspielbarkeit &prüfen": checks every row of the active list for a file that still exists, searches the
// fixed and network drives for a missing one by its file name and puts a found path into the row, or
// removes the row; then reports the number of titles and errors.

#include "playlists/findfiles.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace sonavi {

class PlaylistControls;

// The report at the end of a check of List(list).
QString playabilityReport(int list, int titles, int errors, bool changed);

// The search for a moved file over the drives of the drives seam, fixed disks first, then network drives;
// the first drive with a match ends it. The folders are read by read on a worker; a progress window with
// "Abbrechen" is shown meanwhile, and the window answers, a cancel included, while a read is pending.
struct MovedFileSearch {
    QStringList results;
    bool cancelled = false;
};
MovedFileSearch searchMovedFile(QWidget* parent, const QString& name, ReadFolder read = readFolder);

// Click of AbspielbarkeitPruefen: the whole check of List(AktiveListe). A check that is running blocks
// a second one.
void AbspielbarkeitPruefen_Click(PlaylistControls& controls);

} // namespace sonavi
