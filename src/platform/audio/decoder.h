#pragma once

// Turns a file into 16-bit PCM frames with exact lengths and sample-accurate seeks (tracker modules seek to
// the nearest row).

#include "platform/audio/audio.h"

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

class QString;

namespace sonavi::audio {

class Decoder {
public:
    virtual ~Decoder() = default;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    qint64 frames() const { return frames_; }
    // Width of the source's own samples: 8 for an 8-bit file, else 16 (whatever it is, read() gives 16 bits).
    int sourceBits() const { return sourceBits_; }
    // False while frames() is an estimate: the file does not say its length and counting it takes long.
    bool lengthKnown() const { return lengthKnown_; }
    // A file ends where its decoding ends, whatever its header or an estimate said; a disc track ends at
    // its table of contents' length, and a read that stops before is an error.
    bool endsWhereDecodingEnds() const { return endsWhereDecodingEnds_; }

    // Reads up to `frames` interleaved frames at the decoder's own channel count; 0 at the end, -1 when the
    // source could not be read (a failing disk, a share that went away): that is no end, and the decoder reads
    // nothing more.
    virtual int read(qint16* out, int frames) = 0;
    // False when it cannot get there, also after a read that failed.
    virtual bool seek(qint64 frame) = 0;
    // A read of the source failed (read() said -1, or a seek met it): the frames so far are not the whole.
    bool failed() const { return failed_; }

    // Counts the frames, -1 when it cannot or when `stop` was set meanwhile.
    using Counter = std::function<qint64(const std::atomic<bool>& stop)>;
    // For a length that is not known: a count over a source of its own, which another thread runs while
    // this decoder plays.
    virtual Counter counter() const { return {}; }

protected:
    int rate_ = 0;
    int channels_ = 0;
    qint64 frames_ = 0;
    int sourceBits_ = 16;
    bool lengthKnown_ = true;
    bool endsWhereDecodingEnds_ = true;
    bool failed_ = false;
};

inline constexpr int kLowestRate = 1000;
inline constexpr int kHighestRate = 384000;

// Ogg Vorbis through libvorbisfile (its seeks are exact), tracker modules (MOD, XM, S3M, IT) through
// libopenmpt at kModuleRate, MPEG through libmpg123, and what the door in front of libsndfile admits (WAV,
// AIFF, 8SVX/16SV walked whole; FLAC and other Ogg streams) through libsndfile; nullptr for any other file or
// a sample rate outside kLowestRate..kHighestRate. A file that is not sound is refused after reading its
// first few kilobytes. Runs on the caller's thread: a window opens files through openDecoderInTime.
std::unique_ptr<Decoder> openDecoder(const QString& path);
// openDecoder for a deck, which must start within the open's deadline on any storage: of an MPEG stream
// longer than a megabyte it reads the start only. Its length is the one its first frame states, else an
// estimate that counter() settles beside the playing stream.
std::unique_ptr<Decoder> openDecoderToPlay(const QString& path);

} // namespace sonavi::audio
