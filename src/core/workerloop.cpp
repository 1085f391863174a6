#include "core/workerloop.h"

namespace sonavi {

std::atomic<int> WorkerLoop::workers_ {0};

void WorkerTicket::tell(std::function<void()> call)
{
    std::lock_guard lock(mutex_);
    if (!loop_)
        return;
    QMetaObject::invokeMethod(
        loop_,
        [ticket = shared_from_this(), call = std::move(call)] {
            // The loop lets go on this thread: a stop after the call was queued drops it here.
            if (ticket->loop_)
                call();
        },
        Qt::QueuedConnection); // the calls still queued go with the loop
}

void WorkerTicket::setProgress(int value)
{
    if (value == told_)
        return;
    told_ = value;
    tell([this, value] { emit loop_->progress(value); });
}

WorkerLoop::WorkerLoop(QObject* parent) : QObject(parent) {}

WorkerLoop::~WorkerLoop() { stop(); }

std::shared_ptr<WorkerTicket> WorkerLoop::begin()
{
    stop();
    ticket_ = std::make_shared<WorkerTicket>();
    ticket_->loop_ = this;
    return ticket_;
}

bool WorkerLoop::end(const WorkerTicket& ticket)
{
    if (ticket_.get() != &ticket)
        return false;
    letGo();
    return true;
}

void WorkerLoop::stop()
{
    if (!ticket_)
        return;
    ticket_->stopped_.store(true);
    letGo();
}

void WorkerLoop::letGo()
{
    {
        std::lock_guard lock(ticket_->mutex_);
        ticket_->loop_ = nullptr;
    }
    ticket_.reset();
}

} // namespace sonavi
