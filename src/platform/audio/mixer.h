#pragma once

// Adds the playing streams of one device into its output. The device's thread calls render();
// the GUI thread attaches and detaches streams and asks whether a detached stream may be freed.

#include <QtGlobal>
#include <array>
#include <atomic>
#include <memory>

namespace sonavi::audio {

class Stream;

class Mixer {
public:
    static constexpr int kMaxStreams = 64;

    explicit Mixer(int rate);
    ~Mixer();

    const int rate;

    // GUI thread.
    bool attach(Stream* stream);
    void detach(Stream* stream);
    void setMasterVolume(int volume) { master_.store(volume, std::memory_order_relaxed); }
    // A stream detached when mixCount() read `mark` is no longer touched by the mixer.
    quint64 mixCount() const { return mixes_.load(std::memory_order_seq_cst); }
    bool quiescentSince(quint64 mark) const;

    // Device thread: interleaved stereo, any number of frames.
    void render(float* out, int frames, bool offline = false);

private:
    std::array<std::atomic<Stream*>, kMaxStreams> slots_{};
    std::atomic<int> master_{100};
    std::atomic<bool> mixing_{false};
    std::atomic<quint64> mixes_{0};
    std::unique_ptr<float[]> scratch_;
    float masterGain_ = 1;
};

// Flushes denormals to zero while it lives (reverb tails decay into them and would crawl).
class DenormalGuard {
public:
    DenormalGuard();
    ~DenormalGuard();

private:
    unsigned state_ = 0;
};

} // namespace sonavi::audio
