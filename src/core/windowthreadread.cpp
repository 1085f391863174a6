#include "core/windowthreadread.h"

#ifdef SONAVI_WINDOW_THREAD_CHECK
#include "core/systemcallcheck.h"
#include "core/utilities.h"
#include "core/xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

extern "C" int __sanitizer_symbolize_pc(void* pc, const char* format, char* out, size_t size) __attribute__((weak));
#endif

namespace sonavi {

bool Application::notify(QObject* receiver, QEvent* event)
{
    const WindowThreadEvent handling;
    return QApplication::notify(receiver, event);
}

#ifdef SONAVI_WINDOW_THREAD_CHECK

namespace {

std::atomic<bool> checking {false};
std::atomic<bool> threadKnown {false};
pthread_t windowThread {};
thread_local int inCheck = 0;

std::mutex reportMutex;
UserFileAccessReport installed;
QStringList openPlaces; // set before the checks start
std::string tempFolder; // "/tmp/" or $TMPDIR with a slash, set before the checks start

std::mutex madeMutex;
std::set<QString> made; // the program's own working files and temporary folders

// The window's thread's own counts.
int events = 0;
int ownAccesses = 0;
int eventRound = 0;
int reportedRound = -1;
QString reportedPath;

struct Inside {
    Inside() { ++inCheck; }
    ~Inside() { --inCheck; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
};

pid_t windowProcess = 0;

// A child forked from the window's thread runs on a copy of it: it checks nothing (nor takes a lock another thread
// held at the fork).
bool isWindowThread()
{
    return threadKnown.load(std::memory_order_acquire) && pthread_equal(pthread_self(), windowThread) &&
           ::getpid() == windowProcess;
}

bool onWindowThread() { return checking.load(std::memory_order_relaxed) && isWindowThread(); }

bool showsWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}

bool inScope() { return ownAccesses == 0 && (events > 0 || showsWindow()); }

bool startsWith(const std::string& path, const char* prefix)
{
    return path.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// System files that no window opens, and that text from outside may name (a tag's <img src> that Qt would load
// as a picture): an open of one on the window's thread is a fault, and fails instead of reading without end.
bool isNoWindowsFile(const std::string& path)
{
    // (Not /dev/urandom: SQLite seeds itself from it wherever it runs.)
    static const char* const files[] = {"/dev/zero", "/dev/full", "/etc/passwd", "/etc/shadow"};
    return std::any_of(std::begin(files), std::end(files), [&](const char* file) { return path == file; });
}

// The system's own places, which no user owns: told apart before anything costs more than a comparison.
bool isSystemPath(const std::string& path)
{
    if (isNoWindowsFile(path))
        return false;
    static const char* const system[] = {"/usr/", "/etc/", "/proc/", "/sys/", "/dev/", "/run/", "/lib/", "/lib64/",
                                         "/lib32/", "/libx32/", "/bin/", "/sbin/", "/opt/", "/boot/", "/selinux/",
                                         "/var/cache/", "/var/lib/", "/var/run/",
                                         // the X server's and session's sockets and locks
                                         "/tmp/.X11-unix/", "/tmp/.ICE-unix/", "/tmp/.font-unix/", "/tmp/.X"};
    if (path == "/")
        return false; // a folder above the program's own: decided with the use
    return std::any_of(std::begin(system), std::end(system), [&](const char* p) { return startsWith(path, p); }) ||
           path == "/usr" || path == "/etc" || path == "/proc" || path == "/sys" || path == "/dev" ||
           path == "/selinux" || path == "/var/tmp";
}

std::string pathOfDescriptor(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    return size > 0 ? std::string(target, size_t(size)) : std::string();
}

// The absolute path of a call's path (relative to dirfd or the working folder); "" where it names no file.
std::string absolutePath(int dirfd, const char* path)
{
    if (!path || !*path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char folder[4096];
        if (!::getcwd(folder, sizeof folder))
            return {};
        base = folder;
    } else {
        base = pathOfDescriptor(dirfd);
    }
    if (base.empty() || base[0] != '/')
        return {};
    return base + '/' + path;
}

bool lies(const QString& path, const QString& folder)
{
    const QString root = QDir::cleanPath(folder);
    return !root.isEmpty() && (path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/'));
}

// Whether path is a folder that holds folder (a look at it is on the way to the program's own).
bool holds(const QString& path, const QString& folder)
{
    const QString inner = QDir::cleanPath(folder);
    return !path.isEmpty() && inner.startsWith(path) &&
           (inner.size() == path.size() || path.endsWith(u'/') || inner.at(path.size()) == u'/');
}

// The program's and the desktop's own places for the home and settings the process has now.
struct OwnPlaces {
    QStringList program; // the data folder, the program's folder
    QStringList desktop; // what the desktop's libraries read of the home by themselves
    QStringList onTheWay; // folders whose ancestors may be looked at
    QStringList programs; // the search path's folders, looked in for a helper program
    QString temp; // the temporary folder, listed for the program's own working folders
};

OwnPlaces findOwnPlaces()
{
    OwnPlaces places;
    const QString home = QDir::homePath();
    // The data folder lies in the documents folder once there is one, in the home before.
    const QString data = StandardDataFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    places.program << data << QCoreApplication::applicationDirPath() << home + u'/' + QFileInfo(data).fileName();
    if (!documents.isEmpty())
        places.program << documents + u'/' + QFileInfo(data).fileName();
    const QString config = xdgConfigHome();
    const QString shared = xdgDataHome();
    const QString cache = xdgCacheHome();
    const struct {
        QString folder;
        QStringList names;
    } desktop[] = {
        {config,
         {QStringLiteral("QtProject.conf"), QStringLiteral("QtProject"), QStringLiteral("Trolltech.conf"),
          QStringLiteral("user-dirs.dirs"), QStringLiteral("user-dirs.locale"), QStringLiteral("fontconfig"),
          QStringLiteral("gtk-3.0"), QStringLiteral("kdeglobals"), QStringLiteral("mimeapps.list"),
          QStringLiteral("XCompose"), QStringLiteral("alsa")}},
        {shared, {QStringLiteral("fonts"), QStringLiteral("icons"), QStringLiteral("mime")}},
        {cache, {QStringLiteral("fontconfig"), QStringLiteral("mesa_shader_cache")}},
        {home,
         {QStringLiteral(".fonts"), QStringLiteral(".fonts.conf"), QStringLiteral(".fonts.conf.d"),
          QStringLiteral(".fontconfig"), QStringLiteral(".icons"), QStringLiteral(".Xdefaults"),
          QStringLiteral(".Xresources"), QStringLiteral(".XCompose"), QStringLiteral(".asoundrc"),
          QStringLiteral(".asoundrc.asoundconf")}},
    };
    for (const auto& place : desktop) {
        for (const QString& name : place.names)
            places.desktop << QDir::cleanPath(place.folder + u'/' + name);
    }
    // Xlib's settings of this machine: ".Xdefaults-<host>".
    places.desktop << home + QStringLiteral("/.Xdefaults-") + QSysInfo::machineHostName();
    // Programs are looked up along the search path as a shell does.
    for (const QString& folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            places.programs << QDir::cleanPath(folder);
    }
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        places.desktop << QDir::cleanPath(runtime);
    places.onTheWay = places.program;
    places.temp = QDir::cleanPath(QDir::tempPath());
    places.onTheWay << config << shared << cache << places.temp;
    for (QString& folder : places.program)
        folder = QDir::cleanPath(folder);
    return places;
}

// The places, found again when the home, a settings folder or the search path has changed (a test's own home).
OwnPlaces ownPlaces()
{
    static std::mutex mutex;
    static QByteArray foundFor;
    static OwnPlaces found;
    QByteArray key;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "PATH"})
        key += qgetenv(variable) + '\n';
    std::lock_guard lock(mutex);
    if (key != foundFor || found.program.isEmpty()) {
        found = findOwnPlaces();
        foundFor = key;
    }
    return found;
}

bool isMade(const QString& path)
{
    std::lock_guard lock(madeMutex);
    return std::any_of(made.begin(), made.end(), [&](const QString& own) { return lies(path, own); });
}

// A frame of the caller's stack.
struct Frame {
    QString function;
    QString file; // "" where unknown
    int line = 0;
};

enum class Source { Other, Program, Test, Check };

Source sourceOf(const Frame& frame)
{
    // Whatever an event leads to, with no code of ours in between, is the program's: Qt at work for the window.
    if (frame.function.startsWith(QLatin1String("sonavi::Application::notify")))
        return Source::Program;
    const QString& file = frame.file;
    if (file.endsWith(QLatin1String("/core/windowthreadread.cpp")) ||
        file.endsWith(QLatin1String("/core/systemcallcheck.cpp")))
        return Source::Check;
    // The nearer of the two folders to the file names which tree it lies in.
    const qsizetype test = file.lastIndexOf(QLatin1String("tests/"));
    const qsizetype program = file.lastIndexOf(QLatin1String("src/"));
    if (test < 0 && program < 0)
        return Source::Other;
    if (file.startsWith(QLatin1String("/usr/")))
        return Source::Other; // a library's own sources (googletest's src/)
    return test > program ? Source::Test : Source::Program;
}

// The frames of one return address, innermost first (inlined calls are frames of their own).
const std::vector<Frame>& framesAt(void* pc)
{
    static std::unordered_map<void*, std::vector<Frame>> known;
    auto [at, added] = known.try_emplace(pc);
    if (!added)
        return at->second;
    if (__sanitizer_symbolize_pc) {
        std::vector<char> text(8192);
        // It looks up the calling instruction itself.
        __sanitizer_symbolize_pc(pc, "%f\x1f%s\x1f%l", text.data(), text.size());
        // Each frame ends with a NUL, the last one with two.
        for (const char* frame = text.data(); *frame && frame < text.data() + text.size();
             frame += std::char_traits<char>::length(frame) + 1) {
            const QStringList parts = QString::fromUtf8(frame).split(QChar(0x1f));
            at->second.push_back({parts.value(0), parts.value(1), parts.value(2).toInt()});
        }
    }
    if (at->second.empty()) {
        char** names = backtrace_symbols(&pc, 1);
        at->second.push_back({names ? QString::fromLocal8Bit(names[0]) : QStringLiteral("?"), {}, 0});
        std::free(names);
    }
    return at->second;
}

std::vector<Frame> callersStack()
{
    void* pcs[48];
    const int depth = backtrace(pcs, 48);
    std::vector<Frame> frames;
    for (int i = 1; i < depth; ++i) {
        for (const Frame& frame : framesAt(pcs[i])) {
            if (sourceOf(frame) != Source::Check) // the check's own frames and the watched call's go
                frames.push_back(frame);
        }
    }
    return frames;
}

// Whether the first of our own callers is a test's (not the program's): the test's own file work.
bool testsOwnCall(const std::vector<Frame>& stack)
{
    for (const Frame& frame : stack) {
        switch (sourceOf(frame)) {
        case Source::Test:
            return true;
        case Source::Program:
            return false;
        default:
            break;
        }
    }
    return false;
}

// The entry of the list of places still open that the stack passes through (a function named, or a source file
// for its lambdas), or "".
QString openPlace(const std::vector<Frame>& stack)
{
    for (const Frame& frame : stack) {
        for (const QString& place : openPlaces) {
            if (frame.function.contains(place) || (place.endsWith(QLatin1String(".cpp")) && frame.file.endsWith(place)))
                return place;
        }
    }
    return {};
}

QString stackText(const std::vector<Frame>& stack)
{
    QString text;
    int number = 0;
    for (const Frame& frame : stack) {
        text += QStringLiteral("    #%1 %2").arg(number++).arg(frame.function);
        if (!frame.file.isEmpty())
            text += QStringLiteral(" %1:%2").arg(QDir::cleanPath(frame.file)).arg(frame.line);
        text += u'\n';
    }
    return text;
}

UserFileAccessReport report()
{
    std::lock_guard lock(reportMutex);
    return installed;
}

enum class Verdict { Own, TestsOwn, Users };

// Decides about an access of path on the window's thread in an event or with a window shown.
Verdict decide(const char* what, const QString& path, PathUse use, bool standsIn)
{
    if (path.isEmpty() || isProgramsOwnPath(path, use))
        return Verdict::Own;
    const std::vector<Frame> stack = callersStack();
    if (!standsIn && testsOwnCall(stack))
        return Verdict::TestsOwn;
    if (const QString place = openPlace(stack); !place.isEmpty()) {
        static std::set<QString> warned;
        if (warned.insert(place + u'\n' + path).second)
            std::fprintf(stderr, "window thread (still open: %s): %s of a user's file %s\n", qPrintable(place), what,
                         qPrintable(path));
        return Verdict::Users;
    }
    // One access is reported once, however many calls it takes (an open, a stat, reads of a listing).
    if (reportedRound == eventRound && reportedPath == path)
        return Verdict::Users;
    reportedRound = eventRound;
    reportedPath = path;
    if (const UserFileAccessReport told = report())
        told(QString::fromLatin1(what), path, stackText(stack));
    return Verdict::Users;
}

QStringList readOpenPlaces()
{
    QStringList places;
#ifdef SONAVI_WINDOW_THREAD_OPEN_PLACES
    QFile list(QStringLiteral(SONAVI_WINDOW_THREAD_OPEN_PLACES));
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lines(&list);
        while (!lines.atEnd()) {
            const QString line = lines.readLine().section(u'#', 0, 0).trimmed();
            if (!line.isEmpty())
                places << line;
        }
    }
#endif
    return places;
}

} // namespace

