#pragma once

// Keeps every playing stream's reader ahead of its mixer (seeks included), and notices ended streams and hands
// them to the GUI thread. Each stream has a worker of its own, so that a read that does not answer holds only
// its own stream. Nothing waits for a worker: one held by a read is let go when its stream or the read-ahead
// goes, and ends, freeing what it holds, once the read returns.

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

namespace sonavi::audio {

class Stream;

class ReadAhead {
public:
    // `ended(stream handle, count)` is called on a worker thread for new ends of a stream, never once the stream
    // was removed or the read-ahead is gone.
    explicit ReadAhead(std::function<void(quint32, quint32)> ended);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    void add(std::shared_ptr<Stream> stream);
    void remove(const Stream* stream);
    void wake();

private:
    struct Worker; // what a stream's worker shares with the read-ahead; the last of the two to let go frees it
    const std::function<void(quint32, quint32)> ended_;
    std::map<const Stream*, std::shared_ptr<Worker>> workers_;
};

} // namespace sonavi::audio
