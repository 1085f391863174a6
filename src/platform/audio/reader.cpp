#include "platform/audio/reader.h"

#include <algorithm>

namespace sonavi::audio {

struct Reader::Chunk {
    qint64 start = 0;
    quint32 epoch = 0;
    int frames = 0;
    qint64 period = 0; // a looped stream's length when the chunk wraps to its start inside, else 0
    bool startsRound = false; // a loop went round to the stream's start right before the chunk
    float data[kChunkFrames * 2];
};

Reader::Reader(std::unique_ptr<Decoder> decoder)
    : decoder_(std::move(decoder)), rate_(decoder_->rate()), channels_(decoder_->channels()),
      sourceBits_(decoder_->sourceBits()), followsDecoding_(decoder_->endsWhereDecodingEnds()),
      frames_(decoder_->frames()), lengthKnown_(decoder_->lengthKnown()),
      pcm_(std::size_t(kChunkFrames) * std::size_t(channels_))
{
}

Reader::~Reader() = default;

void Reader::setCountedFrames(qint64 frames)
{
    std::lock_guard lock(mutex_);
    if (lengthKnown_.load(std::memory_order_relaxed) || frames < 0)
        return;
    frames_.store(std::max(frames, decodePos_), std::memory_order_release);
    lengthKnown_.store(true, std::memory_order_release);
}

void Reader::decodedTo(int frames)
{
    decodePos_ += frames;
    if (followsDecoding_ && decodePos_ > frames_.load(std::memory_order_relaxed)) { // past an estimate
        frames_.store(decodePos_, std::memory_order_release);
        lengthKnown_.store(false, std::memory_order_release);
    }
}

bool Reader::noteFailure(int got)
{
    if (got < 0 || decoder_->failed())
        failed_.store(true, std::memory_order_release);
    return failed();
}

void Reader::reachedEnd()
{
    if (!followsDecoding_)
        return;
    frames_.store(decodePos_, std::memory_order_release);
    lengthKnown_.store(true, std::memory_order_release);
}

void Reader::prepareRing()
{
    std::lock_guard lock(mutex_);
    if (!ring_)
        ring_ = std::make_unique<Chunk[]>(kChunks);
}

bool Reader::decodeChunk(Chunk& chunk, bool loop)
{
    chunk.period = 0;
    int got = decoder_->read(pcm_.data(), kChunkFrames);
    if (got == 0)
        reachedEnd();
    if (got == 0 && loop && decodePos_ > 0 && decoder_->seek(0)) {
        decodePos_ = 0;
        got = decoder_->read(pcm_.data(), kChunkFrames);
    }
    if (noteFailure(got) || got == 0)
        return false;
    chunk.start = decodePos_;
    // Only a seek to the start opens an epoch at the start; anywhere else the start follows the end, also
    // after a seek to the very end of a looping stream.
    chunk.startsRound = chunk.start == 0 && (freshSinceSeek_ > 0 || takenTarget_ > 0);
    decodedTo(got);
    // A loop fills the whole chunk, going round as often as it takes: a very short stream would otherwise
    // cost a seek and a chunk for every few frames, and the ring would hold too little to play on.
    while (loop && got < kChunkFrames) {
        const int n = decoder_->read(pcm_.data() + std::size_t(got) * std::size_t(channels_), kChunkFrames - got);
        if (n > 0) {
            got += n;
            decodedTo(n);
            continue;
        }
        if (noteFailure(n)) // what was read plays; nothing follows
            break;
        reachedEnd();
        if (decodePos_ == 0 || !decoder_->seek(0)) {
            noteFailure(0);
            break;
        }
        if (chunk.period == 0)
            chunk.period = decodePos_;
        decodePos_ = 0;
    }
    const qint16* in = pcm_.data();
    float* out = chunk.data;
    constexpr float scale = 1.0f / 32768.0f;
    if (channels_ == 1) {
        for (int i = 0; i < got; ++i)
            out[2 * i] = out[2 * i + 1] = float(in[i]) * scale;
    } else if (channels_ == 2) { // in one run, which vectorises
        for (int i = 0; i < 2 * got; ++i)
            out[i] = float(in[i]) * scale;
    } else {
        for (int i = 0; i < got; ++i) {
            out[2 * i] = float(in[i * channels_]) * scale;
            out[2 * i + 1] = float(in[i * channels_ + 1]) * scale;
        }
    }
    chunk.frames = got;
    return true;
}

void Reader::takeSeek()
{
    if (epoch_.load(std::memory_order_acquire) == takenEpoch_.load(std::memory_order_relaxed))
        return;
    quint32 epoch = 0;
    qint64 frame = 0;
    {
        std::lock_guard request(seekMutex_);
        epoch = epoch_.load(std::memory_order_relaxed);
        frame = seekTarget_.load(std::memory_order_relaxed);
    }
    const bool there = decoder_->seek(frame);
    decodePos_ = frame;
    takenTarget_ = frame;
    freshSinceSeek_ = 0;
    // A seek the decoder cannot follow ends the stream there; one that met a failed read fails it.
    const bool atEnd = noteFailure(0) || !there || (frame >= frames() && lengthKnown());
    endEpoch_.store(atEnd ? qint64(epoch) : -1, std::memory_order_relaxed);
    takenEpoch_.store(epoch, std::memory_order_release);
}

void Reader::fillAhead(bool loop)
{
    std::lock_guard lock(mutex_);
    if (!ring_)
        return;
    for (;;) {
        takeSeek(); // also one asked for while this fill runs: the chunks of the older epoch would be dropped
        const quint32 epoch = takenEpoch_.load(std::memory_order_relaxed);
        const quint32 w = write_.load(std::memory_order_relaxed);
        const quint32 queued = w - read_.load(std::memory_order_acquire);
        const bool room = queued < kAhead || (freshSinceSeek_ < kAfterSeek && queued < kChunks);
        if (!room)
            return;
        if (endEpoch_.load(std::memory_order_relaxed) == qint64(epoch)) {
            if (!loop || failed() || frames() == 0 || !decoder_->seek(0)) {
                noteFailure(0);
                return;
            }
            decodePos_ = 0;
            endEpoch_.store(-1, std::memory_order_relaxed);
        }
        Chunk& chunk = ring_[w % kChunks];
        chunk.epoch = epoch;
        if (!decodeChunk(chunk, loop)) {
            endEpoch_.store(epoch, std::memory_order_release);
            return;
        }
        ++freshSinceSeek_;
        write_.store(w + 1, std::memory_order_release);
        if (failed() || (decodePos_ >= frames() && lengthKnown() && !loop)) {
            endEpoch_.store(epoch, std::memory_order_release);
            return;
        }
    }
}

void Reader::seek(qint64 frame)
{
    std::lock_guard request(seekMutex_);
    seekTarget_.store(std::clamp<qint64>(frame, 0, frames()), std::memory_order_relaxed);
    epoch_.store(epoch_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

qint64 Reader::position() const
{
    const quint32 consumed = consumedEpoch_.load(std::memory_order_acquire);
    if (consumed != epoch_.load(std::memory_order_acquire))
        return seekTarget_.load(std::memory_order_relaxed);
    return playPos_.load(std::memory_order_relaxed);
}

bool Reader::seekPending() const
{
    return consumedEpoch_.load(std::memory_order_acquire) != epoch_.load(std::memory_order_acquire);
}

int Reader::readPcm(qint16* out, int frames, bool loop)
{
    std::lock_guard lock(mutex_);
    takeSeek();
    if (failed())
        return -1;
    if (endEpoch_.load(std::memory_order_relaxed) == qint64(takenEpoch_.load(std::memory_order_relaxed))) {
        // A seek to the end, or one the decoder could not follow: nothing on from there but the start.
        if (!loop || decodePos_ == 0 || !decoder_->seek(0))
            return noteFailure(0) ? -1 : 0;
        decodePos_ = 0;
        endEpoch_.store(-1, std::memory_order_relaxed);
    }
    int got = 0;
    while (got < frames) {
        const int n = decoder_->read(out + std::size_t(got) * std::size_t(channels_), frames - got);
        if (noteFailure(n))
            return -1;
        if (n == 0) {
            reachedEnd();
            if (!loop || decodePos_ == 0 || !decoder_->seek(0))
                return noteFailure(0) ? -1 : got;
            decodePos_ = 0;
            continue;
        }
        got += n;
        decodedTo(n);
    }
    return got;
}

qint64 Reader::decodePosition() const
{
    if (epoch_.load(std::memory_order_acquire) != takenEpoch_.load(std::memory_order_acquire))
        return seekTarget_.load(std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    return decodePos_;
}

Reader::Pull Reader::pull(float* out, int frames, bool loop)
{
    Pull result;
    const quint32 want = epoch_.load(std::memory_order_acquire);
    while (result.frames < frames) {
        const quint32 r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire))
            break;
        const Chunk& chunk = ring_[r % kChunks];
        if (chunk.epoch != want) { // left over from before a seek
            offset_ = 0;
            read_.store(r + 1, std::memory_order_release);
            continue;
        }
        const qint64 at = chunk.period > 0 ? (chunk.start + offset_) % chunk.period : chunk.start + offset_;
        if (consumerEpoch_ != want) {
            consumerEpoch_ = want;
            if (chunk.startsRound) // a seek to the very end
                ++result.wraps;
        } else if (at != cursor_ && at == 0) {
            ++result.wraps;
        }
        const int n = std::min(frames - result.frames, chunk.frames - offset_);
        std::copy_n(chunk.data + 2 * offset_, 2 * n, out + 2 * result.frames);
        offset_ += n;
        result.frames += n;
        // Starts of a round among the frames after the first; the cursor stays within (0, period].
        const qint64 rounds = chunk.period > 0 ? (at + n - 1) / chunk.period : 0;
        result.wraps += int(rounds);
        cursor_ = at + n - rounds * chunk.period;
        if (offset_ == chunk.frames) {
            offset_ = 0;
            read_.store(r + 1, std::memory_order_release);
        }
    }
    if (result.frames < frames && (!loop || failed()) && endEpoch_.load(std::memory_order_acquire) == qint64(want)
        && read_.load(std::memory_order_relaxed) == write_.load(std::memory_order_acquire)) {
        result.ended = !failed();
        result.failed = failed();
        if (consumerEpoch_ != want) { // a seek to the very end
            consumerEpoch_ = want;
            cursor_ = seekTarget_.load(std::memory_order_relaxed);
        }
    }
    result.waiting = consumerEpoch_ != want;
    playPos_.store(cursor_, std::memory_order_relaxed);
    consumedEpoch_.store(consumerEpoch_, std::memory_order_release);
    return result;
}

} // namespace sonavi::audio
