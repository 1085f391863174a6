#pragma once

// One file stream bound to one device: its reader, rate scaler, effect chain, output tap and the
// attributes and play state that the GUI thread sets and the mixing thread follows.

#include "platform/audio/analysis.h"
#include "platform/audio/audio.h"
#include "platform/audio/effects.h"
#include "platform/audio/reader.h"

#include <atomic>
#include <memory>

namespace sonavi::audio {

class RateScaler;

class Stream {
public:
    enum State : int { Stopped = 0, Playing = 1, Paused = 3 };

    Stream(Handle handle, std::unique_ptr<Decoder> decoder, int outputRate, quint32 flags);
    ~Stream();

    const Handle handle;
    const int outputRate;
    const bool decodeOnly;
    Reader reader;
    EffectChain effects;
    Tap tap;

    int bytesPerFrame() const { return reader.channels() * 2; }

    // GUI thread.
    bool prepare(); // allocates what playing needs; false when that failed
    void play(); // the read-ahead worker fills it: the first frames come beside
    void setState(State s) { state_.store(s, std::memory_order_release); }
    State state() const { return State(state_.load(std::memory_order_acquire)); }
    // Behind its decoder while playing; not while the first frames after a start or a seek are on their way.
    bool stalled() const { return stalled_.load(std::memory_order_relaxed); }
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    void seek(qint64 frame); // the reader's seek: the frames come beside, from the read-ahead worker
    qint64 position() const; // in frames, as heard
    void setLoop(bool on) { loop_.store(on, std::memory_order_relaxed); }
    bool loop() const { return loop_.load(std::memory_order_relaxed); }
    void setAttributes(int rate, int volume, int pan);
    int rate() const { return rate_.load(std::memory_order_relaxed); }
    int volume() const { return volume_.load(std::memory_order_relaxed); }
    int pan() const { return pan_.load(std::memory_order_relaxed); }
    quint32 endCount() const { return endCount_.load(std::memory_order_acquire); }

    // Any thread but the mixing one: keeps the reader ahead.
    void fillAhead() { reader.fillAhead(loop()); }

    // Mixing thread: writes `frames` (at most kMaxBlock) stereo frames of this stream's share of
    // the mix; false (and nothing written) while it does not play. Offline rendering decodes what
    // is missing on the spot.
    static constexpr int kMaxBlock = 1024;
    bool render(float* out, int frames, bool offline);
    // The same in two halves, so that the mixer can run the equalizer bands that two streams' effects
    // start with side by side: the frames before the effects (false and nothing written while the
    // stream does not play), then the effects from slot `fromEffect` on and the rest.
    bool renderSource(float* out, int frames, bool offline);
    void renderRest(float* out, int frames, int fromEffect);

private:
    static int pullSource(void* self, float* out, int frames);

    std::unique_ptr<RateScaler> scaler_;
    std::atomic<int> state_{Stopped};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> loop_{false};
    std::atomic<int> rate_;
    std::atomic<int> volume_{100};
    std::atomic<int> pan_{0};
    std::atomic<bool> snapGains_{true};
    std::atomic<quint32> endCount_{0};
    std::atomic<qint64> scalerLag_{0};

    // Mixing thread only.
    float gainL_ = 1, gainR_ = 1;
    bool pullEnded_ = false;
    bool pullFailed_ = false;
    int pullWraps_ = 0;
    bool pullStarved_ = false;
    bool offline_ = false;
};

} // namespace sonavi::audio
