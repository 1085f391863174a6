#pragma once
// A stand-in for the sound library's open that answers only when the test lets it: each open waits until
// answer() lets one through, then opens the real file. So a test decides at which moment a title's load
// comes back to the window.

#include "platform/audio/openbeside.h"

#include <QSemaphore>
#include <QString>
#include <chrono>
#include <memory>

namespace sonavi::test {

class LateOpen {
public:
    // Lets the waiting opens go, so that no worker outlives the test.
    ~LateOpen() { gate_->release(1000); }

    audio::DecoderOpen open() const
    {
        return [gate = gate_](const QString& path) {
            // A test that never answers fails on its own wait; the open then goes on by itself.
            gate->tryAcquire(1, int(kGiveUp.count()));
            return audio::openDecoder(path);
        };
    }
    // How long the loader is to wait for an open: longer than any test waits for its answer.
    static constexpr std::chrono::milliseconds deadline() { return kGiveUp; }

    // One open waiting, or the next to come, answers.
    void answer() { gate_->release(); }

private:
    static constexpr std::chrono::milliseconds kGiveUp {60000};
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
};

} // namespace sonavi::test
