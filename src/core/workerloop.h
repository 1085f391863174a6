#pragma once

// A tool's long loop over a user's file (a decode block by block) on a worker beside the window (runBeside): the
// worker runs the steps and notes its progress, which the receiver takes up a few times a second, and the answer
// reaches the receiver queued. stop() lets the loop go at once: the worker ends at its next step, or when the read
// that holds it returns, and frees what it holds itself; nothing of it reaches the receiver any more, and nothing
// waits for it, the program's end included.
//
//   loop_->run<double>([decoder](WorkerTicket& ticket) { ... while (!ticket.stopped()) ... ticket.setProgress(p); },
//                      [this](double found) { ... });

#include "core/besidework.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace sonavi {

// What a loop's worker shares with the receiver.
class WorkerTicket {
public:
    // The receiver has let the loop go: the worker frees what it holds and ends.
    bool stopped() const { return stopped_.load(); }
    // How far the loop is, in the loop's own unit; the receiver shows the latest value.
    void setProgress(int value) { progress_.store(value, std::memory_order_relaxed); }

private:
    friend class WorkerLoop;
    std::atomic<bool> stopped_ {false};
    std::atomic<int> progress_ {-1};
};

class WorkerLoop : public QObject {
    Q_OBJECT
public:
    explicit WorkerLoop(QObject* parent = nullptr);
    ~WorkerLoop() override;

    // Runs work on a worker; done gets its answer on this object's thread unless stop() came first. One loop at a
    // time: a run while one runs stops that one.
    template <class T>
    void run(std::function<T(WorkerTicket&)> work, std::function<void(T)> done)
    {
        const std::shared_ptr<WorkerTicket> ticket = begin();
        runBeside<T>(
            *this,
            // Counted until the worker lets go of what it holds, its answer handed over.
            [ticket, work = std::move(work), counted = std::make_shared<Running>()] { return work(*ticket); },
            [this, ticket, done = std::move(done)](T answer) {
                if (end(*ticket))
                    done(std::move(answer));
            },
            kNoDeadline);
    }
    void stop();
    bool running() const { return ticket_ != nullptr; }

    // Workers of loops, stopped ones included, that have not ended yet (tests wait for them).
    static int workers() { return workers_.load(); }

signals:
    // The latest progress the worker noted, when it changed; the last one before the answer.
    void progress(int value);

private:
    struct Running {
        Running() { ++workers_; }
        ~Running() { --workers_; }
    };
    std::shared_ptr<WorkerTicket> begin();
    // False when the ticket's loop has been let go.
    bool end(const WorkerTicket& ticket);
    void showProgress();

    QTimer* poll_;
    std::shared_ptr<WorkerTicket> ticket_;
    int shown_ = -1;
    static std::atomic<int> workers_;
};

} // namespace sonavi
