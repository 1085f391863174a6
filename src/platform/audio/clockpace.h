#pragma once

// Keeps a device's thread to the wall clock. A sound card takes or gives its samples in real time and is left
// alone. A device that does so without time (ALSA's null PCM, on which every write returns at once and every read
// returns silence at once) would have its thread run as fast as it can, a core at full load, with the titles racing
// to their ends or hours of recording in seconds: it shows itself by running well ahead of the clock, and from then
// on each block waits for the clock.

#include <QtGlobal>
#include <atomic>
#include <chrono>

namespace sonavi::audio {

class ClockPace {
public:
    // slack: how far beyond its buffer a device that keeps time may stand ahead of the clock.
    explicit ClockPace(int rate, std::chrono::milliseconds slack = kOutputSlack) : rate_(rate), slack_(slack) {}

    // No card takes a second more than its buffer ahead of the clock.
    static constexpr std::chrono::milliseconds kOutputSlack {1000};
    // A card gives a block only once it is recorded: ahead of the clock by its buffer and a block at most.
    static constexpr std::chrono::milliseconds kCaptureSlack {250};

    // Before the output starts. buffer: how far ahead of the clock the output takes samples as a card fills its
    // buffer; untimed: the output is known to take samples without time and waits for the clock from the start.
    void restart(std::chrono::microseconds buffer, bool untimed);

    // The device's thread, after `frames` frames went out or came in.
    void served(int frames);

    bool untimed() const { return untimed_.load(std::memory_order_relaxed); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration length(qint64 frames) const;

    const int rate_;
    const std::chrono::milliseconds slack_;
    Clock::duration buffer_{};
    std::atomic<bool> untimed_{false};
    bool started_ = false;
    Clock::time_point since_;
    qint64 frames_ = 0; // served since since_
};

} // namespace sonavi::audio
