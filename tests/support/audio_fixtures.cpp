#include "support/audio_fixtures.h"

#include "core/toolenvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <sndfile.h>

namespace sonavi::test {

Pcm sine(double seconds, double hz, double amplitude, int rate, int channels)
{
    Pcm pcm{rate, channels, {}};
    const qint64 frames = qint64(seconds * rate);
    pcm.samples.reserve(std::size_t(frames * channels));
    for (qint64 i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double phase = 2.0 * M_PI * hz * double(i) / rate + c * M_PI / 2.0;
            pcm.samples.push_back(qint16(std::lround(std::sin(phase) * amplitude * 32767.0)));
        }
    return pcm;
}

Pcm wobble(double seconds, int rate, int channels)
{
    Pcm pcm{rate, channels, {}};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.1, 0.1);
    const qint64 frames = qint64(seconds * rate);
    for (qint64 i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        for (int c = 0; c < channels; ++c) {
            const double v = 0.4 * std::sin(2.0 * M_PI * (200.0 + 300.0 * t) * t + c) + noise(random);
            pcm.samples.push_back(qint16(std::lround(v * 32767.0)));
        }
    }
    return pcm;
}

namespace {

void put16(QByteArray& b, int v)
{
    char bytes[2];
    qToLittleEndian<qint16>(qint16(v), bytes);
    b.append(bytes, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char bytes[4];
    qToLittleEndian<quint32>(v, bytes);
    b.append(bytes, 4);
}

} // namespace

bool toolEnded(QProcess& process)
{
    const int limit = int(std::chrono::milliseconds(kToolWait).count());
    if (process.waitForFinished(limit))
        return true;
    const QString command = (QStringList {process.program()} + process.arguments()).join(u' ');
    if (process.state() == QProcess::NotRunning) {
        std::fprintf(stderr, "fixture: %s did not run: %s\n", qPrintable(command), qPrintable(process.errorString()));
        return false;
    }
    std::fprintf(stderr, "fixture: a time-out: %s had not ended after %d s, and was killed\n", qPrintable(command),
                 limit / 1000);
    process.kill();
    process.waitForFinished();
    return false;
}

bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // As the program's: without a UTF-8 locale flac writes "Jürgen" as "J##rgen".
    process.setProcessEnvironment(toolEnvironment());
    process.start(program, arguments);
    if (!toolEnded(process))
        return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "fixture: %s failed (%s %d): %s\n",
                     qPrintable((QStringList {program} + arguments).join(u' ')),
                     process.exitStatus() == QProcess::NormalExit ? "exit code" : "crashed, signal", process.exitCode(),
                     process.readAllStandardError().constData());
        return false;
    }
    return true;
}

bool writeWav(const QString& path, const Pcm& pcm, int bits)
{
    QByteArray data;
    for (qint16 s : pcm.samples) {
        if (bits == 8)
            data.append(char(quint8((s >> 8) + 128)));
        else
            put16(data, s);
    }
    const int blockAlign = pcm.channels * bits / 8;
    QByteArray file("RIFF");
    put32(file, quint32(36 + data.size()));
    file.append("WAVEfmt ");
    put32(file, 16);
    put16(file, 1);
    put16(file, pcm.channels);
    put32(file, quint32(pcm.rate));
    put32(file, quint32(pcm.rate * blockAlign));
    put16(file, blockAlign);
    put16(file, bits);
    file.append("data");
    put32(file, quint32(data.size()));
    file.append(data);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}

bool writeModule(const QString& path, int rows)
{
    constexpr int kSampleBytes = 1000;
    QByteArray mod(20, '\0'); // title
    for (int sample = 1; sample <= 31; ++sample) {
        QByteArray header(30, '\0'); // name, length, finetune, volume, loop start, loop length (words, big-endian)
        if (sample == 1) {
            header[22] = char(kSampleBytes / 2 >> 8);
            header[23] = char(kSampleBytes / 2 & 0xFF);
            header[25] = 64;
            header[28] = header[22];
            header[29] = header[23];
        }
        mod += header;
    }
    mod += char(1);   // one position in the song
    mod += char(127);
    mod += QByteArray(128, '\0'); // every position plays pattern 0
    mod += "M.K.";
    QByteArray pattern(64 * 4 * 4, '\0');
    // Row 0, channel 1: sample 1 at period 428 (C-3). The last row breaks to the position after the last.
    pattern[0] = 0x01;
    pattern[1] = char(0xAC);
    pattern[2] = 0x10;
    pattern[(rows - 1) * 16 + 2] = 0x0D;
    mod += pattern;
    for (int i = 0; i < kSampleBytes; ++i)
        mod += char((i / 16) % 2 ? 100 : -100);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(mod) == mod.size();
}

bool writeSoundFile(const QString& path, int format, const Pcm& pcm, int repeats)
{
    SF_INFO info{};
    info.samplerate = pcm.rate;
    info.channels = pcm.channels;
    info.format = format;
    SNDFILE* out = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!out)
        return false;
    bool written = true;
    for (int i = 0; i < repeats && written; ++i)
        written = sf_writef_short(out, pcm.samples.data(), pcm.frames()) == pcm.frames();
    sf_close(out);
    return written;
}

bool writeFlac(const QString& path, const Pcm& pcm, bool piped, int repeats)
{
    const bool written = writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, pcm, repeats);
    if (!written || !piped)
        return written;
    // STREAMINFO's 36-bit sample count, at bytes 21 (low half) to 25, becomes 0.
    QFile f(path);
    char head[26];
    if (!f.open(QIODevice::ReadWrite) || f.read(head, 26) != 26 || QByteArray(head, 4) != "fLaC" || (head[4] & 0x7F) != 0)
        return false;
    head[21] = char(head[21] & 0xF0);
    for (int i = 22; i <= 25; ++i)
        head[i] = 0;
    return f.seek(21) && f.write(head + 21, 5) == 5;
}

bool encodeMp3(const QString& wavPath, const QString& mp3Path)
{
    return runTool("lame", {"--quiet", "-b", "128", wavPath, mp3Path});
}

bool encodeMp3VbrWithoutFrameCount(const QString& wavPath, const QString& mp3Path)
{
    return runTool("lame", {"--quiet", "-V", "2", "-t", wavPath, mp3Path});
}

bool makeVbrMp3WithoutFrameCount(const QString& mp3Path)
{
    Pcm pcm = sine(6.0, 440, 0.01);
    const Pcm loud = wobble(14.0);
    pcm.samples.insert(pcm.samples.end(), loud.samples.begin(), loud.samples.end());
    const QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("vbr.wav"));
    return dir.isValid() && writeWav(wav, pcm) && encodeMp3VbrWithoutFrameCount(wav, mp3Path);
}

bool makeJoinedMp3(const QString& mp3Path, const std::vector<Mp3Part>& parts)
{
    const QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("teil.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("teil.mp3"));
    QByteArray joined;
    for (const Mp3Part& part : parts) {
        QFile encoded(mp3);
        if (!writeWav(wav, wobble(part.seconds, part.rate))
            || !runTool("lame", {"--quiet", "--cbr", "-b", "128", wav, mp3}) || !encoded.open(QIODevice::ReadOnly))
            return false;
        joined += encoded.readAll();
    }
    QFile out(mp3Path);
    return !parts.empty() && out.open(QIODevice::WriteOnly) && out.write(joined) == joined.size();
}

bool encodeOgg(const QString& wavPath, const QString& oggPath)
{
    return runTool("oggenc", {"--quiet", "-q", "4", "-o", oggPath, wavPath});
}

} // namespace sonavi::test
