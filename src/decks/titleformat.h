#pragma once
// What a deck's format and bitrate fields show for a title: the tag library's names for the formats it
// reads, and for the other sounds the decks play (AIFF, 8SVX, tracker modules, Opus...) the name their
// own container gives, with the bitrate the file really has.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace sonavi {

// The format field's text for a format code of the tag library: "OGG" for Ogg Vorbis, "WAV" and "FLAC" for
// those, else "MP3".
QString formatCaption(qint16 formatCode);

// The name of the sound container whose file starts with head (its first 1084 bytes past an ID3v2 tag):
// "WAV", "AIFF", "8SVX", "16SV", "FLAC", "OGG", "OPUS", "MP3", "MOD", "XM", "S3M", "IT"; empty for any other.
QString containerName(const QByteArray& head);

// A tracker module: its file size says nothing of a bitrate.
bool isModuleName(const QString& name);

// The kbit/s that a file of fileBytes holding frames at rate averages; none without a length.
std::optional<int> averageKbps(qint64 fileBytes, qint64 frames, int rate);

// The head containerName reads, of the file at path; empty when it cannot be read.
QByteArray readSoundHead(const QString& path);

} // namespace sonavi
