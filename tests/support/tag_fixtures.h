#pragma once
// Audio files for the tag tests: a tone written as WAV here, encoded by lame or oggenc, tags written
// through TagLib.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace TagLib {
namespace ID3v2 { class Tag; }
namespace Ogg { class XiphComment; }
} // namespace TagLib

namespace sonavi::test {

// A 16-bit PCM WAV holding a sine tone.
bool writeToneWav(const QString& path, double seconds, int sampleRate, int channels);

// A tone encoded into path by lame (extra arguments such as "-m", "j", "-b", "128") or by oggenc.
// False when the encoder is missing or fails.
bool makeMp3(const QString& path, int sampleRate, int channels, const QStringList& lameArguments = {},
             double seconds = 1.0);
bool makeOgg(const QString& path, int sampleRate, int channels, const QStringList& oggencArguments = {},
             double seconds = 1.0);
// A FLAC file of a tone, made by flac.
bool makeFlac(const QString& path, int sampleRate, int channels, double seconds = 1.0);

// A small JPEG picture.
QByteArray makeJpeg(int width = 16, int height = 12);

// Edits the ID3v2 tag of an MP3 file through TagLib and writes it as version 2.<version>.
bool editId3v2(const QString& path, const std::function<void(TagLib::ID3v2::Tag&)>& edit, int version = 3);
// Edits the Vorbis comment of an Ogg Vorbis file through TagLib.
bool editVorbisComment(const QString& path, const std::function<void(TagLib::Ogg::XiphComment&)>& edit);

// The ID3v2 tag at the start of a file (header, frames, padding); empty when there is none.
QByteArray id3v2TagBytes(const QString& path);
// The 128-byte ID3v1 tag at the end of a file; empty when there is none.
QByteArray id3v1TagBytes(const QString& path);
// Appends an ID3v1 tag of raw field bytes, as old Windows programs wrote them (Windows-1252).
bool appendRawId3v1(const QString& path, const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment, int track, int genre);

} // namespace sonavi::test
