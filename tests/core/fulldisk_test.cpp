// A full disk (here a file size limit) is a failure, never a success: the record files and the settings
// file say so and keep what they held.
#include "core/config.h"
#include "core/recordfile.h"
#include "core/filewrites.h"
#include "core/settings.h"
#include "core/writeerror.h"
#include "support/data_folder.h"
#include "support/filesizelimit.h"
#include "support/full_disk.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

TEST(FullDisk, ARecordThatDoesNotFitIsRefusedAndLeavesNoPieceBehind)
{
    Config settings;
    const QString path = useFreshDataFolder(settings) + QStringLiteral("/WZ");
    QFile::remove(path);
    const RecordFile file(path, 100);
    ASSERT_TRUE(file.append(QByteArray(100, 'a')));
    {
        const FileSizeLimit limit(150);
        EXPECT_FALSE(file.append(QByteArray(100, 'b'))); // half of it would fit
        EXPECT_FALSE(file.write(3, QByteArray(100, 'b')));
        EXPECT_TRUE(file.write(1, QByteArray(100, 'c'))); // in place, the file does not grow
    }
    EXPECT_EQ(QFile(path).size(), 100);
    EXPECT_EQ(file.readAll(), QList<QByteArray> {QByteArray(100, 'c')});
}

// Settings are written beside the window: one that does not reach the file is named at the end, with why.
TEST(FullDisk, ASettingThatDoesNotReachTheFileIsReported)
{
    Config settings;
    useFreshDataFolder(settings);
    QFile::remove(settings.IniPath);
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"),
                             QStringLiteral("9")));
    const QByteArray before = fileBytes(settings.IniPath);
    {
        const FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        writeSetting(settings, QStringLiteral("Style"), QStringLiteral("Skin"), QStringLiteral("Dark Blue"));
        WriteINI(QStringLiteral("Style"), QStringLiteral("Skin"), QStringLiteral("x"), settings.IniPath);
        ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    }
    const QList<FailedWrite> failed = takeFailedWrites();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].path, settings.IniPath);
    EXPECT_EQ(failed[0].reason, QStringLiteral("Die Datei wäre größer, als das Ziel erlaubt"));
    EXPECT_EQ(fileBytes(settings.IniPath), before);
}

// The program shows Qt's messages in German: Qt's own words for a full disk, translated, are known as a full disk too.
TEST(FullDisk, QtsTranslatedWordsForAFullDiskAreAFullDisk)
{
    QTranslator german;
    if (!german.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        GTEST_SKIP() << "no German translation of Qt here";
    QCoreApplication::installTranslator(&german);
    FullDisk disk({}, 64);
    if (disk.mounted()) {
        disk.fill(0);
        QFile file(disk.path() + QStringLiteral("/x"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        EXPECT_LT(file.write(QByteArray(4096, 'x')), 4096);
        EXPECT_NE(file.errorString(), QStringLiteral("No space left on device")) << "Qt speaks German";
        EXPECT_EQ(fileErrorText(file), QStringLiteral("Der Datenträger ist voll"));
        EXPECT_TRUE(isDiskFullText(file.errorString()));
        EXPECT_EQ(whyWriteStopped(file.fileName()), QStringLiteral("Der Datenträger ist voll"));
    }
    QFile missing(QStringLiteral("/nirgends/x"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileErrorText(missing), QStringLiteral("Datei oder Ordner nicht gefunden"));
    QCoreApplication::removeTranslator(&german);
    FULL_DISK_OR_SKIP(disk);
}
