#pragma once
// Reads the sources of a burn ahead of the writer, in a thread of its own, into a few buffers made once: while
// one buffer goes to the drive, the next ones are filled. Each buffer holds whole sectors of one source; the
// bytes behind a source's end up to its sector end are zeros. A read that a share holds holds the worker: the
// writer waits for it while the host's events run, and nothing waits for the worker once the reader has gone.

#include <QList>
#include <QString>

#include <memory>
#include <span>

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
    // Stops the reading, also in the middle; a worker held in a read ends when the read returns.
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // The next block in source order, waiting for it while the host's events run; nullptr after the last one,
    // and when the wait ended first (stopWaiting(), or the host's end: cutShort() then). A block stays valid until
    // the next call, which hands its buffer back to the reader.
    const Block* next();
    // From an event while next() waits: it returns nullptr.
    void stopWaiting();
    // The host ended while next() waited for a block.
    bool cutShort() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace discwright
