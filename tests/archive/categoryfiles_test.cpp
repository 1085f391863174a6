// The category files: their bytes for a small archive, the build's failures, and the readers.
#include "archive_fixture.h"
#include "import_fixture.h"

#include "archive/categoryfiles.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        return buildCategoryFiles(settings.ArchivPfad, settings.DataFolder, {}, error);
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
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Interpret")), QByteArray("\nA\na\n\xC3\x84rzte\nB\r\n"));
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Album")), QByteArray("\nX\nY\r\n"));
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Stil")), QByteArray("\nRock\nPunk\nrock\r\n"));
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Bewertung")), QByteArray("\n3\n5\r\n"));
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Kommentar")),
              QByteArray("\nlive\nli\xC3\xA9\nlive \nLive\r\n"));
    // The five stand together in the set that the data folder's "Kategorien" names.
    const QString set = QFileInfo(categoryFilePath(settings.DataFolder, "Interpret")).absolutePath();
    EXPECT_EQ(QFileInfo(set).fileName(), QString::fromUtf8(bytesOf(settings.DataFolder + "/Kategorien")));
    EXPECT_EQ(QDir(set).entryList(QDir::Files).size(), CategoryCount);
}

TEST_F(CategoryFilesTest, EmptyArchiveWritesLineEndsOnly)
{
    ASSERT_TRUE(build());
    for (const Category& category : categories()) {
        EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, category.name)), QByteArray("\r\n"));
        EXPECT_EQ(readCategoryFile(categoryFilePath(settings.DataFolder, category.name)), QStringList());
    }
}

TEST_F(CategoryFilesTest, FailedBuildLeavesThePreviousSet)
{
    add("A", "X");
    ASSERT_TRUE(build());
    add(QString(200, u'B'), "Y");
    const auto setsLeft = [this] {
        return QDir(settings.DataFolder).entryList({"Kategorien.*"}, QDir::Files | QDir::Dirs | QDir::Hidden).size();
    };
    // A file of the new set cannot be written whole (a full disk): the old set stays current and whole.
    QString error;
    {
        const FileSizeLimit limit(100);
        EXPECT_FALSE(build(&error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Interpret")), QByteArray("\nA\r\n"));
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Album")), QByteArray("\nX\r\n"));
    EXPECT_EQ(setsLeft(), 1);

    // An archive that cannot be read: the same.
    settings.ArchivPfad = settings.DataFolder + "/fehlt.mav";
    EXPECT_FALSE(build(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Interpret")), QByteArray("\nA\r\n"));
    EXPECT_EQ(setsLeft(), 1);
}

// A build killed part way leaves a half-written set and temporaries: the readers keep the whole set they
// had, and the next build clears the rest away. Loose files of the earlier layout go as well.
TEST_F(CategoryFilesTest, AnInterruptedBuildLeavesTheWholeSetAndIsClearedAtTheNext)
{
    const QString data = settings.DataFolder;
    writeBytes(data + "/Interpret", "\nfrueher\r\n");
    EXPECT_EQ(readCategoryFile(categoryFilePath(settings.DataFolder, "Interpret")),
              QStringList {"frueher"}); // read as before
    add("A", "X");
    ASSERT_TRUE(build());
    const QString first = QFileInfo(categoryFilePath(settings.DataFolder, "Interpret")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(data + "/Kategorien.ab12cd"));
    writeBytes(data + "/Kategorien.ab12cd/Interpret", "\nNeu\r\n");
    writeBytes(data + "/Kategorien.ab12cd/Album", "\nNeu\r\n");
    writeBytes(data + "/Kategorien.Xy9Zq1", "Kategorien.ab12cd");
    writeBytes(data + "/Album.Qw3Er5", "\nhal");
    for (const char* name : {"Interpret", "Album"})
        EXPECT_EQ(readCategoryFile(categoryFilePath(settings.DataFolder, name)),
                  QStringList {name[0] == 'I' ? "A" : "X"}) << name;

    add("B", "Y");
    ASSERT_TRUE(build());
    EXPECT_EQ(bytesOf(categoryFilePath(settings.DataFolder, "Interpret")), QByteArray("\nA\nB\r\n"));
    const QString second = QFileInfo(categoryFilePath(settings.DataFolder, "Interpret")).absolutePath();
    QStringList left = QDir(data).entryList({"Kategorien*", "Interpret*", "Album*"},
                                            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList {"Kategorien", QFileInfo(second).fileName()}));
    EXPECT_NE(first, second);
}

TEST_F(CategoryFilesTest, ReadersSplitTheFirstLine)
{
    const QString path = categoryFilePath(settings.DataFolder, "Stil");
    ASSERT_TRUE(writeBytes(path, QByteArray("\n Rock \n\n  \nPop\rJazz\nBlues\r\n")));
    EXPECT_EQ(readCategoryFile(path), (QStringList {" Rock ", "  ", "Pop"}));
    EXPECT_EQ(pickerEntries(*readCategoryFile(path)), (QStringList {"Rock", "Pop"}));
    // A value from the Windows program in its code page reads as Windows-1252.
    ASSERT_TRUE(writeBytes(path, QByteArray("\nH\xE4rter\r\n")));
    EXPECT_EQ(readCategoryFile(path), QStringList {QStringLiteral("Härter")});
    EXPECT_FALSE(readCategoryFile(categoryFilePath(settings.DataFolder, "fehlt")).has_value());
    EXPECT_EQ(categoryNameOfCaption("Kommentar >"), QStringLiteral("Kommentar"));
    EXPECT_EQ(categoryField(u"Kommentar"), Field::Extra1);
}