namespace systemcalls {

bool watched() { return inCheck == 0 && onWindowThread(); }

bool checkPath(const char* what, PathUse use, int dirfd, const char* path, bool followsLink)
{
    const Inside inside;
    if (!inScope())
        return false;
    std::string absolute = absolutePath(dirfd, path);
    if (absolute.empty() || isSystemPath(absolute))
        return false;
    QString clean = QDir::cleanPath(QFile::decodeName(absolute.c_str()));
    // A link in a working folder of the program's (a disc image's BIN beside its sheet's copy) leads to a user's file.
    if (followsLink && isProgramsOwnPath(clean, use)) {
        char target[4096];
        const ssize_t size = ::readlink(absolute.c_str(), target, sizeof target - 1);
        if (size > 0) {
            const std::string led(target, size_t(size));
            absolute = led[0] == '/' ? led : absolute.substr(0, absolute.rfind('/') + 1) + led;
            if (isSystemPath(absolute))
                return false;
            clean = QDir::cleanPath(QFile::decodeName(absolute.c_str()));
        }
    }
    return decide(what, clean, use, false) == Verdict::Users && isNoWindowsFile(absolute);
}

void checkDescriptor(const char* what, PathUse use, int fd)
{
    const Inside inside;
    if (fd < 0 || !inScope())
        return;
    const std::string path = pathOfDescriptor(fd);
    if (path.empty() || path[0] != '/' || isSystemPath(path))
        return;
    // A test reading its own file block by block: its stack is looked at once for the descriptor.
    static std::unordered_map<int, std::string> testsOwnReads;
    if (use == PathUse::Read) {
        if (const auto known = testsOwnReads.find(fd); known != testsOwnReads.end() && known->second == path)
            return;
    }
    if (decide(what, QFile::decodeName(path.c_str()), use, false) == Verdict::TestsOwn && use == PathUse::Read)
        testsOwnReads[fd] = path;
}

void noteMade(int dirfd, const char* path)
{
    if (tempFolder.empty() || !path || inCheck > 0)
        return;
    const Inside inside;
    const std::string absolute = absolutePath(dirfd, path);
    if (startsWith(absolute, (tempFolder + "sonavi-").c_str()))
        noteProgramsOwnPath(QFile::decodeName(absolute.c_str()));
}

} // namespace systemcalls

