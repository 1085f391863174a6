#include "decks/refill.h"

#include "core/config.h"
#include "core/seams.h"
#include "core/trimblanks.h"
#include "archive/archivedatabase.h"
#include "archive/archivequery.h"
#include "archive/archivestate.h"
#include "decks/DeckSet.h"
#include "decks/deckplaylist.h"

namespace sonavi {

void RefillFromArchiveIfLast(const DeckSet& decks, const Config& settings, DeckPlaylist& lists, int deck)
{
    if (decks.deck(2).playsAudioCd() || !settings.RefillFromArchive)
        return;
    const int red = lists.playingRow(deck);
    if (red == 0 || red != lists.rowCount(deck))
        return;

    ArchiveDatabase& archive = archiveDatabase();
    if (!archive.open(settings.ArchivPfad))
        return;
    // Every record in the table's own order; each one, the last included, can be drawn. Only the number of the
    // one drawn is read, not those of every record.
    const auto count = archive.countIds(ArchiveQuery {});
    if (!count || *count <= 0)
        return;
    const int drawn = seams().random->between(0, *count - 1);
    const auto ids = archive.selectIds(ArchiveQuery {}, false, 1, false, drawn);
    if (!ids || ids->empty())
        return;
    const ArchiveRecord record = archive.record(ids->front());
    if (!record.isValid())
        return;
    DeckRow row;
    row.title = trimBlanks(record.value(Field::Titel));
    row.artist = trimBlanks(record.value(Field::Interpret));
    row.length = record.value(Field::Zeit);
    row.sortKey = QString::number(seams().random->between(1, 10000)); // as the playlists make new keys
    row.path = record.value(Field::Pfad);
    lists.appendRow(deck, row);
}

} // namespace sonavi
