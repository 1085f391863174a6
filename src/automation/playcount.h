#pragma once
// Play counting: a deck start counts its playlist row in the charts at once, an archive play counts
// after 60 seconds; each count stamps the archive record of the same path as last played. The decks
// call these functions; they work on the ArchivePlayTimer that the composition root installs.

#include <QString>

namespace sonavi {

class ArchivePlayTimer;

// Timer3 off and GespielteSekunden 0: a pending count of an archive play is dropped.
void StopArchivePlayTiming();

// Counts the title that a deck started (its playing row's values) on the deck's counter in the charts of
// the data folder and stamps its archive record.
void ChartsAktualisieren(const QString& dataFolder, qint16 deck, const QString& title, const QString& artist,
                         const QString& path);

// Stamps Extra2 ("Zuletzt Gespielt") of the first record of the archive's current record set whose Pfad
// is exactly path; then the record set returns to the record that was current.
void ZuletztGespieltSetzen(const QString& path);

// The timer the functions above work on (none: they count the charts only); returns the one before.
ArchivePlayTimer* setArchivePlayTimer(ArchivePlayTimer* timer);
ArchivePlayTimer* installedArchivePlayTimer();

} // namespace sonavi
