#pragma once
// The popup commands that exchange the active playlist with playlist files of other players:
// "Titel aus Playliste (m3u) hinzufügen" and "Titel als Playliste (m3u) speichern".

#include "platform/audio/openbeside.h"
#include "playlists/Playlist.h"
#include "playlists/playlistfile.h"

#include <chrono>
#include <functional>
#include <memory>

namespace sonavi {

class PlaylistControls;

// A playlist file read beside the window: how the read ended, and the rows it gives.
struct M3uRows {
    PlaylistFileResult::Status status = PlaylistFileResult::ReadFailed;
    QList<PlaylistEntry> rows;
};
// Reads a playlist file (readPlaylistFile) into rows of a list: title, artist and duration as gathered, the path.
// It looks at the files: run it beside the window, where the rows are made too.
M3uRows readM3uRows(const QString& path);

// m3uLesen: appends the rows read from a playlist file to List(AktiveListe) in one step, or shows "Keine gültige
// m3u Datei!" when the file holds no accepted path. False when the file could not be read (then no row has been
// added).
bool m3uLesen(PlaylistControls& controls, M3uRows read);

// Click of m3uHinzufuegen: asks for a playlist file and reads it beside the window into the active list.
void m3uHinzufuegen_Click(PlaylistControls& controls);

// One-off length measurements (the m3u export): the scratch stream and the path being measured. The
// stream of the last measurement stays held until the next one or the end of the measurement.
struct LengthMeasurement {
    LengthMeasurement() = default;
    LengthMeasurement(const LengthMeasurement&) = delete;
    LengthMeasurement& operator=(const LengthMeasurement&) = delete;
    ~LengthMeasurement();

    // The play length of the file at path, opened beside the window, in whole seconds (half to even); -1
    // when the file cannot be measured (no decoder: it did not open).
    int measureSeconds(const QString& path, std::unique_ptr<audio::Decoder> decoder);

    quint32 TempStream = 0;
    QString CurrentFilePath;
};

// The export lines of a list's rows, each measured with seconds.
QList<M3uExportRow> m3uExportRows(const QList<PlaylistEntry>& rows, const std::function<int(const QString&)>& seconds);

// Click of m3uSpeichern: writes the active list as an extended m3u file. The titles' files are opened
// beside the window, one after another with open, and the file is written beside it once the last has answered;
// a newer export supersedes one still measuring. Its run is the child "m3uExport" of controls meanwhile.
void m3uSpeichern_Click(PlaylistControls& controls, const audio::DecoderOpen& open = audio::openDecoder,
                        std::chrono::milliseconds deadline = audio::kOpenDeadline);

} // namespace sonavi
