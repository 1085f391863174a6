#pragma once
// The test build's watch of the system calls (core/systemcallcheck.cpp) and the check that decides about them
// (core/windowthreadread.cpp). Only a build with SONAVI_WINDOW_THREAD_CHECK has either.

#include "core/windowthreadread.h"

namespace sonavi::systemcalls {

// Whether this thread's calls are checked now: it is the window's thread, a report is installed, and the call does
// not come from the check itself. Cheap, for every call.
bool watched();
// Checks a call with path (absolute, or relative to dirfd: AT_FDCWD for the working folder). A call that follows a
// link of the program's own (followsLink) reaches the file it leads to, and is checked as a call on that. True where
// the call must fail: a system file that no window opens (/dev/zero), reported as a user's file.
bool checkPath(const char* what, PathUse use, int dirfd, const char* path, bool followsLink = true);
// Checks a call on the open descriptor fd, by the path it was opened with.
void checkDescriptor(const char* what, PathUse use, int fd);
// Notes a file or folder just made, on any thread: the program's own where it lies in the temporary folder under
// the program's name.
void noteMade(int dirfd, const char* path);
// Defined beside the calls: a call of it links them wherever the check is linked.
void linked();

} // namespace sonavi::systemcalls
