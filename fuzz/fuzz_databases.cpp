// The databases: a playlist file (".wil") read into two lists, and an archive file (".mav") queried.
#include "fuzz_support.h"

#include "archive/archivedatabase.h"
#include "archive/archivequery.h"
#include "playlists/Playlist.h"
#include "playlists/playlistdatabase.h"

#include <QFile>

// The same bytes are tried as both kinds of database, one after the other. No result is checked,
// so a finding is a crash, a hang or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const QString wil = fuzz::writeInput(QStringLiteral("liste.wil"), data, size);
    if (isPlaylistDatabase(wil)) {
        Playlist list1(1), list2(2);
        readPlaylists(wil, &list1, &list2);
    }
    // SQLite's side files go too: a log left behind could be replayed into the next input of this
    // name.
    QFile::remove(wil + QStringLiteral("-wal"));
    QFile::remove(wil + QStringLiteral("-shm"));

    const QString mav = fuzz::writeInput(QStringLiteral("archiv.mav"), data, size);
    {
        // The block closes the archive before its side files are removed.
        ArchiveDatabase archive;
        if (archive.open(mav)) {
            // At most 50 records are read, which bounds a run: 3 ids give 3, 5,000 give 50.
            if (const auto ids = archive.selectIds(ArchiveQuery::defaultQuery()))
                archive.records(std::span<const qint64>(ids->data(), std::min<size_t>(ids->size(), 50)));
            archive.idsWithPath(QStringLiteral("/musik/titel.mp3"));
        }
    }
    QFile::remove(mav + QStringLiteral("-wal"));
    QFile::remove(mav + QStringLiteral("-shm"));
    return 0;
}
