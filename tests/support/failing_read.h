#pragma once
// A file on storage that goes bad (a failing disk, a share that went away) or whose end comes early (a file cut while
// it is read, a share that answers short): while a FailingRead stands, every read of the file by the reading layers
// (the sound libraries' and the tag library's) that reaches a chosen offset fails with EIO, or finds the end there;
// the bytes before it still come.

#include <QString>
#include <QtGlobal>

namespace sonavi::test {

class FailingRead {
public:
    enum class How { Error, EarlyEnd };
    FailingRead(const QString& path, qint64 from, How how = How::Error);
    // Storage reads as before.
    ~FailingRead();
    FailingRead(const FailingRead&) = delete;
    FailingRead& operator=(const FailingRead&) = delete;

    // Reads of the file that failed so far.
    int failures() const;
};

} // namespace sonavi::test
