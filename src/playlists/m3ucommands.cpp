#include "playlists/m3ucommands.h"

#include "core/appinfo.h"
#include "core/config.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/writewholefile.h"
#include "platform/audio/audio.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"

#include <limits>

namespace sonavi {

bool m3uLesen(PlaylistControls& controls, const QString& path)
{
    const PlaylistFileResult result = readPlaylistFile(path);
    if (result.status == PlaylistFileResult::ReadFailed)
        return false;
    if (result.status == PlaylistFileResult::NoEntries) {
        seams().dialogs->messageBox(controls.form(), QMessageBox::Critical, programName(),
                                    QStringLiteral("Keine gültige m3u Datei!"), QMessageBox::Ok, QMessageBox::Ok);
        return true;
    }
    Playlist* list = controls.playlist(controls.AktiveListe);
    if (!list)
        return true;
    for (const PlaylistFileEntry& e : result.entries)
        list->append(PlaylistEntry {e.title.trimmed(), e.artist, e.duration, {}, {}, e.path});
    return true;
}

void m3uHinzufuegen_Click(PlaylistControls& controls)
{
    const QString path = seams().dialogs->openFileName(controls.form(), QStringLiteral("Playlist Öffnen"), controls.settings().DataFolder,
                                                       QStringLiteral("Playlists (*.m3u)"));
    if (path.isEmpty())
        return;
    if (!m3uLesen(controls, path))
        seams().dialogs->messageBox(controls.form(), QMessageBox::NoIcon, programName(),
                                    QStringLiteral("Diese Playliste konnte nicht eingelesen werden!"), QMessageBox::Ok,
                                    QMessageBox::Ok);
}

LengthMeasurement::~LengthMeasurement()
{
    if (TempStream != 0)
        audio::StreamFree(TempStream);
}

int LengthMeasurement::measureSeconds(const QString& path)
{
    // The stream of the last measurement stays held until the next one.
    if (TempStream != 0)
        audio::StreamFree(TempStream);
    CurrentFilePath = path;
    TempStream = audio::StreamCreateFile(false, path, 0, 0, 0);
    if (TempStream == 0)
        return -1;
    const qint64 bytes = audio::StreamGetLength(TempStream);
    if (bytes < 0)
        return -1;
    const float seconds = audio::ChannelBytes2Seconds(TempStream, quint64(bytes));
    if (seconds < 0)
        return -1;
    // The length is written as a 16-bit number; longer titles are written as unknown.
    const std::int64_t whole = roundHalfEven(seconds);
    return whole > std::numeric_limits<qint16>::max() ? -1 : int(whole);
}

QList<M3uExportRow> m3uExportRows(const Playlist& list, const std::function<int(const QString&)>& seconds)
{
    QList<M3uExportRow> rows;
    for (const PlaylistEntry& e : list.entries()) {
        rows.append({seconds(e.Pfad), e.Interpret, e.Titel, e.Pfad});
    }
    return rows;
}

void m3uSpeichern_Click(PlaylistControls& controls)
{
    const QString path = seams().dialogs->saveFileName(
        controls.form(), QStringLiteral("Titel als Playliste (m3u) speichern"), controls.settings().DataFolder,
        QStringLiteral("Playliste (m3u) (*.m3u)"), QStringLiteral("m3u"));
    if (path.isEmpty())
        return;
    const Playlist* list = controls.playlist(controls.AktiveListe);
    if (!list)
        return;
    // Failures after the dialog are not reported; a failed write leaves the old file as it was.
    LengthMeasurement measurement;
    QList<M3uExportRow> rows =
        m3uExportRows(*list, [&](const QString& title) { return measurement.measureSeconds(title); });
    // A path with a line break would be read back as two lines naming other files: such a row is left out.
    QStringList refused;
    rows.removeIf([&refused](const M3uExportRow& row) {
        const bool broken = row.path.contains(u'\n') || row.path.contains(u'\r');
        if (broken)
            refused << row.path;
        return broken;
    });
    writeWholeFile(path, formatExtendedM3u(rows));
    if (!refused.isEmpty())
        seams().dialogs->messageBox(controls.form(), QMessageBox::Warning, programName(),
                                    QStringLiteral("Diese Titel wurden nicht in die Playliste geschrieben, weil ihr "
                                                   "Dateipfad einen Zeilenumbruch enthält:\n\n%1")
                                        .arg(refused.join(u'\n')),
                                    QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace sonavi
