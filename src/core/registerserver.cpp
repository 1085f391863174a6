#include "core/utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace sonavi {

namespace {

// Only code that was installed with the program may run: the library must lie in the program folder itself
// (links resolved). A relative name is taken relative to that folder.
QString libraryInProgramFolder(const QString& library)
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    if (library.isEmpty())
        return {};
    const QString canonical = QFileInfo(programFolder.absoluteFilePath(library)).canonicalFilePath();
    if (canonical.isEmpty() || QFileInfo(canonical).absolutePath() != programFolder.canonicalPath())
        return {};
    return canonical;
}

} // namespace

bool RegisterServer(const QString& library, bool doRegister, int waitMs)
{
    const QString path = libraryInProgramFolder(library);
    if (path.isEmpty())
        return false;
    QLibrary lib(path);
    // Qt shares one handle per file: unloading ours would pull the library from under another holder.
    const bool heldElsewhere = lib.isLoaded();
    if (!lib.load())
        return false;
    const auto unload = [&lib, heldElsewhere] {
        if (!heldElsewhere)
            lib.unload();
    };
    using Entry = int (*)();
    const auto entry = reinterpret_cast<Entry>(lib.resolve(doRegister ? "DllRegisterServer" : "DllUnregisterServer"));
    if (!entry) {
        unload();
        return false;
    }

    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread worker;
    try {
        worker = std::thread([entry, done] {
            entry();
            done->set_value();
        });
    } catch (const std::system_error&) {
        unload();
        return false;
    }

    if (ended.wait_for(std::chrono::milliseconds(std::max(waitMs, 0))) == std::future_status::ready) {
        worker.join();
        unload();
        return true;
    }
    // The entry still runs: let it finish on its own and never unload its code under it. QLibrary keeps a
    // loaded library in memory when the object goes away without unload().
    worker.detach();
    return false;
}

} // namespace sonavi
