#pragma once

// Decodes a stream ahead into a ring of fixed chunks of stereo float frames. One producer at a
// time (the read-ahead worker, or an offline render) fills the ring under the reader's lock; the
// mixing thread takes ready frames from it without any lock. A seek opens a new epoch at once: chunks
// of an older epoch are dropped by the consumer. The decoder gets there when the producer next fills,
// so that the caller of a seek never waits for a read of the file.

#include "platform/audio/decoder.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace sonavi::audio {

class Reader {
public:
    static constexpr int kChunkFrames = 2048;
    static constexpr quint32 kChunks = 16;   // ring size
    static constexpr quint32 kAhead = 12;    // chunks kept ready in normal running
    static constexpr quint32 kAfterSeek = 4; // fresh chunks a seek may add on top of stale ones

    explicit Reader(std::unique_ptr<Decoder> decoder);
    ~Reader();

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // The length: a file's grows as decoding passes it and shrinks to where decoding ends.
    qint64 frames() const { return frames_.load(std::memory_order_acquire); }
    // False while frames() is an estimate that neither a count nor the end of the decoding has settled.
    bool lengthKnown() const { return lengthKnown_.load(std::memory_order_acquire); }
    int sourceBits() const { return sourceBits_; }

    // Any thread: the decoder's frames as counted elsewhere, unless decoding reached the end first.
    void setCountedFrames(qint64 frames);

    // GUI thread, before the first play: allocates the ring.
    void prepareRing();
    bool hasRing() const { return ring_ != nullptr; }

    // Any thread but the mixing one: the next frames are those from `frame` on (clamped to the length). The
    // producer takes the decoder there; where it cannot, the stream ends there.
    void seek(qint64 frame);
    qint64 position() const; // where the consumer is: the seek target until it gets there
    bool seekPending() const;

    // Producer side (not the mixing thread).
    void fillAhead(bool loop);

    // Decode-only use: reads PCM straight from the decoder at the reader's own position; -1 when the source
    // could not be read.
    int readPcm(qint16* out, int frames, bool loop);
    // A read of the source failed: the stream plays no further, and that is not its end.
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    qint64 decodePosition() const;

    // Consumer side (the mixing thread only).
    struct Pull {
        int frames = 0;   // frames written
        bool ended = false;
        bool failed = false; // the frames before a read that failed are played out: nothing follows
        int wraps = 0;    // loop restarts met
        bool waiting = false; // nothing yet of the frames after a seek or the start: the producer is on its way
    };
    Pull pull(float* out, int frames, bool loop);

private:
    struct Chunk;
    // Under the lock: takes the decoder to the seek asked for last, if it has not gone there yet.
    void takeSeek();
    bool decodeChunk(Chunk& chunk, bool loop);
    // Under the lock, after the decoder moved on or met its end.
    void decodedTo(int frames);
    void reachedEnd();
    // Under the lock, after the decoder answered `got` (-1: a failed read) or a seek: true once a read of the
    // source has failed.
    bool noteFailure(int got);

    const std::unique_ptr<Decoder> decoder_;
    const int rate_;
    const int channels_;
    const int sourceBits_;
    const bool followsDecoding_;
    std::atomic<qint64> frames_;
    std::atomic<bool> lengthKnown_;
    std::atomic<bool> failed_{false};

    mutable std::mutex mutex_; // decoder and producer state
    std::vector<qint16> pcm_;  // producer scratch
    qint64 decodePos_ = 0;
    qint64 takenTarget_ = 0; // the seek the decoder went to last
    quint32 freshSinceSeek_ = 0;

    std::unique_ptr<Chunk[]> ring_;
    std::atomic<quint32> write_{0};
    std::atomic<quint32> read_{0};
    // The seek asked for last: its epoch and frame change together under seekMutex_, which no read holds.
    std::mutex seekMutex_;
    std::atomic<quint32> epoch_{0};
    std::atomic<qint64> seekTarget_{0};
    std::atomic<quint32> takenEpoch_{0}; // the epoch whose seek the decoder went to
    std::atomic<qint64> endEpoch_{-1}; // epoch in which the producer reached the end without looping

    // Consumer state; the atomics are read by the GUI thread. No epoch is consumed before the first frames.
    static constexpr quint32 kNoEpoch = ~0u;
    int offset_ = 0;
    quint32 consumerEpoch_ = kNoEpoch;
    qint64 cursor_ = 0;
    std::atomic<quint32> consumedEpoch_{kNoEpoch};
    std::atomic<qint64> playPos_{0};
};

} // namespace sonavi::audio
