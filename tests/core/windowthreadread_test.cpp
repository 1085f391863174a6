#include "core/windowthreadread.h"

#include "core/seams.h"
#include "core/utilities.h"
#include "platform/audio/bufferedfile.h"
#include "support/events_until.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace sonavi {
namespace {

class WindowThreadCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windowThreadCheckBuilt())
            GTEST_SKIP() << "this build does not check";
        earlier = installWindowThreadCheck([this](const QString& what, const QString& path, const QString& stack) {
            reported << what + u' ' + path;
            stacks << stack;
        });
    }
    void TearDown() override
    {
        if (windowThreadCheckBuilt())
            installWindowThreadCheck(earlier);
    }
    static QString write(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
        return path;
    }
    static void readWhole(const QString& path)
    {
        audio::BufferedFile file;
        char bytes[100];
        if (file.open(QFile::encodeName(path), 0))
            file.read(bytes, sizeof bytes);
    }
    // Runs call as the window's thread runs an event.
    static void inAnEvent(const std::function<void()>& call)
    {
        bool done = false;
        QTimer::singleShot(0, [&] {
            call();
            done = true;
        });
        ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
    }

    UserFileAccessReport earlier;
    QStringList reported;
    QStringList stacks;
    QTemporaryDir user;
};

TEST_F(WindowThreadCheckTest, AUsersFileOpenedInAnEventIsReportedOnceWithItsPathAndCaller)
{
    const QString path = write(user.filePath("Lied.wav"));
    inAnEvent([&] { readWhole(path); });
    EXPECT_EQ(reported, QStringList {"open " + path});
    EXPECT_TRUE(stacks.value(0).contains("BufferedFile::open")) << stacks.value(0).toStdString();

    reported.clear();
    inAnEvent([&] { seams().folders->list(user.path(), {}, QDir::Files); });
    EXPECT_EQ(reported, QStringList {"list " + user.path()});
}

TEST_F(WindowThreadCheckTest, WhoeverCallsTheSystemOnTheProgramsBehalfIsSeen)
{
    // Qt's look at a folder, the C library's stat, TagLib's and libsndfile's reads alike.
    const QString path = write(user.filePath("Lied.wav"));
    inAnEvent([&] { DirExists(user.path()); });
    ASSERT_EQ(reported, QStringList {"statx " + user.path()});
    EXPECT_TRUE(stacks.value(0).contains("DirExists")) << stacks.value(0).toStdString();
}

TEST_F(WindowThreadCheckTest, AUsersFilesInTheConfigurationAndTemporaryFoldersAreAUsers)
{
    const QString configured = write(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                     QStringLiteral("/Notizen.txt"));
    // A file of the program's name in the temporary folder that this process did not make.
    const QByteArray named = QFile::encodeName(QDir::tempPath() + QStringLiteral("/sonavi-fremd-") +
                                               QString::number(QCoreApplication::applicationPid()));
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, named.constData(), O_CREAT | O_WRONLY, 0600));
    ASSERT_GE(fd, 0);
    ::close(fd);
    inAnEvent([&] {
        readWhole(configured);
        readWhole(QFile::decodeName(named));
    });
    ::unlink(named.constData());
    EXPECT_EQ(reported, (QStringList {"open " + configured, "open " + QFile::decodeName(named)}));
}

// The system's places are no user's: the old mount point of SELinux, which the C library's SELinux support looks at
// when a library is loaded (a network backend at the lookup window's check of the connection), among them.
TEST_F(WindowThreadCheckTest, TheSystemsPlacesAreNot)
{
    inAnEvent([&] {
        for (const char* path : {"/selinux/enforce", "/proc/self/status", "/sys/kernel/mm/transparent_hugepage"})
            readWhole(QString::fromLatin1(path));
    });
    EXPECT_TRUE(reported.isEmpty()) << reported.join(" | ").toStdString();
}

// System files that no window opens but that a text from outside may name: Qt loads a rich text's pictures when it
// lays it out (here a tooltip's, shown for a help event). Their open is reported and fails, so that such a test
// ends instead of reading /dev/zero without end.
TEST_F(WindowThreadCheckTest, TheSystemFilesNoWindowOpensAreReportedAndRefused)
{
    QWidget hovered;
    hovered.setToolTip(QStringLiteral("<img src=\"/dev/zero\"><img src=\"/etc/passwd\">"));
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&hovered, &help);
    QToolTip::hideText();
    EXPECT_FALSE(reported.filter(QStringLiteral("open /dev/zero")).isEmpty()) << reported.join(" | ").toStdString();
    EXPECT_FALSE(reported.filter(QStringLiteral("open /etc/passwd")).isEmpty()) << reported.join(" | ").toStdString();
    EXPECT_TRUE(stacks.value(0).contains("QToolTip::showText")) << stacks.value(0).toStdString();
}

TEST_F(WindowThreadCheckTest, AWorkerOrTheProgramsOwnFilesOrATestsOwnReadAreNot)
{
    const QString path = write(user.filePath("Lied.wav"));
    std::thread([&] { readWhole(path); }).join();
    readWhole(path); // the test's own call, no window at work
    const QString own = write(StandardDataFolder() + QStringLiteral("/Musikarchiv.mav"));
    // A working folder the program makes in the system's temporary folder (a disc image's cue sheet).
    QTemporaryDir cue(QDir::tempPath() + QStringLiteral("/sonavi-cue-1-XXXXXX"));
    const QString working = write(cue.filePath(QStringLiteral(".sonavi-cue")));
    inAnEvent([&] {
        readWhole(own);
        readWhole(working);
        // The test's own file work in an event.
        QFile mine(path);
        EXPECT_TRUE(mine.open(QIODevice::ReadOnly));
        EXPECT_EQ(mine.readAll().size(), 100);
        const TestsOwnAccess checking;
        readWhole(path);
    });
    EXPECT_TRUE(reported.isEmpty()) << reported.join(" | ").toStdString();
}

} // namespace
} // namespace sonavi
