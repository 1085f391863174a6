#pragma once
// Play lengths as the archive and the playlists write them.

#include <QString>

namespace sonavi {

// The seconds of a play length: "m:ss" with any number of minutes, "h:mm:ss", or plain seconds (as m3u
// files give them); 0 for a text that reads as none of these.
qint64 playLengthSeconds(const QString& text);

// Seconds as "hh:mm:ss", each part with at least two digits.
QString playingTimeText(qint64 seconds);

} // namespace sonavi
