#pragma once

// The worker that keeps every playing stream's reader ahead of its mixer, and that notices ended
// streams and hands them to the GUI thread.

#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sonavi::audio {

class Stream;

class ReadAhead {
public:
    // `ended(stream handle, count)` is called on the worker thread for new ends of a stream.
    explicit ReadAhead(std::function<void(quint32, quint32)> ended);
    ~ReadAhead();

    void add(std::shared_ptr<Stream> stream);
    void remove(const Stream* stream);
    void wake();

private:
    struct Entry {
        std::shared_ptr<Stream> stream;
        quint32 endsSeen = 0;
    };
    void run();

    const std::function<void(quint32, quint32)> ended_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> entries_;
    bool quit_ = false;
    bool woken_ = false;
    std::thread thread_;
};

} // namespace sonavi::audio
