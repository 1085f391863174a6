#pragma once
// The rule that no read, look or listing of a user's file runs on the window's thread, made checkable. Every seam
// that reads or lists a user's file (the opening of a regular file, BufferedFile's and the tag stream's reads,
// the folder listings, the drives' and files' seams) calls checkUserFileAccess first, one line each.
//
// Only a build with SONAVI_WINDOW_THREAD_CHECK checks (the test preset's); elsewhere the calls do nothing. There,
// once a report is installed (the tests' main does), a call on the window's thread for a user's path is reported
// with the path, while the thread handles an event (a click, a key, a timer, a queued call) or shows a window.
//
// The program's own files are no user's: a path is the program's own when it lies in the data folder (the
// settings, the databases, the working files), in the user's configuration, data or cache folders, in the
// program's folder, or in Qt's resources, or when it is a working file or folder of the program's in the system's
// temporary folder (named "sonavi-..."). Every other path is a user's, wherever it lies.

#include <QString>
#include <functional>

namespace sonavi {

// Reports an access on the window's thread: what the seam does and the path.
using UserFileAccessReport = std::function<void(const QString& what, const QString& path)>;

// Whether this build checks.
bool windowThreadCheckBuilt();
// Installs the report and checks from now on; an empty one stops the checks. The report installed before.
UserFileAccessReport installWindowThreadCheck(UserFileAccessReport report);

// The seams' line: what names the access ("open", "read", "list", ...).
void checkUserFileAccess(const char* what, const QString& path);
// The same for an open descriptor, named by the path it was opened with.
void checkUserFileAccess(const char* what, int fd);

// Whether path is one of the program's own files (see above).
bool isProgramsOwnPath(const QString& path);

// While an object of this lives, the window's thread handles an event (the tests' application notes each).
class WindowThreadEvent {
public:
    WindowThreadEvent();
    ~WindowThreadEvent();
    WindowThreadEvent(const WindowThreadEvent&) = delete;
    WindowThreadEvent& operator=(const WindowThreadEvent&) = delete;
};

// While an object of this lives, reads on the window's thread are a test's own (a check of what a window wrote),
// not the window's.
class TestsOwnAccess {
public:
    TestsOwnAccess();
    ~TestsOwnAccess();
    TestsOwnAccess(const TestsOwnAccess&) = delete;
    TestsOwnAccess& operator=(const TestsOwnAccess&) = delete;
};

} // namespace sonavi
