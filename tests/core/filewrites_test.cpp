// Whole-file writes run beside the window: the window's thread hands a file over and answers while a slow disk
// holds the flush; the file ends with the last content handed over, and the program's readers see it at once.
#include "app/settingstable.h"
#include "core/config.h"
#include "core/diskflush.h"
#include "core/filewrites.h"
#include "core/recordfile.h"
#include "core/settings.h"
#include "decks/metadat.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/held_flush.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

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

// A record file whose whole write a slow disk holds: its readers see the new records at once, and a record written
// meanwhile (a count, an added wish) is not lost under the write that replaces the file.
TEST(WritesBeside, ARecordFileFollowsItsWholeWriteStillUnderWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("WZ"));
    const RecordFile file(path, 4);
    ASSERT_TRUE(file.append("old1"));
    {
        HeldFlush disk;
        file.rewrite({"aaaa", "bbbb"});
        ASSERT_TRUE(disk.waitForAFlush());
        EXPECT_EQ(file.count(), 2);
        EXPECT_EQ(file.read(2), QByteArray("bbbb"));
        EXPECT_EQ(file.read(3), std::nullopt);
        EXPECT_TRUE(file.write(1, "cc"));
        EXPECT_TRUE(file.append("dddd"));
        EXPECT_EQ(file.readAll(), (QList<QByteArray> {QByteArray("cc\0\0", 4), "bbbb", "dddd"}));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old1") << "the old file stays until the new one is whole";
        disk.open();
        ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
        EXPECT_FALSE(disk.flushedOn(std::this_thread::get_id()));
    }
    EXPECT_EQ(fileBytes(path), QByteArray("cc\0\0bbbbdddd", 12));
    EXPECT_TRUE(file.append("eeee")) << "in place again once the write is done";
    EXPECT_EQ(file.count(), 4);
    EXPECT_TRUE(takeFailedWrites().isEmpty());
}
