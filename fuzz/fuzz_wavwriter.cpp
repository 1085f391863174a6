// The WAV writer's input: any file the engine decodes, written out as a PCM WAVE file whose header must
// describe exactly the samples written; a write that does not finish leaves no file.
#include "fuzz_support.h"

#include "platform/audio/decoder.h"
#include "soundtools/wavwriter.h"

#include <QFile>
#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    fuzz::require(fuzz::startAudioEngine(), "the audio engine runs");
    const QString source = fuzz::writeInput(QStringLiteral("quelle.wav"), data, size);
    const QString target = fuzz::dataFolder() + QStringLiteral("/ziel.wav");
    QFile::remove(target);
    quint32 written = 0;
    WaveFormat format;
    bool finished = false;
    {
        WaveFileWriter writer;
        if (!writer.openSource(audio::openDecoder(source)))
            return 0;
        QString error;
        if (!writer.openTarget(target, &error))
            return 0;
        // Bounded: a small input still decodes to a few seconds at most.
        for (int block = 0; block < 400 && writer.copyBlock(&error) == WaveFileWriter::Step::More; ++block)
            writer.progress();
        finished = writer.finish(&error);
        written = writer.dataBytes();
        format = writer.format();
    }
    // A write that fails leaves no file behind.
    fuzz::require(finished == QFile::exists(target), "a file only when finished");
    if (!finished)
        return 0;
    const QByteArray out = fuzz::fileBytes(target);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(out.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(out.constData() + at); };
    fuzz::require(out.size() == 44 + qsizetype(written), "file holds header and data",
                  QStringLiteral("%1 bytes for %2").arg(out.size()).arg(written));
    fuzz::require(out.startsWith("RIFF") && out.mid(8, 8) == "WAVEfmt " && out.mid(36, 4) == "data", "header form");
    fuzz::require(u32(4) == 36 + written && u32(40) == written, "header sizes",
                  QStringLiteral("%1 / %2 for %3").arg(u32(4)).arg(u32(40)).arg(written));
    fuzz::require(u16(22) == format.channels && u32(24) == quint32(format.sampleRate) && u16(34) == format.bits,
                  "header format");
    fuzz::require(format.channels > 0 && written % quint32(format.channels * format.bits / 8) == 0,
                  "whole frames", QStringLiteral("%1 bytes, %2 channels").arg(written).arg(format.channels));
    return 0;
}
