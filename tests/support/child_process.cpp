#include "support/child_process.h"

#include "core/leftovernote.h"
#include "core/workingfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sonavi::test {
namespace {

constexpr char kChildFlag[] = "--sonavi-child-work";

std::map<std::string, ChildWork>& works()
{
    static std::map<std::string, ChildWork> named;
    return named;
}

std::string describe(int status)
{
    if (WIFEXITED(status))
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status));
    return "ended with wait status " + std::to_string(status);
}

long long seconds(std::chrono::milliseconds limit)
{
    return std::chrono::duration_cast<std::chrono::seconds>(limit).count();
}

// Ends at once: a process that has gone.
SONAVI_CHILD_WORK(endAtOnce)
{
    Q_UNUSED(arguments);
    return 0;
}

// A write killed before its rename, of the file named second, noted in the folder named first; it writes the
// working file's path.
SONAVI_CHILD_WORK(makeWorkingFile)
{
    LeftoverNote note(arguments.value(0));
    const QByteArray working = QFile::encodeName(createWorkingFile(arguments.value(1), note));
    [[maybe_unused]] const auto sent = ::write(STDOUT_FILENO, working.constData(), size_t(working.size()));
    ::_exit(working.isEmpty() ? 1 : 0);
}

} // namespace

ChildWorkEntry::ChildWorkEntry(const char* name, ChildWork work)
{
    works()[name] = work;
}

std::optional<int> runChildWork(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], kChildFlag) != 0)
        return std::nullopt;
    const auto work = works().find(argv[2]);
    if (work == works().end()) {
        std::fprintf(stderr, "no child work named %s\n", argv[2]);
        return 2;
    }
    QStringList arguments;
    for (int i = 3; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Sonavi"));
    return work->second(arguments);
}

Child::Child(const char* work, const QStringList& arguments) : work_(work)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the child " << work << ": " << std::strerror(errno);
        return;
    }
    static const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    std::vector<QByteArray> words {program, kChildFlag, work_};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // posix_spawn runs nothing of this process's in the child before the exec.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const int error = ::posix_spawn(&pid_, program.constData(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        pid_ = -1;
        ADD_FAILURE() << "the child " << work << " did not start: " << std::strerror(error);
        return;
    }
    output_ = ends[0];
}

Child::~Child()
{
    if (started() && !ended())
        kill();
    if (output_ >= 0)
        ::close(output_);
}

QByteArray Child::read(qsizetype count, std::chrono::milliseconds limit)
{
    QByteArray got;
    const QDeadlineTimer end(limit);
    while (output_ >= 0 && got.size() < count) {
        pollfd readable {output_, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(end.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(output_, buffer, size_t(std::min<qsizetype>(count - got.size(), sizeof buffer)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    return got;
}

std::optional<int> Child::ended()
{
    if (status_ || !started())
        return status_;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
    return status_;
}

std::optional<int> Child::wait(std::chrono::milliseconds limit)
{
    const QDeadlineTimer end(limit);
    for (unsigned long pause = 1; !ended(); pause = std::min(pause * 2, 50UL)) {
        if (!started())
            return std::nullopt;
        if (end.hasExpired()) {
            kill();
            ADD_FAILURE() << "the child " << work_.constData() << " did not end within " << seconds(limit)
                          << " s and was killed";
            return std::nullopt;
        }
        QThread::msleep(pause);
    }
    return status_;
}

std::optional<QByteArray> Child::output(std::chrono::milliseconds limit)
{
    const QDeadlineTimer end(limit);
    const QByteArray all = read(std::numeric_limits<qsizetype>::max() / 2, limit);
    const auto status = wait(std::chrono::milliseconds(std::max<qint64>(end.remainingTime(), 0)));
    if (!status)
        return std::nullopt;
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        ADD_FAILURE() << "the child " << work_.constData() << " " << describe(*status);
        return std::nullopt;
    }
    return all;
}

int Child::kill()
{
    if (!started())
        return 0;
    if (!ended()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = status;
    }
    return *status_;
}

pid_t goneProcessId()
{
    Child gone("endAtOnce");
    gone.wait();
    return gone.pid();
}

} // namespace sonavi::test
