#pragma once
// The rule that no read, look or listing of a user's file runs on the window's thread, made checkable. Only a
// build with SONAVI_WINDOW_THREAD_CHECK checks (the test preset's, its tests and its program alike); elsewhere all
// of this does nothing. There the system calls themselves are watched (core/systemcallcheck.cpp), whoever makes
// them (our code, Qt, TagLib, libsndfile, libcdio): an open, stat, access, statfs, listing, link look or read of a
// user's path on the window's thread is reported with the path and the caller's stack, once a report is installed,
// while the thread handles an event (Application notes each) or shows a window.
//
// The program's own files are no user's: its data folder, the working files it made (workingfiles.h), the folders
// and files it made in the system's temporary folder under its name ("sonavi-..."), its program folder and Qt's
// resources; the system's files that no user owns (/usr, /etc, /proc, /sys, /dev, /run, the libraries, fonts and
// icon themes); and what the desktop's libraries read of the home by themselves (fontconfig's and Qt's own
// settings and caches, the icon themes, the MIME database, the folder names of user-dirs.dirs, the runtime
// folder). A look (stat, access, link) at a folder that holds one of the program's own folders is the program's
// own too, not its listing. Every other path is a user's, wherever it lies, the configuration and temporary
// folders too.
//
// In a test, a call made by the test's own code (the first caller from our sources lies under tests/) is the
// test's, not the program's. Places known to be still open (tests/support/window_thread_open_places.txt, named by
// a function of their stack) are printed as warnings instead of reported.

#include <QApplication>
#include <QString>
#include <functional>

namespace sonavi {

// Reports an access on the window's thread: what the call does, the path and the caller's stack (a frame a line).
using UserFileAccessReport = std::function<void(const QString& what, const QString& path, const QString& stack)>;

// Whether this build checks.
bool windowThreadCheckBuilt();
// Installs the report and checks the calling thread (the window's) from now on; an empty one stops the checks.
// The report installed before.
UserFileAccessReport installWindowThreadCheck(UserFileAccessReport report);
// The program's report: a line "window thread: ..." and the stack on standard error.
void reportOnStandardError(const QString& what, const QString& path, const QString& stack);

// For a stand-in of a system call (a test's fake of a seam): the access it stands for ("statfs", "remove", ...),
// the program's wherever it is called from.
void checkUserFileAccess(const char* what, const QString& path);

// What a call does with its path: ancestors of the program's own folders may be looked at, not listed or read.
enum class PathUse { Look, Open, List, Read, Space };
// Whether path (absolute, clean) is one of the program's own files or the system's (see above).
bool isProgramsOwnPath(const QString& path, PathUse use = PathUse::Open);
// Notes a file or folder the program made as its own (a working file), in a checking build.
void noteProgramsOwnPath(const QString& path);

// The program's application: while it delivers an event, the window's thread is at work.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// While an object of this lives, the window's thread handles an event.
class WindowThreadEvent {
public:
    WindowThreadEvent();
    ~WindowThreadEvent();
    WindowThreadEvent(const WindowThreadEvent&) = delete;
    WindowThreadEvent& operator=(const WindowThreadEvent&) = delete;
};

// While an object of this lives, accesses on the window's thread are a test's own (a check of what a window
// wrote), not the window's.
class TestsOwnAccess {
public:
    TestsOwnAccess();
    ~TestsOwnAccess();
    TestsOwnAccess(const TestsOwnAccess&) = delete;
    TestsOwnAccess& operator=(const TestsOwnAccess&) = delete;
};

} // namespace sonavi
