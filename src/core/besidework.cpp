#include "core/besidework.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <system_error>
#include <thread>

namespace sonavi {

namespace {

std::atomic<int> workersRunning {0};

// The waits that give way to the end, innermost last; on the window's thread alone.
QList<QPointer<QEventLoop>>& waitsGivingWay()
{
    static QList<QPointer<QEventLoop>> waits;
    return waits;
}

} // namespace

int besideWorkersRunning() { return workersRunning.load(); }

namespace detail {

// The call's foothold on the receiver's thread: a child of the receiver, so that it goes with it, and
// with it the queued answer and the deadline's timer.
class BesideWaiter : public QObject {
public:
    BesideWaiter(QObject& receiver, std::shared_ptr<BesideCall> call) : QObject(&receiver), call_(std::move(call)) {}
    ~BesideWaiter() override
    {
        std::function<void(bool)> unused; // the receiver's callback goes on its own thread, after the lock
        std::lock_guard lock(call_->mutex);
        // From here on the worker posts nothing to this object.
        call_->waiter_ = nullptr;
        call_->over_ = true;
        unused = std::move(call_->deliver_);
    }

private:
    std::shared_ptr<BesideCall> call_;
};

void BesideCall::begin(const std::shared_ptr<BesideCall>& call, QObject& receiver, std::chrono::milliseconds deadline,
                       std::function<void()> work, std::function<void(bool answered)> deliver)
{
    call->deliver_ = std::move(deliver);
    call->waiter_ = new BesideWaiter(receiver, call);
    if (deadline > kNoDeadline)
        QTimer::singleShot(deadline, call->waiter_, [call] { call->settle(false); });
    ++workersRunning;
    try {
        std::thread([work = std::move(work)] {
            work();
            --workersRunning;
        }).detach();
    } catch (const std::system_error&) {
        --workersRunning;
        // No worker to be had: the file is not opened where it could hold the receiver.
        QTimer::singleShot(0, call->waiter_, [call] { call->settle(false); });
    }
}

void BesideCall::answerLocked()
{
    answered_ = true;
    QMetaObject::invokeMethod(
        waiter_, [this] { settle(true); }, Qt::QueuedConnection); // the waiter keeps this call alive
}

void BesideCall::tell(std::function<void()> news)
{
    std::lock_guard lock(mutex);
    if (wantedLocked())
        QMetaObject::invokeMethod(waiter_, std::move(news), Qt::QueuedConnection);
}

void BesideCall::settle(bool answered)
{
    std::function<void(bool)> deliver;
    QPointer<QObject> waiter;
    {
        std::lock_guard lock(mutex);
        if (over_ || (!answered && answered_))
            return; // delivered already, or an answer in time is on its way
        over_ = true;
        deliver = std::move(deliver_);
        waiter = waiter_;
    }
    // deliver holds the call while it runs; the receiver (and the waiter with it) may go in it.
    deliver(answered);
    if (waiter)
        waiter->deleteLater();
}

} // namespace detail

WaitGivingWayToTheEnd::WaitGivingWayToTheEnd(QEventLoop& wait) : wait_(&wait) { waitsGivingWay().append(wait_); }

WaitGivingWayToTheEnd::~WaitGivingWayToTheEnd() { waitsGivingWay().removeOne(wait_); }

void endWaitsBeside()
{
    for (const QPointer<QEventLoop>& wait : waitsGivingWay())
        if (wait)
            wait->quit();
}

bool waitBeside(std::function<void()> work, QPointer<QEventLoop>* waiting)
{
    QEventLoop wait;
    const WaitGivingWayToTheEnd givesWay(wait);
    bool answered = false;
    runBeside<bool>(
        wait,
        [work = std::move(work)] {
            work();
            return true;
        },
        [&](bool done) {
            answered = done;
            wait.quit();
        },
        kNoDeadline);
    if (waiting)
        *waiting = &wait;
    wait.exec();
    if (waiting)
        *waiting = nullptr;
    return answered;
}

} // namespace sonavi
