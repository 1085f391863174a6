// The ISO 9660 image reader: descriptor fields, the tree, file data, and images it must refuse.
#include "iso/VX_ISO9660Reader.h"
#include "iso/VX_ISO9660Writer.h"
#include "iso/clsStringBuilder.h"
#include "iso_fixtures.h"
#include "support/full_disk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace discwright::test {
namespace {

// Builds small ISO 9660 images with the writer in a temporary folder, opens them with the reader
// and compares what comes back: descriptor fields, folder and file lists, contents and error
// codes. The writer first collects folders and files and CreateISO then turns them into one image,
// so build() comes after the last NewDir or AddFile. Tests that need a damaged image take the
// finished bytes, patch or cut them and store them under another name. The fixed clock makes the
// dates in the descriptor predictable. The string builder is tested at the end, without the
// fixture.
class IsoReaderTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    VX_ISO9660Writer writer;
    VX_ISO9660Reader reader;

    void SetUp() override { writer.setClock([] { return fixedTime(); }); }
    QString local(const QString& name, const QByteArray& content)
    {
        return makeFile(tmp.path() + "/src/" + name, content);
    }
    QString build(const QString& name = "image.iso")
    {
        const QString path = tmp.path() + "/" + name;
        // EXPECT, not ASSERT: GoogleTest allows fatal assertions only in functions that return
        // void. After a failure the path is still returned, and the ReadISO of the caller then
        // fails too.
        EXPECT_TRUE(writer.CreateISO(path, false)) << writer.lastErrorText().toStdString();
        return path;
    }
    // Root: MUSIC (TITLE.MP3 of 150000 bytes, sub folder LIVE with one file) and an empty file.
    QString buildMusic()
    {
        EXPECT_TRUE(writer.NewDir("\\", "MUSIC", ""));
        EXPECT_TRUE(writer.NewDir("\\MUSIC", "LIVE", ""));
        // Large enough that reading it takes several pieces, which the progress test relies on.
        EXPECT_TRUE(writer.AddFile(local("TITLE.MP3", patternBytes(150000)), "\\MUSIC"));
        EXPECT_TRUE(writer.AddFile(local("Konzert.mp3", patternBytes(3000, 3)), "\\MUSIC\\LIVE"));
        EXPECT_TRUE(writer.AddFile(local("leer.txt", QByteArray()), "\\"));
        return build();
    }
};

TEST_F(IsoReaderTest, RootAloneGivesTheDescriptorFieldsAndAnEmptyTree)
{
    writer.setVolumeID("Meine CD");
    writer.setSystemID("Linux");
    writer.setPublisherID("Sonavi");
    writer.setAppID("Sonavi Brenner");
    // The descriptor fills sector 16 and its effective date starts at byte 864. Exactly 16 digits
    // are overwritten with 16 others, so no later field moves.
    QByteArray image = readAll(build());
    // Effective date of its own, to see that it comes from its own field.
    image.replace(16 * 2048 + 864, 16, "2027010203040500");
    const QString path = makeFile(tmp.path() + "/root.iso", image);

    ASSERT_TRUE(reader.ReadISO(path));
    EXPECT_EQ(reader.CurrentISO(), path);
    // The volume name comes back in capitals and without its space, while the application name
    // below keeps its space.
    EXPECT_EQ(reader.VolumeID(), "MEINECD");
    EXPECT_EQ(reader.SystemID(), "LINUX");
    EXPECT_EQ(reader.PublisherID(), "SONAVI");
    EXPECT_EQ(reader.ApplicationID(), "SONAVI BRENNER");
    EXPECT_EQ(reader.DataPreparerID(), "");
    EXPECT_EQ(reader.CopyrightFile(), "");
    EXPECT_EQ(reader.VolumeCreationDate(), "14,12,2026 21:34:05");
    EXPECT_EQ(reader.VolumeModificationDate(), "14,12,2026 21:34:05");
    // A date that was not set comes back as zeros in the usual pattern, not as an empty string.
    EXPECT_EQ(reader.VolumeExpirationDate(), "00,00,0000 00:00:00");
    EXPECT_EQ(reader.VolumeEffectiveDate(), "02,01,2027 03:04:05");
    // Sectors 0 to 20: 16 reserved ones, two for descriptors, two path tables and the root
    // directory, which needs a sector even when it is empty.
    EXPECT_EQ(reader.VolumeSize(), 21);
    // The list starts with an empty entry before the root, so it is one longer than the number of
    // folders.
    EXPECT_EQ(reader.directories(), QStringList({"", "\\"}));
    EXPECT_TRUE(reader.files().isEmpty());
    EXPECT_FALSE(reader.HasSubDirs("\\"));
    EXPECT_FALSE(reader.HasSubFiles("\\"));
    EXPECT_TRUE(reader.GetSubFiles("\\").isEmpty());
}

