#include "playlists/savedplaylists.h"

#include "core/config.h"
#include "core/seams.h"
#include "core/statefiles.h"
#include "core/utilities.h"
#include "archive/archivedatabases.h"
#include "archive/messagewindow.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "playlists/frmWLloeschen.h"
#include "playlists/playlistdatabase.h"
#include "playlists/playlistrows.h"

#include <QLabel>
#include <QSqlDatabase>
#include <optional>

namespace sonavi {

namespace {

QString playlistFolder(const Config& settings)
{
    return settings.DataFolder + QStringLiteral("/Wiedergabeliste/");
}

const QString PlaylistFilter = QStringLiteral("Wiedergabeliste (wil) (*.wil)");

// The open dialog and the delete window list only "*.wil" files: a name typed without it gets it.
QString withPlaylistExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".wil"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".wil");
}

// The question whether to append, seven lines with every second one empty.
bool askAppend(QWidget* parent, const QString& first, const QString& path, const QString& third)
{
    const QString text = QStringList {first, {}, path, {}, third, {}, QStringLiteral("Möchten Sie die Titel anhängen?")}
                             .join(u'\n');
    return seams().dialogs->messageBox(parent, QMessageBox::Question, QStringLiteral("Anhängen"), text,
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void showNewName(PlaylistControls& controls)
{
    controls.WiedergabelisteName = WiedergabelisteNameAusPfad(controls.settings().WiedergabelistePfad);
    showPositionCaption(controls, 1);
    showPositionCaption(controls, 2);
}

void clearLists(PlaylistControls& controls)
{
    controls.playlist(1)->clear();
    controls.playlist(2)->clear();
}

// Both commands end on the default database, replacing again.
void backToDefault(PlaylistControls& controls)
{
    controls.AnhaengenModus = false;
    controls.settings().WiedergabelistePfad = defaultPlaylistDatabasePath(controls.settings());
}

void showProblem(QWidget* parent, const QString& text)
{
    askMessageWindow(parent, QStringLiteral(" Achtung!"), text, true, false, false, QStringLiteral("ok"));
}

} // namespace

void preparePlaylistDatabase(PlaylistControls& controls)
{
    controls.settings().WiedergabelistePfad = defaultPlaylistDatabasePath(controls.settings());
    if (!DateiExistiert(controls.settings().WiedergabelistePfad))
        WiedergabelisteErstellen(controls.settings(), controls.form());
    controls.WiedergabelisteName = QStringLiteral("Standard");
    controls.setCaption(1, {CaptionForm::Start, 7, 0, controls.WiedergabelisteName});
    controls.setCaption(2, {CaptionForm::Start, 7, 0, controls.WiedergabelisteName});
}

void WiedergabelisteSpeichern_Click(PlaylistControls& controls)
{
    QWidget* parent = controls.form();
    controls.AnhaengenModus = false;
    // An existing list is met by the questions below (append, then overwrite), not by the dialog's.
    const QString chosen = seams().dialogs->saveFileName(parent, QStringLiteral("Wiedergabeliste speichern"),
                                                         playlistFolder(controls.settings()), PlaylistFilter, {},
                                                         Dialogs::Overwrite::CallerAsks);
    if (chosen.isEmpty())
        return;
    controls.settings().WiedergabelistePfad = withPlaylistExtension(chosen);
    if (DateiExistiert(controls.settings().WiedergabelistePfad)) {
        controls.AnhaengenModus = askAppend(
            parent, QStringLiteral("Die Titel dieser Wiedergabeliste können an die zu speichernde Wiedergabeliste:"),
            controls.settings().WiedergabelistePfad, QStringLiteral("angehängt werden."));
    }
    QString error;
    bool saved = true;
    if (controls.AnhaengenModus) {
        showNewName(controls);
        saved = controls.ListeSpeichern(&error);
        // The file's rows are read before the lists are cleared: an end meanwhile leaves the lists as they were.
        const QString path = controls.settings().WiedergabelistePfad;
        std::optional<StoredPlaylists> read;
        if (saved)
            read = readStoredPlaylistsBeside(path, true, true, rowLooksFor(controls.settings(), path));
        if (read) {
            clearLists(controls);
            appendStoredRows(std::move(*read), path, controls.playlist(1), controls.playlist(2));
        }
    } else {
        // The new file is made whole, rows included, beside the one it replaces.
        const auto rows = [&controls](const QSqlDatabase& db, QString* reason) {
            return writePlaylistTables(db, controls.playlist(1), controls.playlist(2), false, reason);
        };
        const CreateResult created = WiedergabelisteErstellen(controls.settings(), parent, &error, rows);
        // A refused overwrite whose other-name dialog was cancelled leaves everything as it was.
        if (created == CreateResult::Cancelled) {
            backToDefault(controls);
            return;
        }
        // The name of the file really written (the creation may have let the user choose another).
        showNewName(controls);
        saved = created == CreateResult::Created;
    }
    if (!saved) {
        showProblem(parent, QStringLiteral("Die Wiedergabeliste:\n%1\nkonnte nicht gespeichert werden:\n%2")
                                .arg(controls.settings().WiedergabelistePfad, error));
    }
    backToDefault(controls);
}

void WiedergabelisteOeffnen_Click(PlaylistControls& controls)
{
    QWidget* parent = controls.form();
    const QString chosen = seams().dialogs->openFileName(parent, QStringLiteral("Wiedergabeliste öffnen"),
                                                         playlistFolder(controls.settings()), PlaylistFilter);
    if (chosen.isEmpty())
        return;
    // The file is read whole, beside the window, before anything changes: a foreign or damaged file must not cost
    // the user the lists, nor may the program's end meanwhile.
    std::optional<StoredPlaylists> read =
        readStoredPlaylistsBeside(chosen, true, true, rowLooksFor(controls.settings(), chosen));
    if (!read)
        return;
    if (read->status == StoredPlaylists::NoDatabase) {
        showProblem(parent, QStringLiteral("Die Datei:\n%1\nist keine Wiedergabeliste.").arg(chosen));
        return;
    }
    if (read->status == StoredPlaylists::Damaged) {
        showProblem(parent, damagedPlaylistText(chosen));
        return;
    }
    controls.settings().WiedergabelistePfad = chosen;
    showNewName(controls);
    if (controls.playlist(1)->count() > 0 && controls.playlist(2)->count() > 0) {
        controls.AnhaengenModus =
            askAppend(parent, QStringLiteral("Die Titel der zu öffnenden Wiedergabeliste:"), controls.settings().WiedergabelistePfad,
                      QStringLiteral("können an die vorhandene Wiedergabeliste angehängt werden."));
        if (!controls.AnhaengenModus)
            clearLists(controls);
    }
    appendStoredRows(std::move(*read), chosen, controls.playlist(1), controls.playlist(2));
    // Once more with the counts after the load.
    showPositionCaption(controls, 1);
    showPositionCaption(controls, 2);
    backToDefault(controls);
}

void WLLoeschen_Click(PlaylistControls& controls)
{
    controls.deleteWindow.show(
        [&controls] { return new frmWLloeschen(controls.settings().DataFolder, controls.form()); });
}

} // namespace sonavi
