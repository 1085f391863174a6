#pragma once
// A file on storage that goes bad (a failing disk, a share that went away): while a FailingRead stands, every
// read of the file by the reading layers (the sound libraries' and the tag library's) that reaches a chosen offset
// fails with EIO; the bytes before it still come.

#include <QString>
#include <QtGlobal>

namespace sonavi::test {

class FailingRead {
public:
    FailingRead(const QString& path, qint64 from);
    // Storage reads as before.
    ~FailingRead();
    FailingRead(const FailingRead&) = delete;
    FailingRead& operator=(const FailingRead&) = delete;

    // Reads of the file that failed so far.
    int failures() const;
};

} // namespace sonavi::test
