// Whole-file writes run beside the window: the window's thread hands a file over and answers while a slow disk
// holds the flush; the file ends with the last content handed over, and the program's readers see it at once.
#include "app/settingstable.h"
#include "core/config.h"
#include "core/diskflush.h"
#include "core/filewrites.h"
#include "core/settings.h"
#include "decks/metadat.h"
#include "support/data_folder.h"
#include "support/events_until.h"

#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// A disk whose flush waits until the test opens it, and that notes which threads flushed what.
class HeldFlush {
public:
    HeldFlush()
    {
        standInForFlush([this](int fd) {
            const QString file = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
            {
                std::unique_lock lock(mutex_);
                threads_.insert(std::this_thread::get_id());
                flushed_ << QFileInfo(file).fileName();
                changed_.notify_all();
                changed_.wait(lock, [this] { return open_; });
            }
            return realFlushToDisk(fd);
        });
    }
    ~HeldFlush()
    {
        open();
        waitForWritesBeside(kGenerousWait);
        standInForFlush({});
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until a flush has begun.
    bool waitForAFlush()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGenerousWait, [this] { return !flushed_.isEmpty(); });
    }
    bool flushedOn(std::thread::id thread)
    {
        std::lock_guard lock(mutex_);
        return threads_.count(thread) > 0;
    }
    QStringList flushed()
    {
        std::lock_guard lock(mutex_);
        return flushed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::set<std::thread::id> threads_;
    QStringList flushed_;
};

} // namespace

TEST(WritesBeside, TheWindowAnswersWhileAFlushWaitsAndTheFileEndsWithTheLastEvent)
{
    Config settings;
    useFreshDataFolder(settings);
    settings.MetaDatPath = settings.DataFolder + QStringLiteral("/meta.dat");
    settings.MetaStatus = QStringLiteral("0002"); // artist - title
    settings.MetaStop = QStringLiteral("Pause");
    {
        HeldFlush disk;
        WriteMetaDat(settings, QStringLiteral("Start"), {}, {}, {}, {});
        ASSERT_TRUE(disk.waitForAFlush());
        // Every title's start and stop while the disk holds the first write: the window's thread goes on.
        WriteMetaDat(settings, QStringLiteral("Play"), QStringLiteral("Lied A"), QStringLiteral("Band"), {}, {});
        WriteMetaDat(settings, QStringLiteral("Play"), QStringLiteral("Lied B"), QStringLiteral("Band"), {}, {});
        WriteMetaDat(settings, QStringLiteral("Stop"), {}, {}, {}, {});
        EXPECT_TRUE(writeSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"),
                                 QStringLiteral("12")));
        EXPECT_EQ(pendingWholeFile(settings.MetaDatPath), QByteArray("Pause\r\n"));
        EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"),
                              QStringLiteral("9")),
                  QStringLiteral("12"))
            << "what is still being written is read as written";
        EXPECT_FALSE(waitForWritesBeside(std::chrono::milliseconds(0)));
        disk.open();
        ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
        EXPECT_FALSE(disk.flushedOn(std::this_thread::get_id())) << "no flush on the window's thread";
        // The start's, then the last one of the now-playing file and the settings: the ones between were dropped.
        EXPECT_LE(disk.flushed().filter(QStringLiteral("meta")).size(), 2) << disk.flushed().join(u' ').toStdString();
    }
    EXPECT_EQ(fileBytes(settings.MetaDatPath), "Pause\r\n");
    EXPECT_EQ(pendingWholeFile(settings.MetaDatPath), std::nullopt);
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), QStringLiteral("9")),
              QStringLiteral("12"));
    EXPECT_TRUE(takeFailedWrites().isEmpty());
}

// The end's eight settings reach the file in one rewrite.
TEST(WritesBeside, TheEndWritesTheSettingsOnce)
{
    Config settings;
    useFreshDataFolder(settings);
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    HeldFlush disk;
    disk.open();
    ASSERT_TRUE(writeSettingsAtClosing(settings, 64, 45));
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    EXPECT_EQ(disk.flushed().filter(QStringLiteral(".sonavi.sonavi-")).size(), 1)
        << disk.flushed().join(u' ').toStdString();
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit"), {}),
              QStringLiteral("45"));
}

// A write that fails is named once, with why; one that a stalled disk holds past the wait is named as unfinished.
TEST(WritesBeside, AFailedOrUnfinishedWriteIsNamedOnce)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("fehlt/meta.dat"));
    writeWholeFileBeside(missing, "x");
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    const QList<FailedWrite> failed = takeFailedWrites();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].path, missing);
    EXPECT_EQ(failed[0].reason, QStringLiteral("Datei oder Ordner nicht gefunden"));
    EXPECT_TRUE(takeFailedWrites().isEmpty());

    HeldFlush disk;
    const QString held = dir.filePath(QStringLiteral("meta.dat"));
    writeWholeFileBeside(held, "y");
    ASSERT_TRUE(disk.waitForAFlush());
    EXPECT_FALSE(waitForWritesBeside(std::chrono::milliseconds(1)));
    const QList<FailedWrite> unfinished = takeFailedWrites();
    ASSERT_EQ(unfinished.size(), 1);
    EXPECT_EQ(unfinished[0].path, held);
    EXPECT_TRUE(unfinished[0].reason.isEmpty());
}
