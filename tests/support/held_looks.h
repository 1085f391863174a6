#pragma once
// Looks at folders that a test holds, as a share whose server is slow or gone holds them: a look made through
// stand() while the test holds the looks waits until the test lets them go. What was asked is noted, and whether a
// look came on the window's thread (there it does not wait: it would hold the test with the window).

#include "core/pathlook.h"
#include "support/events_until.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace sonavi::test {

class HeldLooks {
public:
    HeldLooks() = default;
    ~HeldLooks() { letGo(); }
    HeldLooks(const HeldLooks&) = delete;
    HeldLooks& operator=(const HeldLooks&) = delete;

    // What a stand-in calls for each look at path; it may outlive this object on a worker.
    std::function<void(const QString&)> stand() const
    {
        return [state = state_](const QString& path) {
            std::unique_lock lock(state->mutex);
            state->asked << path;
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                state->onWindowThread = true;
            } else if (state->holding) {
                const int release = state->releases;
                state->changed.wait_for(lock, kGenerousWait, [&] { return state->releases != release; });
            }
            ++state->passed;
        };
    }
    // The looks from now on wait.
    void hold() { set(true, false); }
    // The looks from now on pass; those waiting still wait.
    void passNew() { set(false, false); }
    // The waiting looks go on, and those to come pass.
    void letGo() { set(false, true); }
    QStringList asked() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->asked;
    }
    bool askedOnWindowThread() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->onWindowThread;
    }
    // How many looks have returned.
    int passed() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->passed;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        int releases = 0;
        int passed = 0;
        bool onWindowThread = false;
        QStringList asked;
    };
    void set(bool holding, bool release)
    {
        {
            std::lock_guard lock(state_->mutex);
            state_->holding = holding;
            state_->releases += release ? 1 : 0;
        }
        state_->changed.notify_all();
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Every look at a path beside the window has answered or been dropped.
inline bool looksAnswered()
{
    return processEventsUntil([] { return looksOnTheirWay() == 0; });
}

} // namespace sonavi::test
