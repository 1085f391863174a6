#pragma once
// A cue sheet's tracks, as far as chapters need them: the sheet's title and, per track, its title,
// performer and start (INDEX 01). Other commands are skipped.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace sonavi::platform::tags {

struct CueTrack {
    QString title;
    QString performer;
    qint64 startMs = 0;
};

struct CueSheet {
    QString title;
    std::vector<CueTrack> tracks;
};

// The sheet in bytes (UTF-8, else Windows-1252); nothing when it has no track, a track lacks its INDEX 01,
// a time is malformed or the starts go backwards.
std::optional<CueSheet> parseCueSheet(const QByteArray& bytes);

} // namespace sonavi::platform::tags
