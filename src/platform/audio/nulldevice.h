#pragma once

#include "platform/audio/device.h"

#include <atomic>
#include <thread>

namespace sonavi::audio {

// Consumes the mix in real time without a sound card, in steps of 10 ms paced by the clock.
class NullDevice final : public Device {
public:
    NullDevice(int number, int rate, bool offline) : Device(number, rate, offline) {}
    ~NullDevice() override { stop(); }

    bool start() override;
    void stop() override;

private:
    void run();

    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace sonavi::audio
