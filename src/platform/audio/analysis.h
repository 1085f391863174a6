#pragma once

// Keeps the last frames a stream sent to the mix (after its effects, before its volume), so that
// the GUI thread can read the level and the spectrum of the current output.

#include <QtGlobal>
#include <array>
#include <atomic>

namespace sonavi::audio {

class Tap {
public:
    static constexpr int kFrames = 2048;
    static constexpr int kFftSize = 512;
    static constexpr int kBins = 256;

    void write(const float* stereo, int frames); // mixing thread
    void clear();                                // GUI thread, while the stream is silent

    // Peak of the last `frames` frames, 0..128 for each side: left low word, right high word.
    qint32 level(int frames) const;
    // Magnitudes of a Hann-windowed FFT of the last 512 frames (mid channel); a full-scale sine
    // reads about 1 in its bin.
    void spectrum(float* out) const;

private:
    // Both sides of a frame in one word, so that a frame costs one store.
    struct Frame {
        float left, right;
    };
    Frame frame(quint32 index) const;

    std::array<std::atomic<quint64>, kFrames> frames_{};
    std::atomic<quint32> written_{0};
};

} // namespace sonavi::audio
