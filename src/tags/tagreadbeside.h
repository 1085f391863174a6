#pragma once
// A file's tags read beside the window: the work runs on a worker (with a tag binding of its own, never the
// shared one) and gives back what the window's thread then shows, queued. A newer read supersedes an older
// one, whose result is dropped; so is every result once the holder is gone.

#include <QObject>
#include <functional>

namespace sonavi {

class TagReadBeside : public QObject {
public:
    // What the worker gives back: run on the holder's thread.
    using Shown = std::function<void()>;
    using Work = std::function<Shown()>;

    explicit TagReadBeside(QObject* parent = nullptr);

    void start(Work work);
    // The pending read's result is dropped.
    void cancel();
    // A read was started and its result has not been shown yet.
    bool pending() const { return pending_; }

private:
    quint64 latest_ = 0;
    bool pending_ = false;
};

} // namespace sonavi
