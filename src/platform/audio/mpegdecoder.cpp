#include "platform/audio/mpegdecoder.h"

#include "platform/audio/bufferedfile.h"
#include "platform/tags/mpegstream.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>
#include <mpg123.h>

namespace sonavi::audio {

namespace {

// Up to these sizes the frames' headers are counted when the file opens; a larger file's open reads its start
// only, and a count on another thread goes through it. For a tool that shows or writes the length: what a
// local disk reads in milliseconds. For a deck, which must start within the open's deadline on any storage:
// what storage that delivers 2.5 MB/s (a share over a slow wireless network) reads in under half a second.
constexpr qint64 kCountInPlaceBytes = qint64(32) << 20;
constexpr qint64 kCountToPlayBytes = qint64(1) << 20;

// A stream's first frame lies behind the ID3v2 tags at its start; more of them than this are no real file's.
constexpr int kMostLeadingTags = 16;
// The longest MPEG audio frame (layer I/II/III at any rate) is shorter.
constexpr qint64 kLongestFrameBytes = 4096;

// What the stream's first frame states of its frames, read from the start of the source: its ID3v2 tags' headers
// and the frame behind them; nothing where a frame does not follow the tags at once. `holds`: whether they are all
// the sound, not where files were joined behind them or the file was cut short (those are counted), which reads the
// bytes behind their stated end.
struct Stated {
    platform::tags::MpegStatedFrames frames;
    bool holds = false;
};

Stated statedFrames(BufferedFile& source)
{
    const platform::tags::MpegRead read = [&source](qint64 offset, qint64 size) {
        QByteArray bytes(qMax<qint64>(0, qMin(size, source.size() - offset)), '\0');
        bytes.resize(qsizetype(qMax<qint64>(0, source.readAt(offset, bytes.data(), bytes.size()))));
        return bytes;
    };
    qint64 at = 0;
    for (int tags = 0;; ++tags) {
        const QByteArray head = read(at, 10);
        const qint64 tag = platform::tags::id3v2TagBytes(head.constData(), head.size());
        if (tag < 0)
            break;
        if (tags == kMostLeadingTags)
            return {};
        at += tag;
    }
    const QByteArray frame = read(at, kLongestFrameBytes);
    const platform::tags::MpegStatedFrames stated = platform::tags::statedMpegFrames(frame.constData(), frame.size());
    if (stated.frames <= 0)
        return {};
    const qint64 end = platform::tags::mpegSoundEnd(read, source.size());
    return {stated, platform::tags::statedMpegFramesHold(read, stated, at, end)};
}

// libmpg123 gives up a resync once it has tried `limit` places, the one that broke the stream among them: it passes
// over a stretch of bad bytes one shorter than its limit.
constexpr long kResyncLimit = long(platform::tags::kMpegSyncWithin) + 1;

bool resyncFailed(mpg123_handle* handle) { return mpg123_errcode(handle) == MPG123_RESYNC_FAIL; }

// A read that failed is libmpg123's reader error, not the end of the stream.
mpg123_ssize_t readSource(void* self, void* out, size_t count)
{
    auto* source = static_cast<BufferedFile*>(self);
    const qint64 got = source->read(out, qint64(count));
    return source->failed() ? -1 : mpg123_ssize_t(got);
}

off_t seekSource(void* self, off_t offset, int whence)
{
    return off_t(static_cast<BufferedFile*>(self)->seek(offset, whence));
}

// A stretch of a stream at one sample rate: files joined one behind the other play as one, resampled to the
// first one's rate.
struct RateRun {
    long rate = 0;
    double start = 0;     // frames of output before it
    off_t firstFrame = 0; // its first MPEG frame
    double perFrame = 0;  // frames of output an MPEG frame of it gives
};

// The frame index a count on another thread made, for the decoder that plays meanwhile: its seeks are exact
// from then on.
struct CountedIndex {
    std::mutex mutex;
    std::vector<off_t> offsets;
    off_t step = 0;
    std::vector<RateRun> runs;
    std::atomic<bool> ready{false};
    std::atomic<bool> passesLongStretches{false};
};

class MpegDecoder final : public Decoder {
public:
    ~MpegDecoder() override
    {
        if (handle_)
            mpg123_delete(handle_);
    }

