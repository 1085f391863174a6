#pragma once
// Files of the formats beyond MPEG and Ogg Vorbis for the tag tests, made by their own tools in the test run.

#include "support/audio_fixtures.h"
#include "tag_files.h"

#include <QFile>

namespace sonavi::test {

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 1-second 44.1 kHz stereo tone encoded by the flac tool with the given extra arguments (tags, pictures).
inline QString makeFlac(const QString& name, const QStringList& flacArguments = {})
{
    const QString wav = QDir::homePath() + "/tone-for-flac.wav";
    const QString path = QDir::homePath() + "/" + name;
    QFile::remove(path);
    if (!writeToneWav(wav, 1.0, 44100, 2))
        return {};
    if (!runTool("flac", QStringList{"--silent", "-f", "-o", path} + flacArguments + QStringList{wav}))
        return {};
    return path;
}

// The first bytes of a file, as a truncated copy beside it.
inline QString truncatedCopy(const QString& path, qsizetype length, const QString& name)
{
    return writeFile(name, fileBytes(path).left(length));
}

} // namespace sonavi::test

namespace sonavi::test {

// A 1-second 440 Hz tone made by ffmpeg into name (the extension picks the container), with the given
// extra output arguments (codec, "-metadata", "title=..." and the like).
inline QString makeWithFfmpeg(const QString& name, const QStringList& outputArguments)
{
    const QString path = QDir::homePath() + "/" + name;
    QFile::remove(path);
    const QStringList arguments = QStringList{"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                                              "sine=frequency=440:duration=1"}
                                  + outputArguments + QStringList{"-y", path};
    return runTool("ffmpeg", arguments) ? path : QString();
}

} // namespace sonavi::test
