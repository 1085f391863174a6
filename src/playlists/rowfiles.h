#pragma once
// Which paths a list from outside may bring in. A list holds regular files only: a device, a pipe, a socket or a
// folder named in a list would be opened on a deck and shown as a title it never plays, and a file of the system's
// own folders (/dev, /proc, /sys) is no sound file whatever it is named. A path that names nothing now (a file on a
// share not at hand, a Windows path) stays: a list does not ask whether its files exist. The looks are reads of a
// user's paths: they run beside the window.

#include "core/seams.h"
#include "playlists/Playlist.h"

#include <QHash>
#include <QList>
#include <QString>

namespace sonavi {

// Whether a list refuses path: it names something that is no regular file, lies in the system's own folders, or is
// longer than any file's path can be.
bool refusedRowPath(const QString& path);

// refusedRowPath for the paths of one list, each distinct path looked at once (a list may name a file many times).
class RowPathLooks {
public:
    bool refused(const QString& path);

private:
    QHash<QString, bool> refused_;
};

// Whether a look beside the window (Files::look) at path found a file a deck may play.
bool playableLook(const PathLook& look, const QString& path);

// rows without those whose path is refused.
QList<PlaylistEntry> withoutRefusedPaths(QList<PlaylistEntry> rows);

} // namespace sonavi