TEST_F(IsoReaderTest, TreeQueriesIgnoreCaseAndWantTheirBackslashes)
{
    ASSERT_TRUE(reader.ReadISO(buildMusic()));
    EXPECT_EQ(reader.directories(), QStringList({"", "\\", "\\MUSIC\\", "\\MUSIC\\LIVE\\"}));
    EXPECT_EQ(reader.GetSubDirs("\\"), QStringList {"\\MUSIC\\"});
    EXPECT_EQ(reader.GetSubDirs("\\music\\"), QStringList {"\\MUSIC\\LIVE\\"});
    // Folder queries match only with the closing backslash, whereas GetSubFiles below finds the
    // same folder without it.
    EXPECT_TRUE(reader.GetSubDirs("\\MUSIC").isEmpty());
    EXPECT_TRUE(reader.HasSubDirs("\\MUSIC\\"));
    EXPECT_FALSE(reader.HasSubDirs("\\MUSIC\\LIVE\\"));
    EXPECT_EQ(reader.GetSubFiles("\\MUSIC"), QStringList {"TITLE.MP3"});
    EXPECT_EQ(reader.GetSubFiles("\\"), QStringList {"leer.txt"});
    EXPECT_TRUE(reader.HasSubFiles("\\music\\live"));
    EXPECT_EQ(reader.GetFilesize("\\music\\title.mp3"), 150000);
    EXPECT_EQ(reader.GetFilesize("\\leer.txt"), 0);
    // A missing file has size 0 just like the empty one above, so the size alone does not tell
    // whether a file exists.
    EXPECT_EQ(reader.GetFilesize("\\nothing"), 0);
    EXPECT_EQ(reader.ReadFileToStr("\\MUSIC\\LIVE\\Konzert.mp3"), patternBytes(3000, 3));
    EXPECT_EQ(reader.ReadFileToStr("\\leer.txt"), QByteArray());
    // A name must match whole: the beginning of TITLE.MP3 finds nothing.
    EXPECT_EQ(reader.ReadFileToStr("\\MUSIC\\TITLE"), QByteArray());
    // Files are listed in the order the walk meets them: a folder's files before those of its subfolders.
    QStringList paths;
    for (const auto& file : reader.files())
        paths.append(file.path);
    EXPECT_EQ(paths, QStringList({"\\leer.txt", "\\MUSIC\\TITLE.MP3", "\\MUSIC\\LIVE\\Konzert.mp3"}));
}

TEST_F(IsoReaderTest, OnlyTheVersionSuffixOneIsRemoved)
{
    ASSERT_TRUE(writer.AddFile(local("TITLE.MP3", "1"), "\\"));
    ASSERT_TRUE(writer.AddFile(local("OTHER.MP3", "2"), "\\"));
    QByteArray image = readAll(build());
    // Old and new name both have 11 characters, so record lengths and offsets stay valid and only
    // the version changes.
    image.replace(image.indexOf("OTHER.MP3;1"), 11, "OTHER.MP3;2");
    ASSERT_TRUE(reader.ReadISO(makeFile(tmp.path() + "/v.iso", image)));
    // The files keep the order in which they were added; they are not sorted by name.
    EXPECT_EQ(reader.GetSubFiles("\\"), QStringList({"TITLE.MP3", "OTHER.MP3;2"}));
}

TEST_F(IsoReaderTest, ADirectoryOfSeveralSectorsIsReadWhole)
{
    // Each name with its version suffix has 15 characters, giving records of 33 + 15 = 48 bytes.
    // With the 68 bytes of the two dot entries, 100 files need 4868 bytes, more than two sectors
    // of 2048. A reader that stopped after the first sector would lose files.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(writer.AddFile(local(QString("file_%1.mp3").arg(i, 4, 10, QChar('0')), QByteArray::number(i)), "\\"));
    ASSERT_TRUE(reader.ReadISO(build()));
    ASSERT_EQ(reader.files().size(), 100);
    EXPECT_EQ(reader.files()[99].path, "\\file_0099.mp3");
    // Each file holds its own number, so a record paired with the wrong extent would show here.
    EXPECT_EQ(reader.ReadFileToStr("\\file_0099.mp3"), "99");
}

