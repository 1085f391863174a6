#pragma once

// Keeps an output to the wall clock. A sound card takes its samples in real time and is left alone. An output
// that takes them without time (ALSA's null PCM, on which every write returns at once) would have its thread mix
// as fast as it can, a core at full load, with the titles racing to their ends: it shows itself by running well
// ahead of the clock, and from then on each block waits for the clock.

#include <QtGlobal>
#include <atomic>
#include <chrono>

namespace sonavi::audio {

class ClockPace {
public:
    explicit ClockPace(int rate) : rate_(rate) {}

    // Before the output starts. buffer: how far ahead of the clock the output takes samples as a card fills its
    // buffer; untimed: the output is known to take samples without time and waits for the clock from the start.
    void restart(std::chrono::microseconds buffer, bool untimed);

    // The output's thread, after `frames` frames went out.
    void served(int frames);

    bool untimed() const { return untimed_.load(std::memory_order_relaxed); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration length(qint64 frames) const;

    const int rate_;
    Clock::duration buffer_{};
    std::atomic<bool> untimed_{false};
    bool started_ = false;
    Clock::time_point since_;
    qint64 frames_ = 0; // served since since_
};

} // namespace sonavi::audio
