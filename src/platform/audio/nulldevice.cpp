/*
 * start() launches a thread that pulls blocks through takeBlock() and drops them until stop()
 * clears the flag and joins it; an offline device gets no thread, yet start() still reports
 * success.
 */
#include "platform/audio/nulldevice.h"

#include <vector>

namespace sonavi::audio {

bool NullDevice::start()
{
    if (offline || thread_.joinable())
        return true;
    pace.restart({}, true);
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
    // At 44100 Hz this is 441 frames, or 882 floats.
    const int frames = mixer.rate / 100;
    std::vector<float> buffer(std::size_t(frames) * 2);
    while (running_.load(std::memory_order_relaxed))
        takeBlock(buffer.data(), frames);
}

} // namespace sonavi::audio
