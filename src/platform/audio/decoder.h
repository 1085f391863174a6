#pragma once

// Turns a file into 16-bit PCM frames with exact lengths and sample-accurate seeks (tracker modules seek to
// the nearest row).

#include "platform/audio/audio.h"

#include <QtGlobal>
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

    // Reads up to `frames` interleaved frames at the decoder's own channel count; 0 at the end.
    virtual int read(qint16* out, int frames) = 0;
    virtual bool seek(qint64 frame) = 0;

protected:
    int rate_ = 0;
    int channels_ = 0;
    qint64 frames_ = 0;
    int sourceBits_ = 16;
};

inline constexpr int kLowestRate = 1000;
inline constexpr int kHighestRate = 384000;

// Ogg Vorbis through libvorbisfile (its seeks are exact), tracker modules (MOD, XM, S3M, IT) through
// libopenmpt at kModuleRate, everything else through libsndfile; nullptr for a file of another format or
// with a sample rate outside kLowestRate..kHighestRate. A file that is not sound is refused after reading
// its first few kilobytes.
std::unique_ptr<Decoder> openDecoder(const QString& path);

} // namespace sonavi::audio
