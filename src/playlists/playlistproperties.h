#pragma once
// "&Eigenschaften" of the playlist popup: the number of titles of the active list, their total playing
// time and the total size of their files, in the program's message window.

#include "core/playlength.h"
#include "core/seams.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace sonavi {

class PlaylistControls;
class Playlist;

// Bytes as the program has always shown them: bytes / 1000000 × 0.9525 with one decimal and " MB".
QString storageText(qint64 bytes, const QLocale& locale);

struct PlaylistTotals {
    int titles = 0;
    qint64 seconds = 0;
    std::optional<qint64> bytes; // none until the files have answered
};
// The titles and their playing time; the files are not looked at.
PlaylistTotals playlistTotals(const Playlist& list);
// The bytes of the files: a file whose length cannot be read adds nothing.
qint64 storageBytes(const QList<PathLook>& files);

// The message window of the properties of a list named name.
MessageWindowRequest playlistPropertiesWindow(const PlaylistTotals& totals, const QString& name,
                                              const QLocale& locale);

// Click of EigenschaftenWiedergabeliste: the properties of List(AktiveListe).
void EigenschaftenWiedergabeliste_Click(PlaylistControls& controls);

} // namespace sonavi
