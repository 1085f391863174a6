#pragma once
// The details of a listed file (the list "Details" of the duplicate window): what the audio engine and the
// tag library say about it, its file times, and the six lines made of them.

#include "platform/audio/audio.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace sonavi {

struct DuplicateRow;

struct DuplicateFileFacts {
    qint32 bitrate = 0;
    QString version;
    qint32 sampleRate = 0;
    QString channelMode;
    double seconds = 0;  // the stream's length
    QDateTime created;   // invalid where the file system records no birth time
    QDateTime modified;
};

// Reads the facts of the file at path: its length from a decoding stream of its decoder (none when it did not
// open), its format from a session of the tag library binding of its own, its times from the file system. What
// cannot be read stays 0 or empty. It reads the user's file: beside the window.
DuplicateFileFacts readFileFacts(const QString& path, std::unique_ptr<audio::Decoder> decoder);

// Minutes and seconds, each cut and with at least two digits: 3725.4 gives "62:05", 59.9 "00:59".
QString duplicatePlayingTime(double seconds);
// "dd.mm.yyyy  hh:mm:ss" of the time in UTC; empty for an invalid time.
QString FileTimeToText(const QDateTime& time);
// The six lines of a listed row whose file exists, pieces joined by tabs.
QStringList duplicateDetailLines(const DuplicateRow& row, const DuplicateFileFacts& facts);

} // namespace sonavi
