#include "soundtools/wavwriter.h"

#include <QtEndian>

namespace sonavi {

namespace {

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

constexpr qint64 kRiffSizeOffset = 4;
constexpr qint64 kDataSizeOffset = 40;
constexpr quint32 kFormatBytes = 36; // header bytes after the RIFF size that the RIFF size counts

} // namespace

QByteArray waveHeader(const WaveFormat& format, quint32 dataBytes)
{
    const int blockAlign = (format.channels * format.bits + 4) / 8; // rounded to the nearest byte
    QByteArray header("RIFF");
    put32(header, dataBytes + kFormatBytes);
    header.append("WAVEfmt ");
    put32(header, 16);
    put16(header, 1); // PCM
    put16(header, quint16(format.channels));
    put32(header, quint32(format.sampleRate));
    put32(header, quint32(blockAlign * format.sampleRate));
    put16(header, quint16(blockAlign));
    put16(header, quint16(format.bits));
    header.append("data");
    put32(header, dataBytes);
    return header;
}

WaveFileWriter::~WaveFileWriter() { finish(); }

bool WaveFileWriter::openSource(const QString& path)
{
    return useSource(audio::StreamCreateFile(false, path, 0, 0, audio::kStreamDecode));
}

bool WaveFileWriter::useSource(audio::Handle decoder)
{
    freeDecoder();
    decoder_ = decoder;
    if (!decoder_)
        return false;
    audio::ChannelInfo info;
    audio::ChannelGetInfo(decoder_, info);
    // The engine always delivers 16-bit samples at the source's own rate.
    format_ = {info.chans, info.freq, 16};
    totalBytes_ = std::max<qint64>(0, audio::StreamGetLength(decoder_));
    position_ = 0;
    return true;
}

bool WaveFileWriter::openTarget(const QString& path, QString* error)
{
    target_.setFileName(path);
    dataBytes_ = 0;
    if (!target_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = target_.errorString();
        return false;
    }
    const QByteArray header = waveHeader(format_, 0);
    if (target_.write(header) != header.size()) {
        if (error)
            *error = target_.errorString();
        target_.close();
        return false;
    }
    return true;
}

WaveFileWriter::Step WaveFileWriter::copyBlock(QString* error)
{
    if (!decoder_ || !target_.isOpen() || audio::ChannelIsActive(decoder_) == audio::kActiveStopped)
        return Step::Done;
    block_.resize(kBlockBytes);
    const qint32 got = audio::ChannelGetData(decoder_, block_.data(), quint32(block_.size()));
    if (got <= 0) {
        // The decoder says it has more, yet delivers nothing: the file ends early or cannot be read.
        if (error)
            *error = QStringLiteral("Die Quelldatei konnte nicht weitergelesen werden.");
        return Step::Failed;
    }
    if (target_.write(block_.constData(), got) != got) {
        if (error)
            *error = target_.errorString();
        return Step::Failed;
    }
    dataBytes_ += quint32(got);
    position_ = audio::ChannelGetPosition(decoder_);
    return Step::More;
}

int WaveFileWriter::progress() const
{
    if (totalBytes_ <= 0)
        return 0;
    return int(std::clamp<qint64>(position_ * 100 / totalBytes_, 0, 100));
}

void WaveFileWriter::finish()
{
    freeDecoder();
    if (!target_.isOpen())
        return;
    QByteArray size;
    put32(size, dataBytes_ + kFormatBytes);
    if (target_.seek(kRiffSizeOffset))
        target_.write(size);
    size.clear();
    put32(size, dataBytes_);
    if (target_.seek(kDataSizeOffset))
        target_.write(size);
    target_.close();
}

void WaveFileWriter::freeDecoder()
{
    if (decoder_)
        audio::StreamFree(decoder_);
    decoder_ = 0;
}

} // namespace sonavi
