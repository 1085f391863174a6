#include "core/windowthreadread.h"

#ifdef SONAVI_WINDOW_THREAD_CHECK
#include "core/utilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <mutex>
#endif

namespace sonavi {

#ifdef SONAVI_WINDOW_THREAD_CHECK

namespace {

std::mutex reportMutex;
UserFileAccessReport installed;
// The window's thread's own counts.
int events = 0;
int ownAccesses = 0;

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool showsWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}

UserFileAccessReport report()
{
    std::lock_guard lock(reportMutex);
    return installed;
}

bool lies(const QString& path, const QString& folder)
{
    const QString root = QDir::cleanPath(folder);
    return !root.isEmpty() && (path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/'));
}

void check(const char* what, const std::function<QString()>& path)
{
    if (!onWindowThread() || ownAccesses > 0 || (events == 0 && !showsWindow()))
        return;
    const UserFileAccessReport told = report();
    if (!told)
        return;
    const QString named = path();
    if (!named.isEmpty() && !isProgramsOwnPath(named))
        told(QString::fromLatin1(what), named);
}

} // namespace

bool windowThreadCheckBuilt() { return true; }

UserFileAccessReport installWindowThreadCheck(UserFileAccessReport report)
{
    std::lock_guard lock(reportMutex);
    std::swap(installed, report);
    return report;
}

void checkUserFileAccess(const char* what, const QString& path)
{
    check(what, [&] { return path; });
}

void checkUserFileAccess(const char* what, int fd)
{
    check(what, [fd] { return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)); });
}

bool isProgramsOwnPath(const QString& path)
{
    if (path.startsWith(u':') || path.startsWith(QLatin1String("qrc:")))
        return true;
    const QString clean = QDir::cleanPath(QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path);
    const QString own[] = {
        StandardDataFolder(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
        QCoreApplication::applicationDirPath(),
    };
    if (std::any_of(std::begin(own), std::end(own), [&](const QString& folder) { return lies(clean, folder); }))
        return true;
    // The working files and folders the program makes in the system's temporary folder carry its name.
    const QString temp = QDir::cleanPath(QDir::tempPath()) + u'/';
    return clean.startsWith(temp) && QStringView(clean).mid(temp.size()).startsWith(u"sonavi-");
}

WindowThreadEvent::WindowThreadEvent()
{
    if (onWindowThread())
        ++events;
}

WindowThreadEvent::~WindowThreadEvent()
{
    if (onWindowThread())
        --events;
}

TestsOwnAccess::TestsOwnAccess()
{
    if (onWindowThread())
        ++ownAccesses;
}

TestsOwnAccess::~TestsOwnAccess()
{
    if (onWindowThread())
        --ownAccesses;
}

#else

bool windowThreadCheckBuilt() { return false; }
UserFileAccessReport installWindowThreadCheck(UserFileAccessReport) { return {}; }
void checkUserFileAccess(const char*, const QString&) {}
void checkUserFileAccess(const char*, int) {}
bool isProgramsOwnPath(const QString&) { return false; }
WindowThreadEvent::WindowThreadEvent() = default;
WindowThreadEvent::~WindowThreadEvent() = default;
TestsOwnAccess::TestsOwnAccess() = default;
TestsOwnAccess::~TestsOwnAccess() = default;

#endif

} // namespace sonavi
