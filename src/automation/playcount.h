#pragma once
// Play counting: a deck start counts its playlist row in the charts at once, an archive play counts
// after 60 seconds; each count stamps the archive record of the same path as last played. The decks'
// starts reach these functions with the main window's ArchivePlayTimer.

#include <QString>

namespace sonavi {

class ArchivePlayTimer;

// Counts the title that a deck started (its playing row's values) on the deck's counter in the charts of
// the data folder, beside the window through timer's counter, and stamps its archive record through timer
// (none: the charts only, counted at once).
void ChartsAktualisieren(ArchivePlayTimer* timer, const QString& dataFolder, qint16 deck, const QString& title,
                         const QString& artist, const QString& path);

// Stamps Extra2 ("Zuletzt Gespielt") of the first record of the archive's current record set whose Pfad
// is exactly path; then the record set returns to the record that was current. Without a timer nothing.
void ZuletztGespieltSetzen(ArchivePlayTimer* timer, const QString& path);

} // namespace sonavi
