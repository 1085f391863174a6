#include "platform/audio/opendeadline.h"

#include <QString>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace sonavi::audio {

namespace {

// What a caller and its worker share; the last of the two to let go frees it. The worker touches nothing
// else that the caller or the program's end could free under it.
struct PendingOpen {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;
    std::unique_ptr<Decoder> decoder;
};

} // namespace

std::unique_ptr<Decoder> openDecoderInTime(const QString& path, const DecoderOpen& open,
                                           std::chrono::milliseconds deadline)
{
    auto pending = std::make_shared<PendingOpen>();
    try {
        std::thread([pending, open, path]() {
            std::unique_ptr<Decoder> decoder = open(path);
            std::unique_ptr<Decoder> unwanted; // freed here, after the lock, when the caller has gone
            std::lock_guard lock(pending->mutex);
            pending->done = true;
            if (pending->abandoned)
                unwanted = std::move(decoder);
            else
                pending->decoder = std::move(decoder);
            pending->answered.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        return nullptr; // no worker to be had: the file is not opened where it could hold the caller
    }
    std::unique_lock lock(pending->mutex);
    if (!pending->answered.wait_for(lock, deadline, [&pending] { return pending->done; })) {
        pending->abandoned = true;
        return nullptr;
    }
    return std::move(pending->decoder);
}

} // namespace sonavi::audio
