#pragma once
// Work that a test runs in a process of its own: the test executable started anew by exec with the name of the
// work. A plain fork of a test (which has threads) would copy locks that another thread held at that moment,
// and the child could wait for one of them for ever. Every wait on a child has a limit that kills it and fails.

#include "support/events_until.h"

#include <QByteArray>
#include <QStringList>
#include <chrono>
#include <optional>
#include <sys/types.h>

namespace sonavi::test {

// A child's work: its arguments in, its exit status out. What it writes to stdout reaches the test. Work that
// stands for a killed run ends with ::_exit, so that nothing is cleaned up.
using ChildWork = int (*)(const QStringList& arguments);

struct ChildWorkEntry {
    ChildWorkEntry(const char* name, ChildWork work);
};

// Defines work that a child of this test executable runs by its name: SONAVI_CHILD_WORK(name) { ... }, with the
// arguments in `arguments`.
#define SONAVI_CHILD_WORK(name)                                                                                   \
    int name(const QStringList& arguments);                                                                       \
    const ::sonavi::test::ChildWorkEntry name##Entry(#name, name);                                                \
    int name(const QStringList& arguments)

// In a process started as a child: runs its work and gives its exit status; nothing in the test process itself.
std::optional<int> runChildWork(int argc, char** argv);

// A child running the named work. One that is still running when this goes is killed.
class Child {
public:
    explicit Child(const char* work, const QStringList& arguments = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Up to count bytes of what it writes; fewer when it closes its output or the limit passes first.
    QByteArray read(qsizetype count, std::chrono::milliseconds limit = kGenerousWait);
    // Its status as waitpid gives it, once it has ended; never waits.
    std::optional<int> ended();
    // Its status once it has ended, at most limit; then it is killed, the test fails with a message, and nothing.
    std::optional<int> wait(std::chrono::milliseconds limit = kGenerousWait);
    // All it writes, once it has ended with status 0 within limit; else the test fails with a message, and nothing.
    std::optional<QByteArray> output(std::chrono::milliseconds limit = kGenerousWait);
    // Kills it now; its status.
    int kill();

private:
    QByteArray work_;
    pid_t pid_ = -1;
    int output_ = -1;
    std::optional<int> status_;
};

// The work "makeWorkingFile" (folder, target) stands for a write killed before its rename: the working file of
// target, noted in folder; it writes the working file's path.

// The id of a process that has ended.
pid_t goneProcessId();

} // namespace sonavi::test