TEST_F(IsoReaderTest, ReadingAFileReportsProgressPerPiece)
{
    ASSERT_TRUE(reader.ReadISO(buildMusic()));
    QList<qint16> percents;
    QObject::connect(&reader, &VX_ISO9660Reader::ReadProgress, [&](qint16 p) { percents.append(p); });
    EXPECT_EQ(reader.ReadFileToStr("\\MUSIC\\TITLE.MP3"), patternBytes(150000));
    // The values fit pieces of 65536 bytes with rounding: 65536 of 150000 is 43.7, so 44; 131072
    // is 87.4, so 87; the shorter last piece ends at 100.
    EXPECT_EQ(percents, QList<qint16>({44, 87, 100}));

    // The connection above stays in force, so the list must be emptied before the second read is
    // counted.
    percents.clear();
    // The target starts out longer than the file to be extracted. If it were overwritten without
    // being shortened, the comparison would find a tail of x.
    const QString dest = makeFile(tmp.path() + "/out.mp3", QByteArray(400000, 'x'));
    EXPECT_TRUE(reader.ReadFileToFile("\\music\\title.mp3", dest));
    EXPECT_EQ(readAll(dest), patternBytes(150000));
    EXPECT_EQ(percents.size(), 3);
    EXPECT_FALSE(reader.ReadFileToFile("\\MUSIC\\NONE.MP3", dest));
    // A name that is not in the image must fail before the target is touched.
    EXPECT_EQ(readAll(dest), patternBytes(150000));
    // Extracting an empty file counts as success and leaves an empty target, unlike the missing
    // file above.
    EXPECT_TRUE(reader.ReadFileToFile("\\leer.txt", dest));
    EXPECT_EQ(QFileInfo(dest).size(), 0);
}

// A file taken out of an image onto a full disk leaves the earlier file of its name as it was, and nothing beside.
TEST_F(IsoReaderTest, AFileTakenOutOntoAFullDiskKeepsTheEarlierFile)
{
    sonavi::test::FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    // The image lies in the ordinary temporary folder, so the lack of space affects only the
    // extracted copy.
    ASSERT_TRUE(reader.ReadISO(buildMusic()));
    // The earlier file has to be written before the disk is filled.
    const QString dest = makeFile(disk.path() + "/out.mp3", "früher");
    for (const auto left : {sonavi::test::SpaceLeft::Nothing, sonavi::test::SpaceLeft::ALittle}) {
        SCOPED_TRACE(sonavi::test::spaceLeftName(left));
        disk.fill(sonavi::test::bytesLeft(left));
        EXPECT_FALSE(reader.ReadFileToFile("\\music\\title.mp3", dest));
        EXPECT_EQ(readAll(dest), QByteArray("früher"));
        // Hidden files are listed too, so a temporary file with a leading dot that was left behind
        // would be noticed. The filler belongs to the test disk.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "out.mp3"}));
    }
    // With space available again the same call succeeds, which ties the failures above to the full
    // disk.
    disk.release();
    EXPECT_TRUE(reader.ReadFileToFile("\\music\\title.mp3", dest));
    EXPECT_EQ(readAll(dest), patternBytes(150000));
}

TEST_F(IsoReaderTest, TheDeepestTreeOfTheProjectIsRead)
{
    QString parent = "\\";
    for (int depth = 1; depth <= kMaxIsoDepth; ++depth) {
        ASSERT_TRUE(writer.NewDir(parent, "d", ""));
        // The path keeps its closing backslash, so it serves as the next parent and as the start
        // of the file path below.
        parent += "d\\";
    }
    ASSERT_TRUE(writer.AddFile(local("bottom.txt", "unten"), parent));
    ASSERT_TRUE(reader.ReadISO(build()));
    // One entry per level, plus the empty entry and the root.
    EXPECT_EQ(reader.directories().size(), kMaxIsoDepth + 2);
    EXPECT_EQ(reader.ReadFileToStr(parent + "bottom.txt"), "unten");
}

