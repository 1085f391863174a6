#include "core/windowthreadread.h"

#include "core/seams.h"
#include "core/utilities.h"
#include "platform/audio/bufferedfile.h"
#include "support/events_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace sonavi {
namespace {

class WindowThreadCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windowThreadCheckBuilt())
            GTEST_SKIP() << "this build does not check";
        earlier = installWindowThreadCheck([this](const QString& what, const QString& path) {
            reported << what + u' ' + path;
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
    QTemporaryDir user;
};

TEST_F(WindowThreadCheckTest, AUsersFileReadInAnEventIsReportedWithItsPath)
{
    const QString path = write(user.filePath("Lied.wav"));
    inAnEvent([&] { readWhole(path); });
    EXPECT_EQ(reported, (QStringList {"open " + path, "read " + path}));

    reported.clear();
    inAnEvent([&] { seams().folders->list(user.path(), {}, QDir::Files); });
    EXPECT_EQ(reported, QStringList {"list " + user.path()});
}

TEST_F(WindowThreadCheckTest, AWorkerOrTheProgramsOwnFilesOrATestsOwnReadAreNot)
{
    const QString path = write(user.filePath("Lied.wav"));
    std::thread([&] { readWhole(path); }).join();
    readWhole(path); // the test's own call, no window at work
    const QString own = write(StandardDataFolder() + QStringLiteral("/Musikarchiv.mav"));
    // A working folder the program names in the system's temporary folder (a disc image's cue sheet).
    QTemporaryDir cue(QDir::tempPath() + QStringLiteral("/sonavi-cue-1-XXXXXX"));
    const QString working = write(cue.filePath(QStringLiteral(".sonavi-cue")));
    inAnEvent([&] {
        readWhole(own);
        readWhole(working);
        const TestsOwnAccess mine;
        readWhole(path);
    });
    EXPECT_TRUE(reported.isEmpty()) << reported.join(" | ").toStdString();
}

} // namespace
} // namespace sonavi
