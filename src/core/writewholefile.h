#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QFileDevice;

namespace sonavi {

class LeftoverNote;

// A whole-file write made step by step, for a long file written as it is made: its content goes into a working file
// of the program's (workingfiles.h) beside the file a link at path leads to, noted in noteFolder while it exists,
// and takes the file's place at finish() as writeWholeFile's does. Not for the window's thread: finish() waits for
// the disk.
class WholeFileWrite {
public:
    WholeFileWrite(const QString& path, const QString& noteFolder);
    // A write not finished is given up: its working file goes, and the file stays as it was.
    ~WholeFileWrite();
    WholeFileWrite(const WholeFileWrite&) = delete;
    WholeFileWrite& operator=(const WholeFileWrite&) = delete;

    // The working file, open for reading and writing from its start; -1 when it could not be made (error() says why).
    int fd() const { return fd_; }
    // Puts what was written in the file's place, flushed to the disk first, unless fillError (the system's error code
    // of writing the content) says it is not whole: then the working file goes, and the file stays. False, with
    // error() saying why, when the file stays as it was. A second call does nothing.
    bool finish(int fillError = 0);
    QString error() const { return why_; }

private:
    std::unique_ptr<LeftoverNote> note_;
    QString target_;
    QString part_;
    int fd_ = -1;
    bool exists_ = false;
    bool severalNames_ = false;
    bool done_ = false;
    QString why_;
};

// Replaces the file at path by bytes through a temporary file; false, with the old file kept as it was,
// when anything of it cannot be written; error, when given, takes the reason.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same through one of the program's working files (workingfiles.h), noted in noteFolder while it exists: what a
// killed write leaves beside path goes at the next start, and nothing of the user's. A link at path stays a link.
bool writeWholeFileThroughWorkingFile(const QString& path, const QByteArray& bytes, const QString& noteFolder,
                                      QString* error = nullptr);
// Copies source over target the same way: target is replaced whole or stays as it was. Only a regular file is copied,
// and only whole: a read that fails or ends before the size the file had at its open is a failure.
bool copyWholeFile(const QString& source, const QString& target);

// Copies the first size bytes of the file open as in (read as readStorage reads a user's file) to the start of the
// file open as out: 0, or the system's error code (EIO for a read that ends early).
int copyFileContent(int in, qint64 size, int out);

// Writes all of size bytes at file's position: 0, or the system's error code.
int writeAll(QFileDevice& file, const char* data, qint64 size);

// Has the system start writing length bytes of the file open as fd from offset on to the disk, without waiting
// for them: the sync that ends a long write then finds little left to do. A hint only: nothing where the system
// cannot, and a refusal changes nothing.
void startWritingToDisk(int fd, qint64 offset, qint64 length);
// Waits until length bytes of the file from offset on are on the disk, starting what has not started. A hint too.
void waitUntilOnDisk(int fd, qint64 offset, qint64 length);

// Whether this process may change the file at path or, for a folder, make files in it: its permissions
// and those of its file system, as they hold for this process (whoever the user is).
bool canWrite(const QString& path);

} // namespace sonavi
