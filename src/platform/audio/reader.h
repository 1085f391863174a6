#pragma once

// Decodes a stream ahead into a ring of fixed chunks of stereo float frames. One producer at a
// time (the read-ahead worker, or a GUI call that seeks or starts the stream) fills the ring under
// the reader's lock; the mixing thread takes ready frames from it without any lock. A seek opens
// a new epoch: chunks of an older epoch are dropped by the consumer.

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

    // Producer side (not the mixing thread).
    void fillAhead(bool loop);
    bool seek(qint64 frame); // false when the decoder could not get there; nothing changed then
    qint64 position() const; // where the consumer is: the seek target until it gets there
    bool seekPending() const;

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
    };
    Pull pull(float* out, int frames, bool loop);

private:
    struct Chunk;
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
    quint32 freshSinceSeek_ = 0;

    std::unique_ptr<Chunk[]> ring_;
    std::atomic<quint32> write_{0};
    std::atomic<quint32> read_{0};
    std::atomic<quint32> epoch_{0};
    std::atomic<qint64> seekTarget_{0};
    std::atomic<qint64> endEpoch_{-1}; // epoch in which the producer reached the end without looping

    // Consumer state; the atomics are read by the GUI thread.
    int offset_ = 0;
    quint32 consumerEpoch_ = 0;
    qint64 cursor_ = 0;
    std::atomic<quint32> consumedEpoch_{0};
    std::atomic<qint64> playPos_{0};
};

} // namespace sonavi::audio
