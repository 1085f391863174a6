#include "tags/tagreadbeside.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace sonavi {

TagReadBeside::TagReadBeside(QObject* parent)
    : QObject(parent)
{
}

void TagReadBeside::start(Work work)
{
    const quint64 ticket = ++latest_;
    pending_ = true;
    // The watcher belongs to this object: gone with it, it delivers nothing.
    auto* watcher = new QFutureWatcher<Shown>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket] {
        watcher->deleteLater();
        if (ticket != latest_)
            return;
        pending_ = false;
        if (const Shown shown = watcher->result())
            shown();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void TagReadBeside::cancel()
{
    ++latest_;
    pending_ = false;
}

} // namespace sonavi
