#pragma once
// Play counting: a deck start counts its playlist row in the charts at once, an archive play counts
// after 60 seconds; each count stamps the archive record of the same path as last played.

#include <QString>

namespace sonavi {

// Timer3 off and GespielteSekunden 0: a pending count of an archive play is dropped.
void StopArchivePlayTiming();

// Counts the row playingRow (PlayingRow) of the deck's playlist on the deck's counter and stamps its
// archive record.
void ChartsAktualisieren(qint16 deck, qint16 playingRow);

// Stamps Extra2 ("Zuletzt Gespielt") of the first record of the archive's current record set whose Pfad
// is exactly path; then the record set returns to the record that was current.
void ZuletztGespieltSetzen(const QString& path);

// A tick of Timer3: at the 60th second the archive's current record (its bound labels) is counted on
// Archiv and stamped, and the timer stops; GespielteSekunden stays at 60 until a start resets it.
void Timer3_Timer();

} // namespace sonavi
