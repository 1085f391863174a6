#pragma once

// The worker that keeps every playing stream's reader ahead of its mixer (seeks included), and that notices
// ended streams and hands them to the GUI thread. Nothing waits for it: a worker held by a read that does not
// answer is let go when the read-ahead goes, and ends, freeing what it holds, once the read returns.

#include <QtGlobal>
#include <functional>
#include <memory>

namespace sonavi::audio {

class Stream;

class ReadAhead {
public:
    // `ended(stream handle, count)` is called on the worker thread for new ends of a stream, never once the
    // read-ahead is gone.
    explicit ReadAhead(std::function<void(quint32, quint32)> ended);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    void add(std::shared_ptr<Stream> stream);
    void remove(const Stream* stream);
    void wake();

private:
    struct Shared; // what the read-ahead and its worker share; the last of the two to let go frees it
    const std::shared_ptr<Shared> shared_;
};

} // namespace sonavi::audio
