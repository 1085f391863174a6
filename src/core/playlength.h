#pragma once
// Play lengths as the archive and the playlists write them.

#include <QString>
#include <optional>

namespace sonavi {

// The seconds of a play length: "m:ss" with any number of minutes, "h:mm:ss", or plain seconds (as m3u
// files give them); none for a text that reads as none of these, or with a number that 64 bits do not hold. Seconds
// past that range (a damaged list's minutes) are the largest number. Every duration text the program adds up is read
// here.
std::optional<qint64> playLength(const QString& text);
// playLength, 0 for none.
qint64 playLengthSeconds(const QString& text);

// Seconds as "hh:mm:ss", each part with at least two digits.
QString playingTimeText(qint64 seconds);

} // namespace sonavi