TEST_F(IsoReaderTest, AFileThatIsNoImageIsRefusedAndTheLastImageKept)
{
    const QString good = buildMusic();
    ASSERT_TRUE(reader.ReadISO(good));
    QByteArray image = readAll(good);
    // Byte 3 of the descriptor lies within the identifier CD001, so this sector no longer marks an
    // ISO 9660 volume.
    image[16 * 2048 + 3] = 'X';
    // The short file ends 100 bytes into the descriptor. An image cut only after the complete
    // descriptor gets ImageInvalid instead, as the next test shows.
    for (const QString& path : {makeFile(tmp.path() + "/nocd001.iso", image), tmp.path() + "/missing.iso",
                                makeFile(tmp.path() + "/short.iso", image.left(16 * 2048 + 100))}) {
        EXPECT_FALSE(reader.ReadISO(path)) << path.toStdString();
        EXPECT_EQ(reader.lastError(), IsoError::ImageNotIso);
    }
    EXPECT_EQ(reader.CurrentISO(), good);
    EXPECT_EQ(reader.files().size(), 3);
}

TEST_F(IsoReaderTest, TruncatedOrCraftedImagesAreRefused)
{
    const QString good = buildMusic();
    const QByteArray image = readAll(good);
    // Layout: M table 18, L table 19, root 20, MUSIC 21, LIVE 22, files from 23.
    const qint64 root = 20 * 2048;
    // The dot entries take 34 bytes each, so the first real record starts at 68. A record has 33
    // bytes before its identifier and is padded to an even length: MUSIC gives 33 + 5 = 38, LIVE
    // 33 + 4 = 37 and so 38, leer.txt;1 33 + 10 = 43 and so 44.
    const qint64 musicRecord = root + 68;              // MUSIC (38 bytes)
    const qint64 leerRecord = musicRecord + 38;        // leer.txt;1 (44 bytes)
    const qint64 titleRecord = 21 * 2048 + 68 + 38;    // TITLE.MP3;1 after LIVE (36 bytes)
    // The patches below rely on these offsets. If the layout of the writer changes, the test stops
    // here instead of damaging other bytes.
    ASSERT_EQ(image.mid(musicRecord + 33, 5), "MUSIC");
    ASSERT_EQ(image.mid(leerRecord + 33, 10), "leer.txt;1");
    ASSERT_EQ(image.mid(titleRecord + 33, 11), "TITLE.MP3;1");
    const qint64 pvd = 16 * 2048;
    // Every case patches a fresh copy, so the damage does not add up.
    auto with = [&](const std::function<void(QByteArray&)>& change) {
        QByteArray copy = image;
        change(copy);
        return copy;
    };
    // Offsets in the descriptor: 132 is the path table size, 140 the sector of the L table, 156
    // the root record with its extent at 158 and length at 166. In the L table the root takes 10
    // bytes, so byte 10 + 6 is the parent number of MUSIC. A table size of 12 therefore ends
    // inside that record, and parent 3 would be LIVE, which comes later. The overlong record
    // starts at 106 in the root, and 106 + 120 = 226 exceeds the length of 200.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut in the file data", image.left(image.size() - 4096)},
        {"cut in the directories", image.left(21 * 2048 + 100)},
        {"cut after the descriptor", image.left(17 * 2048)},
        {"path table outside", with([&](QByteArray& b) { putLe32(b, pvd + 140, 100000); })},
        {"path table size huge", with([&](QByteArray& b) { putLe32(b, pvd + 132, 0x7FFFFFFF); })},
        {"path table size zero", with([&](QByteArray& b) { putLe32(b, pvd + 132, 0); })},
        {"path table record past its size", with([&](QByteArray& b) { putLe32(b, pvd + 132, 12); })},
        {"path table parent ahead", with([&](QByteArray& b) { b[19 * 2048 + 10 + 6] = 3; })},
        {"path table parent zero", with([&](QByteArray& b) { b[19 * 2048 + 10 + 6] = 0; })},
        {"root extent outside", with([&](QByteArray& b) { putLe32(b, pvd + 158, 0xFFFFFFFF); })},
        {"root length huge", with([&](QByteArray& b) { putLe32(b, pvd + 166, 0xFFFFF000); })},
        {"root record length", with([&](QByteArray& b) { b[pvd + 156] = 0; })},
        {"directory loops to the root", with([&](QByteArray& b) { putLe32(b, musicRecord + 2, 20); })},
        {"directory loops to itself", with([&](QByteArray& b) { putLe32(b, 21 * 2048 + 68 + 2, 21); })},
        {"record longer than the rest", with([&](QByteArray& b) { b[leerRecord] = char(120); putLe32(b, pvd + 166, 200); })},
        {"record too short", with([&](QByteArray& b) { b[leerRecord] = 20; })},
        {"identifier longer than record", with([&](QByteArray& b) { b[leerRecord + 32] = 60; })},
        {"identifier empty", with([&](QByteArray& b) { b[leerRecord + 32] = 0; })},
        {"file outside", with([&](QByteArray& b) { putLe32(b, titleRecord + 10, 0x7FFFFFFF); })},
        {"file extent outside", with([&](QByteArray& b) { putLe32(b, titleRecord + 2, 0x00FFFFFF); })},
        {"directories larger than the image", with([&](QByteArray& b) {
             // MUSIC now covers the image from its first to its last byte. That extent alone stays
             // within bounds, but together with the root the directories are larger than the
             // image.
             putLe32(b, musicRecord + 2, 0);
             putLe32(b, musicRecord + 10, quint32(b.size()));
         })},
    };
    // A good image is loaded first, so that each refusal can be shown to leave it in place.
    ASSERT_TRUE(reader.ReadISO(good));
    for (const auto& c : cases) {
        const QString path = makeFile(tmp.path() + "/crafted.iso", c.bytes);
        EXPECT_FALSE(reader.ReadISO(path)) << c.what;
        EXPECT_EQ(reader.lastError(), IsoError::ImageInvalid) << c.what;
        EXPECT_EQ(reader.CurrentISO(), good) << c.what;
    }
    EXPECT_EQ(reader.files().size(), 3);
}

