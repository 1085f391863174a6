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
    const QString path = useFreshDataFolder() + QStringLiteral("/WZ");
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
    useFreshDataFolder();
    QFile::remove(config().IniPath);
    ASSERT_TRUE(writeSetting(config(), QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), QStringLiteral("9")));
    const QByteArray before = fileBytes(config().IniPath);
    {
        const FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        EXPECT_FALSE(writeSetting(config(), QStringLiteral("Style"), QStringLiteral("Skin"), QStringLiteral("Dark Blue")));
        EXPECT_FALSE(WriteINI(QStringLiteral("Style"), QStringLiteral("Skin"), QStringLiteral("x"), config().IniPath));
    }
    EXPECT_EQ(fileBytes(config().IniPath), before);
}
