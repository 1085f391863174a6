#include "support/stalled_open.h"

#include "support/events_until.h"
#include "support/silence_decoder.h"

#include <QString>
#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace sonavi::test {

namespace {

// Past this a stalled open gives up and answers with its decoder, so that a path that waits for it
// fails its test rather than hanging. A deadline a test gives the open runs out long before, also on a busy
// machine.
constexpr std::chrono::seconds kGiveUp{20};

} // namespace

struct StallState {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int opens = 0;
    int freed = 0;
};

namespace {

class StalledSilence final : public SilenceDecoder {
public:
    StalledSilence(std::shared_ptr<StallState> state, qint64 frames)
        : SilenceDecoder(frames)
        , state_(std::move(state))
    {
    }
    ~StalledSilence() override
    {
        std::lock_guard lock(state_->mutex);
        ++state_->freed;
        state_->changed.notify_all();
    }

private:
    std::shared_ptr<StallState> state_;
};

} // namespace

StalledOpen::StalledOpen(std::chrono::milliseconds deadline, qint64 frames)
    : state_(std::make_shared<StallState>())
    , deadline_(deadline)
    , frames_(frames)
{
}

StalledOpen::~StalledOpen()
{
    release();
}

audio::DecoderOpen StalledOpen::open() const
{
    return [state = state_, frames = frames_](const QString&) -> std::unique_ptr<audio::Decoder> {
        std::unique_lock lock(state->mutex);
        ++state->opens;
        state->changed.notify_all();
        state->changed.wait_for(lock, kGiveUp, [&state] { return state->released; });
        return std::make_unique<StalledSilence>(state, frames);
    };
}

int StalledOpen::opens() const
{
    std::lock_guard lock(state_->mutex);
    return state_->opens;
}

void StalledOpen::release()
{
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

bool StalledOpen::waitUntilOpened(int count) const
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kGenerousWait, [this, count] { return state_->opens >= count; });
}

bool StalledOpen::waitUntilFreed(int count) const
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kGenerousWait, [this, count] { return state_->freed >= count; });
}

} // namespace sonavi::test
