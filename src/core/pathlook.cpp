/*
 * Takes each path through the file seam on a worker and hands the answers back in the order of the
 * paths. The single-path forms send a list of one and unpack its first answer. LatestLook numbers
 * its looks on top of this, so that an answer overtaken by a newer look is dropped, while
 * lookWhileAnswering waits for its answer in place.
 */
#include "core/pathlook.h"

#include "core/besidework.h"

#include <atomic>
#include <memory>

namespace sonavi {

namespace {

std::atomic<int> looksOnTheirWay_ {0};

// Counts a look until its answer has been handed over or dropped.
struct LookOnItsWay {
    LookOnItsWay() { ++looksOnTheirWay_; }
    ~LookOnItsWay() { --looksOnTheirWay_; }
    LookOnItsWay(const LookOnItsWay&) = delete;
    LookOnItsWay& operator=(const LookOnItsWay&) = delete;
};

// On the worker.
QList<PathLook> lookAtEach(const QStringList& paths)
{
    QList<PathLook> looks;
    looks.reserve(paths.size());
    for (const QString& path : paths)
        looks.append(seams().files->look(path));
    return looks;
}

} // namespace

void lookBeside(QObject& receiver, const QStringList& paths, std::function<void(QList<PathLook>)> done)
{
    // The counter sits behind a shared pointer so that copies of the answering lambda count as one
    // look; the count falls when the last copy goes, called or not.
    runBeside<QList<PathLook>>(
        receiver,
        [paths] { return lookAtEach(paths); },
        [paths, done = std::move(done), counted = std::make_shared<LookOnItsWay>()](QList<PathLook> looks) {
            // No worker to be had: nothing could be seen.
            looks.resize(paths.size());
            done(std::move(looks));
        },
        kNoDeadline);
}

int looksOnTheirWay() { return looksOnTheirWay_.load(); }

void lookBeside(QObject& receiver, const QString& path, std::function<void(PathLook)> done)
{
    lookBeside(receiver, QStringList {path}, [done = std::move(done)](QList<PathLook> looks) { done(looks.value(0)); });
}

std::optional<QList<PathLook>> lookWhileAnswering(const QStringList& paths)
{
    // The work holds its own share of the list, so it can still write there if it outlives the
    // wait.
    auto looks = std::make_shared<QList<PathLook>>();
    if (!waitBeside([paths, looks] { *looks = lookAtEach(paths); }))
        return std::nullopt;
    return *looks;
}

void LatestLook::look(const QStringList& paths, std::function<void(QList<PathLook>)> done)
{
    const quint64 number = last_.ask();
    lookBeside(*this, paths, [this, number, done = std::move(done)](QList<PathLook> looks) {
        if (last_.take(number))
            done(std::move(looks));
    });
}

void LatestLook::look(const QString& path, std::function<void(PathLook)> done)
{
    look(QStringList {path}, [done = std::move(done)](QList<PathLook> looks) { done(looks.value(0)); });
}

void LatestLook::drop()
{
    // Asking outdates the look on its way; taking the new number at once leaves none pending.
    last_.take(last_.ask());
}

} // namespace sonavi
