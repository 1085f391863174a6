#include "core/workerloop.h"

#include <QTimer>

namespace sonavi {

namespace {
// Often enough for a progress bar, seldom enough that a loop of thousands of blocks a second posts nothing.
constexpr int kProgressPollMs = 50;
} // namespace

std::atomic<int> WorkerLoop::workers_ {0};

WorkerLoop::WorkerLoop(QObject* parent)
    : QObject(parent), poll_(new QTimer(this))
{
    poll_->setInterval(kProgressPollMs);
    connect(poll_, &QTimer::timeout, this, &WorkerLoop::showProgress);
}

WorkerLoop::~WorkerLoop() { stop(); }

std::shared_ptr<WorkerTicket> WorkerLoop::begin()
{
    stop();
    ticket_ = std::make_shared<WorkerTicket>();
    shown_ = -1;
    poll_->start();
    return ticket_;
}

bool WorkerLoop::end(const WorkerTicket& ticket)
{
    if (ticket_.get() != &ticket)
        return false;
    showProgress();
    poll_->stop();
    ticket_.reset();
    return true;
}

void WorkerLoop::stop()
{
    poll_->stop();
    if (ticket_)
        ticket_->stopped_.store(true);
    ticket_.reset();
}

void WorkerLoop::showProgress()
{
    if (!ticket_)
        return;
    const int value = ticket_->progress_.load(std::memory_order_relaxed);
    if (value >= 0 && value != shown_) {
        shown_ = value;
        emit progress(value);
    }
}

} // namespace sonavi
