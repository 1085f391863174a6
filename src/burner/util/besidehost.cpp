#include "util/besidehost.h"

#include <QEventLoop>

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace discwright {

bool waitWhileHostAnswers(std::function<void()> work)
{
    // What the waiter and the worker share; the worker wakes the waiter only while it still waits.
    struct Shared {
        std::mutex mutex;
        QEventLoop* waiting = nullptr;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    QEventLoop loop;
    shared->waiting = &loop;
    try {
        std::thread([shared, work = std::move(work)] {
            work();
            const std::lock_guard lock(shared->mutex);
            shared->done = true;
            if (shared->waiting)
                QMetaObject::invokeMethod(shared->waiting, &QEventLoop::quit, Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    loop.exec();
    const std::lock_guard lock(shared->mutex);
    shared->waiting = nullptr;
    return shared->done;
}

} // namespace discwright
