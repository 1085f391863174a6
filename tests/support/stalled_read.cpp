/*
 * Hands out silent decoders whose reads block on a condition variable, while the test watches and
 * frees them from another thread. The decoders, the open functions and the StalledRead share one
 * mutex-guarded state through a shared_ptr, so a decoder may outlive the object that made it. Once
 * released is set it is never cleared, so later reads no longer wait.
 */
#include "support/stalled_read.h"

#include "support/events_until.h"
#include "support/silence_decoder.h"

#include <QString>
#include <condition_variable>
#include <mutex>

namespace sonavi::test {

namespace {
constexpr std::chrono::seconds kStalledReadGiveUp {20};
} // namespace

struct StalledReadState {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int held = 0; // reads waiting now
    int heldReads = 0;
    int alive = 0;
};

namespace {

class StalledReadDecoder final : public SilenceDecoder {
public:
    StalledReadDecoder(std::shared_ptr<StalledReadState> state, qint64 frames, qint64 holdAt)
        : SilenceDecoder(frames), state_(std::move(state)), holdAt_(holdAt)
    {
        std::lock_guard lock(state_->mutex);
        ++state_->alive;
    }
    ~StalledReadDecoder() override
    {
        std::lock_guard lock(state_->mutex);
        --state_->alive;
        state_->changed.notify_all();
    }

private:
    void beforeRead(qint64 position, int frames) override
    {
        // Counts the frames asked for, not those left: with holdAt 44100, a read of 4410 at 39690
        // ends exactly at 44100 and passes, while the next one waits.
        if (position + frames <= holdAt_)
            return;
        // The wait gives up the mutex, so release() and the counters stay reachable meanwhile. A
        // timeout sets released as well, which spares later reads another full wait each.
        std::unique_lock lock(state_->mutex);
        ++state_->held;
        ++state_->heldReads;
        // A test that never lets go fails on its own; the reads then go on by themselves.
        if (!state_->changed.wait_for(lock, kStalledReadGiveUp, [this] { return state_->released; }))
            state_->released = true;
        --state_->held;
    }

    std::shared_ptr<StalledReadState> state_;
    qint64 holdAt_;
};

} // namespace

StalledRead::StalledRead(qint64 frames, qint64 holdAt)
    : state_(std::make_shared<StalledReadState>()), frames_(frames), holdAt_(holdAt)
{
}

StalledRead::~StalledRead() { release(); }

std::unique_ptr<audio::Decoder> StalledRead::decoder() const
{
    return std::make_unique<StalledReadDecoder>(state_, frames_, holdAt_);
}

audio::DecoderOpen StalledRead::open() const
{
    // Captures copies rather than this, so the open function stays usable after the StalledRead is
    // gone.
    return [state = state_, frames = frames_, holdAt = holdAt_](const QString&) -> std::unique_ptr<audio::Decoder> {
        return std::make_unique<StalledReadDecoder>(state, frames, holdAt);
    };
}

int StalledRead::heldReads() const
{
    std::lock_guard lock(state_->mutex);
    return state_->heldReads;
}

bool StalledRead::holding() const
{
    std::lock_guard lock(state_->mutex);
    return state_->held > 0;
}

void StalledRead::release()
{
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

bool StalledRead::waitUntilFreed() const
{
    std::unique_lock lock(state_->mutex);
    // True at once when no decoder has been made yet, since alive then starts at 0.
    return state_->changed.wait_for(lock, kGenerousWait, [this] { return state_->alive == 0; });
}

} // namespace sonavi::test
