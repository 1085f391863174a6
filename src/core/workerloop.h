#pragma once

// A tool's long loop over a user's file (a decode block by block) on a worker beside the window (runBeside): the
// worker runs the steps and hands what it has to show back queued, and its answer reaches the loop's thread the
// same way. stop() lets the loop go at once: the worker ends at its next step, or when the read that holds it
// returns, and frees what it holds itself; nothing of it reaches the loop's thread any more (calls still queued
// are dropped), and nothing waits for it, the program's end included.
//
//   loop_->run<double>([](WorkerTicket& ticket) { ... while (!ticket.stopped()) ... ticket.setProgress(p); },
//                      [this](double found) { ... });

#include "core/besidework.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace sonavi {

class WorkerLoop;

// What a loop's worker shares with the loop.
class WorkerTicket : public std::enable_shared_from_this<WorkerTicket> {
public:
    // The loop has let the worker go: it frees what it holds and ends.
    bool stopped() const { return stopped_.load(); }
    // Runs call on the loop's thread, queued, unless the loop is let go first (then call is dropped unrun).
    void tell(std::function<void()> call);
    // How far the loop is, in the loop's own unit: the loop's progress signal, when the value changed.
    void setProgress(int value);

private:
    friend class WorkerLoop;
    std::atomic<bool> stopped_ {false};
    std::mutex mutex_;
    WorkerLoop* loop_ = nullptr; // nullptr once the loop has let go of the ticket
    int told_ = -1; // the progress told last; the worker's alone
};

class WorkerLoop : public QObject {
    Q_OBJECT
public:
    explicit WorkerLoop(QObject* parent = nullptr);
    ~WorkerLoop() override;

    // Runs work on a worker; done gets its answer on this object's thread unless stop() came first (T{} when no
    // worker could be had). One loop at a time: a run while one runs stops that one.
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
    // The progress the worker set, when it changed; the last one before the answer.
    void progress(int value);

private:
    struct Running {
        Running() { ++workers_; }
        ~Running() { --workers_; }
    };
    std::shared_ptr<WorkerTicket> begin();
    // False when the ticket's loop has been let go.
    bool end(const WorkerTicket& ticket);
    // From here on the ticket's worker posts nothing to this object.
    void letGo();

    std::shared_ptr<WorkerTicket> ticket_;
    static std::atomic<int> workers_;
};

} // namespace sonavi