bool windowThreadCheckBuilt() { return true; }

UserFileAccessReport installWindowThreadCheck(UserFileAccessReport report)
{
    const Inside inside;
    systemcalls::linked();
    if (report) {
        openPlaces = readOpenPlaces();
        tempFolder = QFile::encodeName(QDir::cleanPath(QDir::tempPath())).toStdString() + '/';
        if (!threadKnown.load()) {
            windowThread = pthread_self();
            windowProcess = ::getpid();
            threadKnown.store(true, std::memory_order_release);
        }
    }
    std::lock_guard lock(reportMutex);
    checking.store(bool(report));
    std::swap(installed, report);
    return report;
}

void reportOnStandardError(const QString& what, const QString& path, const QString& stack)
{
    std::fprintf(stderr, "window thread: %s of a user's file %s\n%s", qPrintable(what), qPrintable(path),
                 qPrintable(stack));
    std::fflush(stderr);
}

void checkUserFileAccess(const char* what, const QString& path)
{
    if (!systemcalls::watched())
        return;
    const Inside inside;
    if (inScope())
        decide(what, QDir::cleanPath(QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path),
               PathUse::Open, true);
}

bool isProgramsOwnPath(const QString& path, PathUse use)
{
    if (path.startsWith(u':') || path.startsWith(QLatin1String("qrc:")))
        return true;
    const QString clean = QDir::cleanPath(QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path);
    if (isSystemPath(QFile::encodeName(clean).toStdString()))
        return true;
    const OwnPlaces places = ownPlaces();
    const auto within = [&](const QStringList& folders) {
        return std::any_of(folders.begin(), folders.end(), [&](const QString& folder) { return lies(clean, folder); });
    };
    if (within(places.program) || within(places.desktop) || isMade(clean))
        return true;
    if ((use == PathUse::Look && within(places.programs)) || (use == PathUse::List && clean == places.temp))
        return true;
    // On the way to the program's own folders: a look, not a listing.
    return use == PathUse::Look && std::any_of(places.onTheWay.begin(), places.onTheWay.end(),
                                               [&](const QString& folder) { return holds(clean, folder); });
}

