#include "platform/audio/clockpace.h"

#include <thread>

namespace sonavi::audio {

namespace {

// A card's clock drifts from ours: a timed output is measured afresh after each such stretch.
constexpr auto kMeasuredStretch = std::chrono::seconds(10);
// Behind by more than this (the machine slept): the clock is taken from now on, without a rush to catch up.
constexpr auto kBehind = std::chrono::milliseconds(200);

} // namespace

void ClockPace::restart(std::chrono::microseconds buffer, bool untimed)
{
    buffer_ = buffer;
    untimed_.store(untimed, std::memory_order_relaxed);
    started_ = false;
}

ClockPace::Clock::duration ClockPace::length(qint64 frames) const
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frames) / rate_));
}

void ClockPace::served(int frames)
{
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        since_ = now;
        frames_ = 0;
    }
    frames_ += frames;
    const Clock::duration ahead = length(frames_) - (now - since_);
    if (!untimed()) {
        if (ahead <= buffer_ + slack_) {
            if (now - since_ > kMeasuredStretch) {
                since_ = now;
                frames_ = 0;
            }
            return;
        }
        untimed_.store(true, std::memory_order_relaxed);
        since_ = now - length(frames_); // what it took so far is gone; from here on it keeps to the clock
        return;
    }
    if (ahead < -kBehind) {
        since_ = now - length(frames_);
        return;
    }
    std::this_thread::sleep_until(since_ + length(frames_));
}

} // namespace sonavi::audio
