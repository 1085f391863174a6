/*
 * Makes decoders of silence whose reads block from a chosen frame on. A HeldRead and the decoders
 * it opens share one HeldReadState: the reading thread waits on its condition variable, while the
 * test reads the flags or sets released, under the same mutex. Nothing clears released again, so a
 * HeldRead holds reads only until its first release.
 */
#include "support/held_read.h"

#include "support/events_until.h"
#include "support/silence_decoder.h"

#include <QString>
#include <condition_variable>
#include <mutex>

namespace sonavi::test {

namespace {

// Past this a held read gives up and answers, so that a path that waits for it on the window's thread fails its
// test rather than hanging it.
constexpr std::chrono::seconds kHeldReadGivesUp {20};

} // namespace

struct HeldReadState {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 holdFrom = 0;
    bool released = false;
    int waiting = 0;
    bool reached = false;
    bool freed = false;
};

namespace {

class HeldSilence final : public SilenceDecoder {
public:
    HeldSilence(std::shared_ptr<HeldReadState> state, qint64 frames)
        : SilenceDecoder(frames)
        , state_(std::move(state))
    {
    }
    ~HeldSilence() override
    {
        // The body runs before state_ is dropped, so the mutex still exists even when the HeldRead
        // is gone.
        std::lock_guard lock(state_->mutex);
        state_->freed = true;
        state_->changed.notify_all();
    }

private:
    void beforeRead(qint64 position, int frames) override
    {
        std::unique_lock lock(state_->mutex);
        // The end of the read decides: with holdFrom at 220500, 1024 frames from 219476 end
        // exactly there and pass, while from 219477 they wait.
        if (position + frames <= state_->holdFrom || state_->released)
            return;
        ++state_->waiting;
        state_->reached = true;
        state_->changed.notify_all();
        // The wait gives up the mutex, so held() and release() can take it meanwhile.
        state_->changed.wait_for(lock, kHeldReadGivesUp, [this] { return state_->released; });
        state_->released = true; // given up: the reads go on
        --state_->waiting;
    }

    std::shared_ptr<HeldReadState> state_;
};

} // namespace

HeldRead::HeldRead(qint64 holdFrom, qint64 frames)
    : state_(std::make_shared<HeldReadState>())
    , frames_(frames)
{
    state_->holdFrom = holdFrom;
}

HeldRead::~HeldRead() { release(); }

audio::DecoderOpen HeldRead::open() const
{
    // Captures copies rather than this, so the opener may outlive the HeldRead. Each call makes a
    // new decoder on the same state, whatever the path.
    return [state = state_, frames = frames_](const QString&) -> std::unique_ptr<audio::Decoder> {
        return std::make_unique<HeldSilence>(state, frames);
    };
}

bool HeldRead::held() const
{
    std::lock_guard lock(state_->mutex);
    return state_->waiting > 0;
}

bool HeldRead::reached() const
{
    std::lock_guard lock(state_->mutex);
    return state_->reached;
}

void HeldRead::release()
{
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

bool HeldRead::waitUntilFreed() const
{
    std::unique_lock lock(state_->mutex);
    // The first decoder freed is enough; if none was ever opened, this runs out of time and
    // returns false.
    return state_->changed.wait_for(lock, kGenerousWait, [this] { return state_->freed; });
}

} // namespace sonavi::test
