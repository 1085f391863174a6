#pragma once
// Creating the archive and playlist databases, appending an imported title, deleting the whole
// archive, and the archive menu's enabling.

#include "archive/archiveschema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QAction;
class QLabel;
class QWidget;

namespace sonavi {

class ArchiveDatabase;
class ArchiveView;
struct Config;

// One imported title's record (Extra2 has no value: a title is not played by being imported).
struct ImportedTitle {
    QString Titel;
    QString Interpret;
    QString Album;
    QString Bewertung;
    QString Extra1;
    QString Stil;
    QString Zeit;
    QString Jahr;
    QString Pfad;
    QString Extra3;
    QString Extra4;
    // The sort keys of Interpret and Titel as they stand (storedSortKey), made by the tag reader's thread;
    // none: the insert makes them. Whoever changes those two fields afterwards resets these.
    std::optional<QByteArray> OrdnungInterpret;
    std::optional<QByteArray> OrdnungTitel;
};

enum class CreateResult {
    Created,   // a new database stands at the path in the global (which the user may have changed)
    Cancelled, // the user cancelled the save dialog; nothing created, the global unchanged
    Failed,    // it could not be made; the error says why, and a file that stood there is kept as it was
};

// Creates an empty archive at the settings' ArchivPfad. When a file stands there already, asks once whether
// to overwrite: Yes replaces it, once its successor is whole; No lets the user name another file in a save
// dialog. Any other failure (a full disk, a missing folder) asks nothing. error, when given, takes the
// reason of a failure.
CreateResult MusikarchivErstellen(Config& settings, QWidget* parent = nullptr, QString* error = nullptr);
// The same for the playlist database at WiedergabelistePfad, with the rows fill writes into it: the file gets
// its name only when they are all in.
CreateResult WiedergabelisteErstellen(Config& settings, QWidget* parent = nullptr, QString* error = nullptr,
                                      const DatabaseFill& fill = {});

// Appends one Daten record from title to the open archive (Bewertung cut to its first 50 characters,
// Extra2 left empty); false and the reason when it fails, for example for a value longer than its field
// or an archive that is not open.
bool TitelInsMusikarchiv(ArchiveDatabase& archive, const ImportedTitle& title, QString* error = nullptr);

// Count label Label19: the count followed by " Titel"; none (the archive cannot be read) is said as such.
QString archiveCountCaption(std::optional<int> count);
// Label19 while the titles that lacked their sort keys are sorted in.
QString sortingCaption(int percent);

// "Alle Titel aus dem Musikarchiv löschen": after two confirmations replaces the archive file by an
// empty one and refreshes data1; label19 then shows the count the archive really holds, and a failed
// re-creation is reported.
void AlleTitelAusMusikarchivLoeschen(Config& settings, ArchiveView& data1, QLabel* label19,
                                     QWidget* parent = nullptr);

// Opening the menu "Musikarchiv": enables Suchen, AlleTitelAusMusikarchivLoeschen, MADrucken and AutoDj
// (items) when the current query holds records, disables them when it holds none, and reports an
// archive whose count cannot be read.
void musikarchivMenuOpening(const ArchiveView& data1, const QList<QAction*>& items, QWidget* parent = nullptr);
// Opening the archive popup menu: GainTitel gets its short caption.
void MenMusikarchivOpening(QAction* GainTitel);

} // namespace sonavi
