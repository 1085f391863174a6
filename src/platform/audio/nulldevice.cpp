#include "platform/audio/nulldevice.h"

#include <chrono>
#include <vector>

namespace sonavi::audio {

bool NullDevice::start()
{
    if (offline || thread_.joinable())
        return true;
    running_.store(true);
    thread_ = std::thread([this] { run(); });
    return true;
}

void NullDevice::stop()
{
    running_.store(false);
    if (thread_.joinable())
        thread_.join();
}

void NullDevice::run()
{
    using clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::milliseconds(10);
    const int frames = mixer.rate / 100;
    std::vector<float> buffer(std::size_t(frames) * 2);
    auto next = clock::now();
    while (running_.load(std::memory_order_relaxed)) {
        mixer.render(buffer.data(), frames);
        next += period;
        const auto now = clock::now();
        if (now - next > std::chrono::milliseconds(200))
            next = now; // the machine slept: don't rush to catch up
        std::this_thread::sleep_until(next);
    }
}

} // namespace sonavi::audio
