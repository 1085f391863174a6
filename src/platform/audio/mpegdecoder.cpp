#include "platform/audio/mpegdecoder.h"

#include "platform/audio/bufferedfile.h"

#include <QByteArray>
#include <algorithm>
#include <mpg123.h>

namespace sonavi::audio {

namespace {

// Up to this size the frames' headers are counted when the file opens (a few milliseconds); a larger file
// plays from an estimate until a count on another thread has gone through it.
constexpr qint64 kCountInPlaceBytes = qint64(32) << 20;

mpg123_ssize_t readSource(void* self, void* out, size_t count)
{
    return mpg123_ssize_t(static_cast<BufferedFile*>(self)->read(out, qint64(count)));
}

off_t seekSource(void* self, off_t offset, int whence)
{
    return off_t(static_cast<BufferedFile*>(self)->seek(offset, whence));
}

class MpegDecoder final : public Decoder {
public:
    ~MpegDecoder() override
    {
        if (handle_)
            mpg123_delete(handle_);
    }

    // Opens the stream and reads its format; `count` counts its frames at once, whatever its size.
    bool open(const QByteArray& path, qint64 base, bool count)
    {
        path_ = path;
        base_ = base;
        int error = MPG123_OK;
        if (!source_.open(path, base) || !(handle_ = mpg123_new(nullptr, &error)))
            return false;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_replace_reader_handle(handle_, &readSource, &seekSource, nullptr) != MPG123_OK
            || mpg123_open_handle(handle_, &source_) != MPG123_OK
            || mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || channels > 2
            || encoding != MPG123_ENC_SIGNED_16)
            return false;
        // What the first frame says holds for the whole stream.
        mpg123_format_none(handle_);
        mpg123_format(handle_, rate, channels, encoding);
        rate_ = int(rate);
        channels_ = channels;
        lengthKnown_ = count || source_.size() <= kCountInPlaceBytes;
        if (lengthKnown_ && mpg123_scan(handle_) != MPG123_OK)
            return false;
        // Without the count, the frames are known only as far as decoding has gone: a seek past them goes to
        // where the bitrate puts the frame rather than reading the file through on the caller's thread.
        if (!lengthKnown_)
            mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_FUZZY, 0);
        frames_ = std::max<qint64>(0, mpg123_length(handle_));
        return true;
    }

    int read(qint16* out, int frames) override
    {
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        const size_t wanted = size_t(frames) * size_t(channels_) * 2;
        size_t got = 0;
        for (int idle = 0; got < wanted && idle < 64;) {
            size_t n = 0;
            const int result = mpg123_read(handle_, bytes + got, wanted - got, &n);
            got += n;
            idle = n > 0 ? 0 : idle + 1;
            if (result == MPG123_NEW_FORMAT && sameFormat())
                continue;
            if (result != MPG123_OK)
                break; // the end, or a frame that cannot be decoded: the stream ends there
        }
        return int(got / (size_t(channels_) * 2));
    }

    // A fuzzy seek lands on the frame it guesses and takes it for the one asked for.
    bool seek(qint64 frame) override
    {
        source_.renewAllowance();
        const off_t at = mpg123_seek(handle_, off_t(frame), SEEK_SET);
        return lengthKnown_ ? at == off_t(frame) : at >= 0;
    }

    Counter counter() const override
    {
        if (lengthKnown_)
            return {};
        return [path = path_, base = base_](const std::atomic<bool>& stop) -> qint64 {
            MpegDecoder counted;
            if (stop.load() || !counted.open(path, base, true))
                return -1;
            return counted.frames();
        };
    }

private:
    bool sameFormat()
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK && rate == rate_
               && channels == channels_ && encoding == MPG123_ENC_SIGNED_16;
    }

    BufferedFile source_;
    mpg123_handle* handle_ = nullptr;
    QByteArray path_;
    qint64 base_ = 0;
};

} // namespace

std::unique_ptr<Decoder> openMpeg(const QByteArray& path, qint64 base)
{
    auto decoder = std::make_unique<MpegDecoder>();
    if (!decoder->open(path, base, false))
        return nullptr;
    return decoder;
}

} // namespace sonavi::audio