// Capacity grows in whole chunks while the length counts only real content. Insert and Remove
// count positions from 0, Find returns them from 1 so that 0 can mean not found.
TEST(ClsStringBuilder, GrowsByChunksAndKeepsItsContent)
{
    clsStringBuilder sb;
    sb.setChunkSize(4);
    sb.Append("abc");
    EXPECT_EQ(sb.Capacity(), 4);
    sb.AppendByVal("defgh");
    EXPECT_EQ(sb.ToString(), "abcdefgh");
    EXPECT_EQ(sb.Length(), 8);
    EXPECT_EQ(sb.Capacity(), 8);
    // Inserting at the end is allowed, position 8 of 8 characters. After both insertions there are
    // 10, so position 11 below is refused, and three chunks of 4 give the capacity of 12.
    EXPECT_TRUE(sb.Insert(8, "!"));
    EXPECT_TRUE(sb.Insert(0, "<"));
    EXPECT_FALSE(sb.Insert(11, "x"));
    EXPECT_EQ(sb.ToString(), "<abcdefgh!");
    EXPECT_EQ(sb.Capacity(), 12);
    // Only 5 characters follow position 5, so removing 6 is refused as a whole instead of being
    // shortened.
    EXPECT_FALSE(sb.Remove(5, 6));
    EXPECT_TRUE(sb.Remove(1, 3));
    EXPECT_EQ(sb.ToString(), "<defgh!");
    EXPECT_EQ(sb.Find("F", 0, Qt::CaseInsensitive), 4);
    EXPECT_EQ(sb.Find("F", 0, Qt::CaseSensitive), 0);
    EXPECT_EQ(sb.Find("!", 1, Qt::CaseSensitive), 7);
    // The d stands at position 2, before the start of the search.
    EXPECT_EQ(sb.Find("d", 3, Qt::CaseSensitive), 0);
    // Spaces of the spare capacity are not content.
    EXPECT_EQ(sb.Find(" ", 0, Qt::CaseSensitive), 0);
    sb.HeapMinimize();
    // Seven characters are left; shrinking still rounds up to whole chunks, from 12 to 8.
    EXPECT_EQ(sb.Capacity(), 8);
    sb.setTheString("xy");
    EXPECT_EQ(sb.ToString(), "xy");
    sb.setTheString("");
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ToString(), "");
}

} // namespace
} // namespace discwright::test
