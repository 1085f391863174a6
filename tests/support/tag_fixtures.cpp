/*
 * Builds small audio files for tests and edits or extracts their tags. The encoders' input is a
 * WAV tone assembled byte by byte in memory, written to a temporary folder and passed to a
 * command-line tool. Structured tag edits go through TagLib, while the raw ID3 helpers work on the
 * file's bytes directly, so they can check or produce a tag without TagLib's interpretation.
 */
#include "support/tag_fixtures.h"
#include "support/audio_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>

namespace sonavi::test {

namespace {

// Writes the lowest byte first, whatever the host's byte order: 0x1234 in 2 bytes gives 34 12.
// bytes must not exceed 4, the width of value.
void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

bool writeToneWav(const QString& path, double seconds, int sampleRate, int channels)
{
    const auto frames = quint32(seconds * sampleRate);
    const quint32 dataBytes = frames * quint32(channels) * 2;
    QByteArray out("RIFF");
    // The RIFF size leaves out its own 8 bytes, so it is the other 36 header bytes plus the
    // samples. One second of 44100 Hz stereo has 176400 data bytes and stores 176436 here.
    appendLe(out, 36 + dataBytes, 4);
    out.append("WAVEfmt ");
    appendLe(out, 16, 4);
    appendLe(out, 1, 2); // PCM
    appendLe(out, quint32(channels), 2);
    appendLe(out, quint32(sampleRate), 4);
    appendLe(out, quint32(sampleRate * channels * 2), 4);
    appendLe(out, quint32(channels * 2), 2);
    appendLe(out, 16, 2);
    out.append("data");
    appendLe(out, dataBytes, 4);
    for (quint32 i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Gives each channel its own pitch, 440 Hz then 880 Hz, so that swapped or mixed
            // channels can be told apart.
            const double hz = 440.0 * (c + 1);
            const auto sample = qint16(std::lround(8000.0 * std::sin(2.0 * M_PI * hz * i / sampleRate)));
            appendLe(out, quint16(sample), 2);
        }
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

bool makeMp3(const QString& path, int sampleRate, int channels, const QStringList& lameArguments, double seconds)
{
    // Removes the intermediate WAV with its folder on return, whether or not the encoder
    // succeeded.
    QTemporaryDir dir;
    const QString wav = dir.filePath("tone.wav");
    return writeToneWav(wav, seconds, sampleRate, channels)
           && runTool("lame", QStringList{"--quiet"} + lameArguments + QStringList{wav, path});
}

bool makeOgg(const QString& path, int sampleRate, int channels, const QStringList& oggencArguments, double seconds)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("tone.wav");
    return writeToneWav(wav, seconds, sampleRate, channels)
           && runTool("oggenc", QStringList{"-Q"} + oggencArguments + QStringList{"-o", path, wav});
}

QByteArray makeJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

bool editId3v2(const QString& path, const std::function<void(TagLib::ID3v2::Tag&)>& edit, int version)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    // Passing true creates the tag when the file has none, so the dereference is valid and edit
    // can start from an empty tag.
    edit(*file.ID3v2Tag(true));
    // StripNone leaves the file's other tags in place, and DoNotDuplicate keeps ID3v1 and ID3v2
    // values from being copied into each other. Every version other than 4 is written as 2.3.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                     version == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
}

bool editVorbisComment(const QString& path, const std::function<void(TagLib::Ogg::XiphComment&)>& edit)
{
    TagLib::Ogg::Vorbis::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    edit(*file.tag());
    return file.save();
}

QByteArray id3v2TagBytes(const QString& path)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() < 10 || !bytes.startsWith("ID3"))
        return {};
    // Four 7-bit bytes of size after the 10-byte header.
    qsizetype size = 0;
    // Each size byte carries 7 bits: 00 00 02 01 means 2 * 128 + 1 = 257, and the result is 267
    // bytes because the stored size excludes the header.
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(bytes[i]) & 0x7F);
    return bytes.left(10 + size);
}

QByteArray id3v1TagBytes(const QString& path)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() < 128 || bytes.mid(bytes.size() - 128, 3) != "TAG")
        return {};
    return bytes.right(128);
}

bool appendRawId3v1(const QString& path, const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment, int track, int genre)
{
    // Cuts or zero-pads to exactly width bytes, which keeps the later fields at their fixed
    // offsets.
    const auto field = [](const QByteArray& value, int width) {
        QByteArray f = value.left(width);
        f.append(QByteArray(width - f.size(), '\0'));
        return f;
    };
    QByteArray tag("TAG");
    tag += field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4);
    // A track above 0 takes the comment's last two bytes, a zero marker and the number, as in
    // ID3v1.1; both forms fill 30 bytes, so the tag totals 128.
    tag += track > 0 ? field(comment, 28) + QByteArray(1, '\0') + QByteArray(1, char(track)) : field(comment, 30);
    tag.append(char(genre));
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(tag) == 128;
}

} // namespace sonavi::test
