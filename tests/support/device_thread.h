#pragma once
// A stand-in device's own thread: it runs a step again and again until it is stopped, as a device's thread hands
// or takes block after block.

#include <atomic>
#include <functional>
#include <thread>

namespace sonavi::test {

class DeviceThread {
public:
    DeviceThread() = default;
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;
    ~DeviceThread() { stop(); }

    // atEnd runs on the thread after its last step.
    void start(std::function<void()> step, std::function<void()> atEnd = {})
    {
        stop();
        running_ = true;
        thread_ = std::thread([this, step = std::move(step), atEnd = std::move(atEnd)] {
            while (running_)
                step();
            if (atEnd)
                atEnd();
        });
    }
    // After it returns no step runs.
    void stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> running_ {false};
    std::thread thread_;
};

} // namespace sonavi::test
