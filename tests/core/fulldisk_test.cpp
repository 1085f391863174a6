// A full disk (here a file size limit) is a failure, never a success: the record files and the settings
// file say so and keep what they held.
#include "core/config.h"
#include "core/recordfile.h"
#include "core/settings.h"
#include "support/data_folder.h"
#include "support/filesizelimit.h"

#include <QFile>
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
        EXPECT_FALSE(writeSetting(settings, QStringLiteral("Style"), QStringLiteral("Skin"),
                                  QStringLiteral("Dark Blue")));
        EXPECT_FALSE(WriteINI(QStringLiteral("Style"), QStringLiteral("Skin"), QStringLiteral("x"), settings.IniPath));
    }
    EXPECT_EQ(fileBytes(settings.IniPath), before);
}