void noteProgramsOwnPath(const QString& path)
{
    std::lock_guard lock(madeMutex);
    made.insert(QDir::cleanPath(path));
}

WindowThreadEvent::WindowThreadEvent()
{
    if (isWindowThread() && events++ == 0)
        ++eventRound;
}

WindowThreadEvent::~WindowThreadEvent()
{
    if (isWindowThread())
        --events;
}

TestsOwnAccess::TestsOwnAccess()
{
    if (isWindowThread())
        ++ownAccesses;
}

TestsOwnAccess::~TestsOwnAccess()
{
    if (isWindowThread())
        --ownAccesses;
}

#else

bool windowThreadCheckBuilt() { return false; }
UserFileAccessReport installWindowThreadCheck(UserFileAccessReport) { return {}; }
void reportOnStandardError(const QString&, const QString&, const QString&) {}
void checkUserFileAccess(const char*, const QString&) {}
bool isProgramsOwnPath(const QString&, PathUse) { return false; }
void noteProgramsOwnPath(const QString&) {}
WindowThreadEvent::WindowThreadEvent() = default;
WindowThreadEvent::~WindowThreadEvent() = default;
TestsOwnAccess::TestsOwnAccess() = default;
TestsOwnAccess::~TestsOwnAccess() = default;

#endif

} // namespace sonavi
