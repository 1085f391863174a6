#pragma once
// Reads the sources of a burn ahead of the writer, in a thread of its own, into a few buffers made once: while
// one buffer goes to the drive, the next ones are filled. Each buffer holds whole sectors of one source; the
// bytes behind a source's end up to its sector end are zeros.

#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace discwright {

struct BurnSource {
    QString path;
    qint64 bytes = 0;   // what the file must hold: the size the image describes
    qint64 sectors = 0; // its extent on the disc
};

class SourceReader {
public:
    struct Block {
        int source = 0;
        std::span<quint8> data; // whole sectors; empty when failed
        // The source could not be opened, no longer has its size or could not be read whole; nothing follows.
        bool failed = false;
    };

    SourceReader(QList<BurnSource> sources, qint64 bufferBytes, int buffers);
    // Stops the reading, also in the middle.
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // The next block in source order, waiting for it; nullptr after the last one. A block stays valid until the
    // next call, which hands its buffer back to the reader.
    const Block* next();

private:
    struct Slot {
        std::vector<quint8> bytes;
        Block block;
    };
    void run();
    // A free buffer, or -1 when the reading is to stop.
    int takeFree();
    void publish(int slot);
    void readSource(int index);

    const QList<BurnSource> sources_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> free_;
    std::deque<int> filled_;
    int held_ = -1;
    bool done_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace discwright
