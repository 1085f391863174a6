// The disc record files: golden bytes, records kept beyond those written, short files, ids that name no file.
#include "cd/cdarchiv.h"
#include "support/data_folder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// Writes and reads disc record files in a fresh data folder and compares them byte by byte or row
// by row. Each record has a fixed size, and its place in the file is its track's row, so writing
// fewer rows leaves later records alone and reading more rows than stored fills in default names.
class CdArchivTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        useFreshDataFolder(settings);
        QDir().mkpath(settings.DataFolder + "/CdArchiv");
    }
    QString path(const QString& id) const { return settings.DataFolder + "/CdArchiv/" + id; }
};

TEST_F(CdArchivTest, RecordsHaveTheirFixedLayout)
{
    const QString longTitle = QString(58, QLatin1Char('x')) + QStringLiteral("äö"); // 62 bytes in UTF-8
    ASSERT_TRUE(writeCdArchiv(settings.DataFolder, "0a0b0c0d", {{"Eins", "Künstler"}, {longTitle, ""}}));
    const QByteArray bytes = fileBytes(path("0a0b0c0d"));
    ASSERT_EQ(bytes.size(), 2 * 122);
    QByteArray golden;
    // A record is a 2-byte number, low byte first, then title and artist of 60 bytes each, padded
    // with blanks: 122 in all. "Künstler" takes 9 bytes in UTF-8, hence 51 blanks.
    golden += QByteArray("\x01\x00", 2) + "Eins" + QByteArray(56, ' ') + "K\xc3\xbcnstler" + QByteArray(51, ' ');
    // 58 letters and the two bytes of "ä" fill the 60; "ö" is dropped whole, not cut in half.
    golden += QByteArray("\x02\x00", 2) + QByteArray(58, 'x') + "\xc3\xa4" + QByteArray(60, ' '); // cut before "ö"
    EXPECT_EQ(bytes, golden);
}

TEST_F(CdArchivTest, WritingKeepsRecordsBeyondAndReadingFillsMissingOnes)
{
    ASSERT_TRUE(writeCdArchiv(settings.DataFolder, "11223344", {{"A", "a"}, {"B", "b"}, {"C", "c"}}));
    ASSERT_TRUE(writeCdArchiv(settings.DataFolder, "11223344", {{"Neu", "n"}}));
    EXPECT_EQ(fileBytes(path("11223344")).size(), 3 * 122);

    const auto rows = readCdArchiv(settings.DataFolder, "11223344", 4);
    ASSERT_TRUE(rows);
    const QList<CdTrackRow> expected {{"Neu", "n"}, {"B", "b"}, {"C", "c"}, {"Track 4", ""}};
    EXPECT_EQ(*rows, expected);
}

TEST_F(CdArchivTest, TheRecordNumberNotTheTrackFieldDecidesTheRow)
{
    QFile f(path("55667788"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The numbers 9 and 7 contradict the places 0 and 1 on purpose; the names also lose their
    // outer blanks.
    f.write(encodeCdArchivRecord({7, "  Zweite  ", " X "}).prepend(encodeCdArchivRecord({9, "Erste", "Y"})));
    f.close();
    const auto rows = readCdArchiv(settings.DataFolder, "55667788", 2);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(0), (CdTrackRow {"Erste", "Y"}));
    EXPECT_EQ(rows->at(1), (CdTrackRow {"Zweite", "X"}));
}

TEST_F(CdArchivTest, NoFileOrAForeignIdGivesNothing)
{
    EXPECT_FALSE(readCdArchiv(settings.DataFolder, "99999999", 3));
    EXPECT_FALSE(writeCdArchiv(settings.DataFolder, "../../evil", {{"x", "y"}}));
    // An id is refused for its form too, not only when it holds a path.
    EXPECT_FALSE(writeCdArchiv(settings.DataFolder, "0", {{"x", "y"}}));
    EXPECT_FALSE(QFile::exists(settings.DataFolder + "/evil"));
}

} // namespace
} // namespace sonavi::test
