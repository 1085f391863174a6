// The category files: their bytes for a small archive, the build's failures, and the readers.
#include "archive_fixture.h"
#include "import_fixture.h"

#include "archive/categoryfiles.h"

#include <QFile>

using namespace sonavi;
using namespace sonavi::test;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class CategoryFilesTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
    }

    void add(const QString& interpret, const QString& album, const std::optional<QString>& stil = {},
             const QString& bewertung = {}, const QString& kommentar = {})
    {
        FieldValues values;
        values.set(Field::Titel, QStringLiteral("t"));
        values.set(Field::Interpret, interpret);
        values.set(Field::Album, album);
        if (stil)
            values.set(Field::Stil, *stil);
        values.set(Field::Bewertung, bewertung);
        values.set(Field::Extra1, kommentar);
        ASSERT_TRUE(archiveDatabase().append(values).has_value());
    }

    bool build(QString* error = nullptr)
    {
        return buildCategoryFiles(config().ArchivPfad, config().DataFolder, {}, error);
    }
};

TEST_F(CategoryFilesTest, SmallArchiveGivesTheGoldenFiles)
{
    // Added out of artist order: the files follow the artists' sorted order, values in first appearance.
    add("B", "Y", QStringLiteral("rock"), "5", "live ");
    add("A", "X", QStringLiteral("Rock"), "", "live");
    add("B", "X", std::nullopt, "5", "Live");
    add("Ärzte", "X", QStringLiteral("Punk"), "3", "");
    add("a", "", QStringLiteral("Rock"), "", "li\u00e9");
    ASSERT_TRUE(build());
    const QString folder = config().DataFolder + u'/';
    EXPECT_EQ(bytesOf(folder + "Interpret"), QByteArray("\nA\na\n\xC3\x84rzte\nB\r\n"));
    EXPECT_EQ(bytesOf(folder + "Album"), QByteArray("\nX\nY\r\n"));
    EXPECT_EQ(bytesOf(folder + "Stil"), QByteArray("\nRock\nPunk\nrock\r\n"));
    EXPECT_EQ(bytesOf(folder + "Bewertung"), QByteArray("\n3\n5\r\n"));
    EXPECT_EQ(bytesOf(folder + "Kommentar"), QByteArray("\nlive\nli\xC3\xA9\nlive \nLive\r\n"));
}

TEST_F(CategoryFilesTest, EmptyArchiveWritesLineEndsOnly)
{
    ASSERT_TRUE(build());
    for (const Category& category : categories()) {
        EXPECT_EQ(bytesOf(categoryFilePath(category.name)), QByteArray("\r\n"));
        EXPECT_EQ(readCategoryFile(categoryFilePath(category.name)), QStringList());
    }
}

TEST_F(CategoryFilesTest, FailedBuildLeavesThePreviousFiles)
{
    add("A", "X");
    for (const Category& category : categories())
        ASSERT_TRUE(writeBytes(categoryFilePath(category.name), "\nold\r\n"));
    // A file that cannot be replaced (a folder stands in its place): no file is touched.
    QFile::remove(categoryFilePath("Bewertung"));
    ASSERT_TRUE(QDir().mkpath(categoryFilePath("Bewertung")));
    QString error;
    EXPECT_FALSE(build(&error));
    EXPECT_TRUE(error.contains("Bewertung")) << error.toStdString();
    for (const char* name : {"Interpret", "Album", "Stil", "Kommentar"})
        EXPECT_EQ(bytesOf(categoryFilePath(name)), QByteArray("\nold\r\n")) << name;

    // An archive that cannot be read: the same.
    QDir(categoryFilePath("Bewertung")).removeRecursively();
    config().ArchivPfad = config().DataFolder + "/fehlt.mav";
    EXPECT_FALSE(build(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(categoryFilePath("Interpret")), QByteArray("\nold\r\n"));
}

TEST_F(CategoryFilesTest, ReadersSplitTheFirstLine)
{
    const QString path = categoryFilePath("Stil");
    ASSERT_TRUE(writeBytes(path, QByteArray("\n Rock \n\n  \nPop\rJazz\nBlues\r\n")));
    EXPECT_EQ(readCategoryFile(path), (QStringList {" Rock ", "  ", "Pop"}));
    EXPECT_EQ(pickerEntries(*readCategoryFile(path)), (QStringList {"Rock", "Pop"}));
    // A value from the Windows program in its code page reads as Windows-1252.
    ASSERT_TRUE(writeBytes(path, QByteArray("\nH\xE4rter\r\n")));
    EXPECT_EQ(readCategoryFile(path), QStringList {QStringLiteral("Härter")});
    EXPECT_FALSE(readCategoryFile(categoryFilePath("fehlt")).has_value());
    EXPECT_EQ(categoryNameOfCaption("Kommentar >"), QStringLiteral("Kommentar"));
    EXPECT_EQ(categoryField(u"Kommentar"), Field::Extra1);
}
