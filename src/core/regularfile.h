#pragma once
// Opening a user's file for a library to read, and reading it. Only a regular file is given out: a named pipe,
// a device or a socket named like a sound file would block the open, or feed a reader without end.

#include <sys/types.h>

namespace sonavi::core {

// A descriptor of name (as the file system spells it) opened read-only, or -1 when it can't be opened or is
// no regular file. The open never waits for a pipe's writer or a device.
int openRegularFile(const char* name);

// Closes the descriptor it holds when it goes (none for -1).
class ClosedAtEnd {
public:
    explicit ClosedAtEnd(int fd) : fd_(fd) {}
    ~ClosedAtEnd();
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

private:
    int fd_;
};

// How the reading layers (the sound libraries' file, the tag library's stream) take a user's file's bytes from
// storage: pread, or a test's stand-in that paces, counts or fails them.
using StorageRead = ssize_t (*)(int fd, void* out, size_t count, off_t offset);
// For tests: from now on every such read goes through `read` (nullptr: pread again).
void setStorageRead(StorageRead read);
// One read from storage, answered as pread answers.
ssize_t readStorage(int fd, void* out, size_t count, off_t offset);

} // namespace sonavi::core