    // Opens the stream and reads its format; up to `countUpTo` bytes (none for -1), it counts its frames at once
    // by reading the whole file.
    bool open(const QByteArray& path, qint64 base, qint64 countUpTo)
    {
        path_ = path;
        base_ = base;
        int error = MPG123_OK;
        if (!source_.open(path, base) || !(handle_ = mpg123_new(nullptr, &error)))
            return false;
        const bool count = source_.size() <= countUpTo;
        const Stated stated = statedFrames(source_);
        statedCount_ = stated.frames.frames;
        if (source_.seek(0, SEEK_SET) != 0)
            return false;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Bytes that break the stream end it only where no frames follow within what a player looks through, as the
        // frames' walk for a length has it (libmpg123's own limit is a kilobyte).
        mpg123_param(handle_, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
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
        // Uncounted, a stream whose first frame states its frames is as long as they are; any other is
        // estimated from the first frames until counter() has counted it.
        counted_ = count;
        const bool statedHolds = !count && stated.holds;
        lengthKnown_ = count || statedHolds;
        const std::atomic<bool> unstopped{false};
        const qint64 counted = count ? countFrames(unstopped) : -1;
        if (runs_.size() > 1)
            playEveryFrame();
        // Back to the start: first by frame, as a seek by sample takes the last frame's rate for the whole stream.
        if (count && (counted < 0 || mpg123_seek_frame(handle_, 0, SEEK_SET) < 0 || mpg123_seek(handle_, 0, SEEK_SET) != 0))
            return false;
        // Without the count, the frames are known only as far as decoding has gone: a seek past them goes to
        // where the bitrate or the Xing header puts the frame rather than reading the file through on the
        // caller's thread.
        if (!count)
            mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_FUZZY, 0);
        // libmpg123 reads no VBRI header: it decodes that frame as sound.
        frames_ = count                               ? counted
                  : statedHolds && stated.frames.vbri ? stated.frames.frames * mpg123_spf(handle_)
                                                      : std::max<qint64>(0, mpg123_length(handle_));
        return !source_.failed();
    }

    int read(qint16* out, int frames) override
    {
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        const size_t wanted = size_t(frames) * size_t(channels_) * 2;
        size_t got = 0;
        for (int idle = 0; got < wanted && idle < 64 && !failed_ && !ended_;) {
            size_t n = 0;
            const int result = mpg123_read(handle_, bytes + got, wanted - got, &n);
            got += n;
            idle = n > 0 ? 0 : idle + 1;
            if (result == MPG123_NEW_FORMAT && sameFormat())
                continue;
            failed_ = source_.failed();
            if (result == MPG123_ERR && resyncFailed(handle_) && passesLongStretches())
                continue;
            // The end, or a frame that cannot be decoded: the stream ends there, as its count does, although
            // libmpg123 would look on behind it at the next read.
            ended_ = result != MPG123_OK;
        }
        return failed_ ? -1 : int(got / (size_t(channels_) * 2));
    }

    // A fuzzy seek lands on the frame it guesses and takes it for the one asked for; behind the frames
    // decoded so far it is exact.
    bool seek(qint64 frame) override
    {
        if (!counted_ && index_->ready.load())
            takeCountedIndex();
        source_.renewAllowance();
        ended_ = false;
        if (runs_.size() > 1)
            return seekAcrossRates(frame);
        const off_t at = failed_ ? -1 : mpg123_seek(handle_, off_t(frame), SEEK_SET);
        failed_ = source_.failed();
        return !failed_ && (counted_ ? at == off_t(frame) : at >= 0);
    }

    // Also for a stream whose length its first frame states: the count's frame index makes its seeks exact.
    Counter counter() const override
    {
        if (counted_)
            return {};
        return [path = path_, base = base_, index = index_](const std::atomic<bool>& stop) -> qint64 {
            MpegDecoder counted;
            if (stop.load() || !counted.open(path, base, -1))
                return -1;
            const qint64 frames = counted.countFrames(stop);
            if (frames >= 0)
                counted.handIndexTo(*index);
            return frames;
        };
    }

private:
    // Reads every frame's header to the end, as mpg123_scan does, but looks at stop between frames: a count that
    // is no longer wanted ends at its next read. The frames at the stream's rate, -1 when stopped; libmpg123 has
    // indexed them. Files joined one behind the other play as one, a part of another sample rate resampled to the
    // first's: its frames count at that rate, which libmpg123's own length does not do.
    qint64 countFrames(const std::atomic<bool>& stop)
    {
        double resampled = 0;
        runs_.clear();
        const auto take = [&] {
            mpg123_frameinfo frame{};
            if (mpg123_info(handle_, &frame) != MPG123_OK || frame.rate <= 0)
                return;
            const double perFrame = double(mpg123_spf(handle_)) * rate_ / double(frame.rate);
            if (runs_.empty() || runs_.back().rate != frame.rate)
                runs_.push_back({frame.rate, resampled, mpg123_tellframe(handle_), perFrame});
            resampled += perFrame;
        };
        // The open read the first frame: each step reads the one behind.
        take();
        // A stretch of bad bytes longer than libmpg123 passes over ends the stream, unless the frames behind it make
        // up the count the first frame states: then they prove it, and the stream plays on over such stretches.
        // Where the first frame states no count, nothing behind the stretch is looked for.
        struct Before {
            qint64 frames = -1;
            double resampled = 0;
            std::size_t runs = 0;
        } beforeStretch;
        int result = MPG123_OK;
        for (;;) {
            if (stop.load())
                return -1;
            result = mpg123_framebyframe_next(handle_);
            // A frame whose format the decoding cannot give ends the stream, as it ends its decoding.
            if (result == MPG123_OK || (result == MPG123_NEW_FORMAT && sameFormat())) {
                take();
                continue;
            }
            if (result == MPG123_ERR && resyncFailed(handle_) && statedCount_ > 0) {
                if (beforeStretch.frames < 0)
                    beforeStretch = {qint64(std::max<off_t>(0, mpg123_tellframe(handle_))), resampled, runs_.size()};
                continue;
            }
            break;
        }
        qint64 frames = qint64(std::max<off_t>(0, mpg123_tellframe(handle_)));
        passesLongStretches_ = beforeStretch.frames >= 0 && platform::tags::statedCountReached(statedCount_, frames);
        if (beforeStretch.frames >= 0 && !passesLongStretches_) {
            frames = beforeStretch.frames;
            resampled = beforeStretch.resampled;
            runs_.resize(beforeStretch.runs);
            result = MPG123_ERR;
        }
        if (runs_.size() > 1)
            return qint64(resampled + 0.5);
        runs_.clear();
        // libmpg123's length leaves out the encoder's delay and padding, but takes every frame for one of the last
        // one's layer: among bad bytes, a header of another layer by chance is counted as it decodes.
        const bool oneLayer = std::abs(resampled - double(frames) * double(mpg123_spf(handle_))) < 0.5;
        if (result == MPG123_DONE && oneLayer)
            return std::max<qint64>(0, mpg123_length(handle_));
        // A stretch without frames (zeros to the end, say) ends the stream there, as it ends its decoding.
        return qint64(resampled + 0.5);
    }

