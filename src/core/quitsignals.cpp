#include "core/quitsignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace sonavi {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler reaches nothing but these.
int pipeEnds[2] = {-1, -1};
std::atomic<int> writeEnd {-1}; // pipeEnds[1] while a QuitSignals reads the pipe
static_assert(std::atomic<int>::is_always_lock_free);
// A bit for each signal number that has come.
std::atomic<quint64> arrived {0};
static_assert(std::atomic<quint64>::is_always_lock_free);

// The first signal starts the saving. The same signal again ends the program at once (Ctrl+C twice, kill twice);
// one of another kind does not cut the saving short: the end of a session sends SIGTERM and SIGHUP together.
void onSignal(int signal)
{
    const quint64 bit = quint64(1) << signal;
    const quint64 before = arrived.fetch_or(bit);
    if (before & bit)
        ::_exit(128 + signal);
    if (before != 0)
        return;
    const int end = writeEnd.load();
    if (end < 0)
        return; // what is left of the program's end runs to its finish
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(end, &number, 1);
    errno = saved;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    arrived = 0;
    writeEnd = pipeEnds[1];
    setHandler(onSignal);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_)
        return;
    // The handler stays: what comes after the event loop is the program's end too (its last writes, the release
    // of what it holds), which a signal of a session's end must not cut short.
    writeEnd = -1;
    delete notifier_;
    for (int& end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

void QuitSignals::readPipe()
{
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        emit received(number);
}

} // namespace sonavi
