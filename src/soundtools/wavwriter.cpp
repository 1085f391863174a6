#include "soundtools/wavwriter.h"

#include "core/writeerror.h"

#include "core/leftovernote.h"
#include "core/writewholefile.h"
#include "platform/audio/decoder.h"

#include <QtEndian>
#include <cerrno>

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

// Why a write failed, in the user's words where the system's are too vague.
QString writeFailure(int code, const QFileDevice& file)
{
    if (code == ENOSPC || code == EDQUOT || code == EFBIG)
        return systemErrorText(code) + u'.';
    return file.errorString();
}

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

WaveFileWriter::WaveFileWriter() = default;

WaveFileWriter::~WaveFileWriter() { finish(); }

bool WaveFileWriter::openSource(std::unique_ptr<audio::Decoder> decoder)
{
    freeDecoder();
    if (!decoder)
        return false;
    format_ = {decoder->channels(), decoder->rate(), decoder->sourceBits() == 8 ? 8 : 16};
    totalBytes_ = std::max<qint64>(0, decoder->frames()) * decoder->channels() * 2;
    position_ = 0;
    source_ = std::move(decoder);
    return true;
}

bool WaveFileWriter::useSource(audio::Handle decoder)
{
    freeDecoder();
    decoder_ = decoder;
    if (!decoder_)
        return false;
    audio::ChannelInfo info;
    audio::ChannelGetInfo(decoder_, info);
    // The engine delivers 16-bit samples at the source's own rate; an 8-bit source keeps its width.
    format_ = {info.chans, info.freq, (info.flags & audio::kSample8Bits) ? 8 : 16};
    totalBytes_ = std::max<qint64>(0, audio::StreamGetLength(decoder_));
    position_ = 0;
    return true;
}

bool WaveFileWriter::openTarget(const QString& path, QString* error)
{
    dropTarget();
    dataBytes_ = 0;
    failed_ = false;
    targetFailed_ = false;
    whole_ = std::make_unique<WholeFileWrite>(path, workingFilesNoteFolder());
    if (whole_->fd() < 0)
        return fail(error, whole_->error() + u'.', true);
    // Unbuffered, so that a write that does not reach the disk fails at once rather than at the end.
    if (!target_.open(whole_->fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return fail(error, target_.errorString(), true);
    writing_ = true;
    const QByteArray header = waveHeader(format_, 0);
    if (const int code = writeAll(target_, header.constData(), header.size()))
        return fail(error, writeFailure(code, target_), true);
    behind_ = std::make_unique<WriteBehind>(target_);
    return true;
}

WaveFileWriter::Step WaveFileWriter::copyBlock(QString* error)
{
    if (failed_)
        return Step::Failed;
    if ((!source_ && !decoder_) || !writing_)
        return Step::Done;
    char* block = behind_->room(kBlockBytes);
    qint32 got = readBlock(block);
    if (got == 0)
        return Step::Done;
    if (got < 0) {
        fail(error, QStringLiteral("Die Quelldatei konnte nicht gelesen werden."), false);
        return Step::Failed;
    }
    if (format_.bits == 8) { // back to the unsigned bytes the 16-bit samples were made from
        const auto* in = reinterpret_cast<const qint16*>(block);
        auto* out = reinterpret_cast<quint8*>(block);
        got /= 2;
        for (qint32 i = 0; i < got; ++i)
            out[i] = quint8((in[i] >> 8) + 128);
    }
    // The block is written beside the decoding of the next one; a write that failed shows at the next block.
    if (!behind_->add(got)) {
        failWriting(error);
        return Step::Failed;
    }
    dataBytes_ += quint32(got);
    return Step::More;
}

qint32 WaveFileWriter::readBlock(char* block)
{
    if (source_) {
        const int channels = source_->channels();
        const int wanted = kBlockBytes / (channels * 2);
        auto* out = reinterpret_cast<qint16*>(block);
        int got = 0;
        while (got < wanted) {
            const int n = source_->read(out + qint64(got) * channels, wanted - got);
            if (n < 0)
                return -1; // a read that failed is no end
            if (n == 0)
                break;
            got += n;
        }
        position_ += qint64(got) * channels * 2;
        // A file whose decoding ends before its header or an estimate said (a damaged last frame) ends there;
        // a disc track that stops before its length cannot be read.
        if (got == 0 && !source_->endsWhereDecodingEnds() && position_ < totalBytes_)
            return -1;
        return got * channels * 2;
    }
    if (audio::ChannelIsActive(decoder_) == audio::kActiveStopped)
        return 0;
    const qint32 got = audio::ChannelGetData(decoder_, block, kBlockBytes);
    if (got <= 0) // the engine says now whether the source ended or still claims more
        return audio::ChannelIsActive(decoder_) == audio::kActiveStopped ? 0 : -1;
    position_ = audio::ChannelGetPosition(decoder_);
    return got;
}

int WaveFileWriter::progress() const
{
    if (totalBytes_ <= 0)
        return 0;
    return int(std::clamp<qint64>(position_ * 100 / totalBytes_, 0, 100));
}

bool WaveFileWriter::finish(QString* error)
{
    if (failed_ || !writing_) {
        discard();
        return !failed_;
    }
    freeDecoder();
    if (behind_->finish())
        return failWriting(error);
    behind_.reset();
    QByteArray size;
    put32(size, dataBytes_ + kFormatBytes);
    int code = target_.seek(kRiffSizeOffset) ? writeAll(target_, size.constData(), size.size()) : EIO;
    size.clear();
    put32(size, dataBytes_);
    if (!code)
        code = target_.seek(kDataSizeOffset) ? writeAll(target_, size.constData(), size.size()) : EIO;
    if (code)
        return fail(error, writeFailure(code, target_), true);
    writing_ = false;
    target_.close();
    const bool placed = whole_->finish();
    const QString why = whole_->error();
    whole_.reset();
    return placed || fail(error, why + u'.', true);
}

void WaveFileWriter::discard()
{
    freeDecoder();
    dropTarget();
}

void WaveFileWriter::dropTarget()
{
    writing_ = false;
    behind_.reset();
    target_.close();
    whole_.reset(); // the unfinished file goes, unsynced
}

bool WaveFileWriter::fail(QString* error, const QString& reason, bool target)
{
    failed_ = true;
    targetFailed_ = target;
    if (error)
        *error = reason;
    if (target) // nothing more can reach it
        dropTarget();
    return false;
}

bool WaveFileWriter::failWriting(QString* error)
{
    const int code = behind_->finish();
    return fail(error, writeFailure(code, target_), true);
}

void WaveFileWriter::freeDecoder()
{
    source_.reset();
    if (decoder_)
        audio::StreamFree(decoder_);
    decoder_ = 0;
}

} // namespace sonavi