    // Whether the count found the frames the first frame states behind stretches of bad bytes too long to pass over:
    // here, or on another thread for this decoder. Until that count is done, a stated count is taken at its word.
    bool passesLongStretches() const
    {
        return passesLongStretches_ || index_->passesLongStretches.load()
               || (!counted_ && !index_->ready.load() && statedCount_ > 0);
    }

    // libmpg123 reckons a position in samples at the rate of the frame it decoded last, wherever it lies: in a stream
    // whose sample rate changes, the frame is found from the runs counted, and the output before the position within
    // it is decoded and dropped.
    bool seekAcrossRates(qint64 frame)
    {
        const auto run = std::prev(std::upper_bound(runs_.begin(), runs_.end(), double(frame),
                                                    [](double at, const RateRun& r) { return at < r.start; }));
        const off_t inRun = off_t((double(frame) - run->start) / run->perFrame);
        qint64 skip = frame - qint64(run->start + double(inRun) * run->perFrame + 0.5);
        if (failed_ || mpg123_seek_frame(handle_, run->firstFrame + inRun, SEEK_SET) < 0)
            return false;
        std::vector<qint16> dropped(std::size_t(4096) * std::size_t(channels_));
        while (skip > 0) {
            const int got = read(dropped.data(), int(std::min<qint64>(skip, 4096)));
            if (got <= 0)
                break;
            skip -= got;
        }
        failed_ = failed_ || source_.failed();
        return !failed_;
    }

    void handIndexTo(CountedIndex& index)
    {
        index.passesLongStretches.store(passesLongStretches_);
        off_t* offsets = nullptr;
        off_t step = 0;
        size_t fill = 0;
        if (mpg123_index(handle_, &offsets, &step, &fill) != MPG123_OK || fill == 0 || step <= 0)
            return;
        std::lock_guard lock(index.mutex);
        index.offsets.assign(offsets, offsets + fill);
        index.step = step;
        index.runs = runs_;
        index.ready.store(true);
    }

    void takeCountedIndex()
    {
        std::lock_guard lock(index_->mutex);
        if (mpg123_set_index(handle_, index_->offsets.data(), index_->step, index_->offsets.size()) != MPG123_OK)
            return;
        mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_FUZZY, 0);
        runs_ = index_->runs;
        counted_ = true;
        if (runs_.size() > 1)
            playEveryFrame();
    }

    // libmpg123 trims the encoder's delay and padding that the first part's Info frame states at that part's rate;
    // after a seek by frame in a stream whose rate changes it takes the rate of the frame decoded last and ends the
    // sound early. Such a stream plays every frame: its count is of all of them.
    void playEveryFrame() { mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0); }

    bool sameFormat()
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK && rate == rate_
               && channels == channels_ && encoding == MPG123_ENC_SIGNED_16;
    }

    BufferedFile source_;
    bool counted_ = false; // the frames were counted, here or by counter(): every seek is exact
    std::shared_ptr<CountedIndex> index_ = std::make_shared<CountedIndex>();
    std::vector<RateRun> runs_; // of a stream whose sample rate changes, else none
    qint64 statedCount_ = 0;    // frames the first frame states, 0 for none
    bool passesLongStretches_ = false;
    bool ended_ = false; // decoding ended before the source's end: nothing more until a seek
    mpg123_handle* handle_ = nullptr;
    QByteArray path_;
    qint64 base_ = 0;
};

} // namespace

std::unique_ptr<Decoder> openMpeg(const QByteArray& path, qint64 base, bool toPlay)
{
    auto decoder = std::make_unique<MpegDecoder>();
    if (!decoder->open(path, base, toPlay ? kCountToPlayBytes : kCountInPlaceBytes))
        return nullptr;
    return decoder;
}

} // namespace sonavi::audio
