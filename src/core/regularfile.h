#pragma once
// Opening a user's file for a library to read. Only a regular file is given out: a named pipe, a device or
// a socket named like a sound file would block the open, or feed a reader without end.

namespace sonavi::core {

// A descriptor of name (as the file system spells it) opened read-only, or -1 when it can't be opened or is
// no regular file. The open never waits for a pipe's writer or a device.
int openRegularFile(const char* name);

} // namespace sonavi::core
