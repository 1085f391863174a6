/*
 * Makes archive and playlist files, appends imported titles and swaps a full archive for an empty
 * one. Both creators run through one loop that tries first and asks when a file stands in the way;
 * it works on the settings' own path string, so another name chosen by the user is in the settings
 * at once. Before a file is replaced, the shared connection is closed if it has that file open.
 * The captions and menu functions take the record count as an optional, so that an unreadable
 * archive stays apart from an empty one.
 */
#include "archive/archivedatabases.h"

#include "core/appinfo.h"
#include "core/config.h"
#include "core/seams.h"
#include "archive/archivedatabase.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"
#include "archive/messagewindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace sonavi {

namespace {

// Texts for the save dialog, needed once the user has answered No to overwriting.
struct CreationTexts {
    QString folder;
    QString filter;
    QString dialogTitle;
};

// The shared archive connection must not keep writing into a file that is being replaced.
void closeSharedArchiveOn(const QString& path)
{
    // Both paths are made absolute before comparing, so a relative and an absolute spelling of one
    // file match. A connection to another file stays open.
    ArchiveDatabase& shared = archiveDatabase();
    if (shared.isOpen() && QFileInfo(shared.path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        shared.close();
}

// path is read and written: a name chosen in the dialog replaces it. There are at most two tries
// and one question. Example: a.mav exists, the user says No and names the new b.mav; path becomes
// b.mav, existing stays Refuse, and the second try creates it or returns Failed.
CreateResult createWithQuestion(QString& path, DatabaseKind kind, const CreationTexts& texts, QWidget* parent,
                                QString* error, const DatabaseFill& fill)
{
    // The first try must refuse, since nobody has agreed to an overwrite yet.
    Existing existing = Existing::Refuse;
    for (bool asked = false;; asked = true) {
        // Checked in each round, because path may have changed to another file since the last one.
        if (existing == Existing::Replace)
            closeSharedArchiveOn(path);
        if (createDatabaseFile(path, kind, error, fill, existing))
            return CreateResult::Created;
        // Only a file that stands there is met by the question; any other failure is the caller's to say.
        if (asked || !QFileInfo::exists(path))
            return CreateResult::Failed;
        const auto answer = seams().dialogs->messageBox(
            parent, QMessageBox::Warning, QStringLiteral("Musikarchiv erstellen"),
            QStringLiteral("Datenbank besteht bereits, soll diese überschrieben werden?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            existing = Existing::Replace;
            continue;
        }
        const QString chosen = seams().dialogs->saveFileName(parent, texts.dialogTitle, texts.folder, texts.filter,
                                                             QStringLiteral("mav"));
        if (chosen.isEmpty())
            return CreateResult::Cancelled;
        // Stored before the second try, so the settings keep the new name even when that try
        // fails.
        path = chosen;
        // Another existing file is replaced only when the user said so to the dialog's question.
        existing = QFileInfo::exists(path) ? Existing::Replace : Existing::Refuse;
    }
}

} // namespace

CreateResult MusikarchivErstellen(Config& settings, QWidget* parent, QString* error)
{
    return createWithQuestion(settings.ArchivPfad, DatabaseKind::Archive,
                              {settings.DataFolder + QStringLiteral("/Musikarchiv/"),
                               QStringLiteral("Musikarchiv (mav) (*.mav)"),
                               QStringLiteral("Bitte Namen für neues Musikarchiv eingeben")},
                              parent, error, {});
}

CreateResult WiedergabelisteErstellen(Config& settings, QWidget* parent, QString* error, const DatabaseFill& fill)
{
    return createWithQuestion(settings.WiedergabelistePfad, DatabaseKind::Playlists,
                              {settings.DataFolder + QStringLiteral("/Wiedergabeliste/"),
                               QStringLiteral("Wiedergabeliste (mav) (*.mav)"),
                               QStringLiteral("Bitte Namen für neue Wiedergabeliste eingeben")},
                              parent, error, fill);
}

bool TitelInsMusikarchiv(ArchiveDatabase& archive, const ImportedTitle& t, QString* error)
{
    // Extra2 is the one text field not set here; append therefore leaves it NULL.
    FieldValues values;
    values.set(Field::Titel, t.Titel);
    values.set(Field::Interpret, t.Interpret);
    values.set(Field::Album, t.Album);
    // A rating of 60 characters is cut to 50, or to 49 when the 50th is the first half of a
    // surrogate pair.
    values.set(Field::Bewertung, leftChars(t.Bewertung, BewertungImportWidth));
    values.set(Field::Extra1, t.Extra1);
    values.set(Field::Stil, t.Stil);
    values.set(Field::Zeit, t.Zeit);
    values.set(Field::Jahr, t.Jahr);
    values.set(Field::Pfad, t.Pfad);
    values.set(Field::Extra3, t.Extra3);
    values.set(Field::Extra4, t.Extra4);
    // Filled by position: the key of Interpret first, then that of Titel. Both have the same type
    // in ImportedTitle, so the order has to be kept by hand.
    const RowSortKeys keys {t.OrdnungInterpret, t.OrdnungTitel};
    if (archive.append(values, &keys))
        return true;
    if (error)
        *error = archive.lastError();
    return false;
}

QString archiveCountCaption(std::optional<int> count)
{
    // An archive that cannot be read is not shown as an empty one.
    return count ? QStringLiteral("%1 Titel").arg(*count) : QStringLiteral("Archiv nicht lesbar");
}

QString sortingCaption(int percent)
{
    return QStringLiteral("Einsortieren: %1 %").arg(percent);
}

void AlleTitelAusMusikarchivLoeschen(Config& settings, ArchiveView& data1, QLabel* label19, QWidget* parent)
{
    // An unreadable archive ends here like an empty one, before the user is asked anything.
    const auto count = data1.recordCount();
    if (!count || *count == 0)
        return;
    const QString title = QStringLiteral(" Löschen");
    // Each answer other than "Ja" ends the deletion.
    if (askMessageWindow(parent, title, QStringLiteral("Achtung!!!, Das gesamte Musikarchiv löschen?"), true, true,
                         false)
        != QLatin1String("Ja"))
        return;
    if (askMessageWindow(parent, title, QStringLiteral("Achtung+++ Sind Sie sicher? +++Achtung"), true, true, false)
        != QLatin1String("Ja"))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The view lets go of the file first, then the shared connection, so that neither holds it
    // while it is replaced.
    data1.closeDatabase();
    // The full archive goes only when its empty successor is whole.
    closeSharedArchiveOn(settings.ArchivPfad);
    QString error;
    // A failure is kept for later: the view has to be opened again and the label renewed in both
    // cases.
    const bool created = createDatabaseFile(settings.ArchivPfad, DatabaseKind::Archive, &error, {}, Existing::Replace);
    data1.setDatabaseName(settings.ArchivPfad);
    data1.refresh();
    // Taken back before the message box, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    // Counted anew and not assumed to be 0: after a failed replacement the old titles are still
    // there.
    if (label19)
        label19->setText(archiveCountCaption(data1.recordCount()));
    if (!created) {
        seams().dialogs->messageBox(parent, QMessageBox::Critical, programName(),
                                    QStringLiteral("Das Musikarchiv konnte nicht neu erstellt werden:\n%1")
                                        .arg(error),
                                    QMessageBox::Ok, QMessageBox::Ok);
    }
}

void musikarchivMenuOpening(const ArchiveView& data1, const QList<QAction*>& items, QWidget* parent)
{
    const auto count = data1.recordCount();
    if (!count) {
        seams().dialogs->messageBox(
            parent, QMessageBox::NoIcon, programName(),
            QStringLiteral("Fehler im Musikarchiv, bitte stellen Sie unter 'Optionen', 'Musikarchiv' den Standard her!"),
            QMessageBox::Ok, QMessageBox::Ok);
        // The items keep the state they had, as no count is known to set them by.
        return;
    }
    for (QAction* item : items) {
        if (item)
            item->setEnabled(*count != 0);
    }
}

void MenMusikarchivOpening(QAction* GainTitel)
{
    if (GainTitel)
        GainTitel->setText(QStringLiteral("Lautstärke des Titel anpassen"));
}

} // namespace sonavi
