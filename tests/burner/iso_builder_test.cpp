// The ISO 9660 image of a project: layout, descriptors, records, progress and failures.
#include "iso/VX_ISO9660Writer.h"
#include "iso_fixtures.h"
#include "support/filesizelimit.h"
#include "support/full_disk.h"
#include "support/umask.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace discwright::test {
namespace {

// GoogleTest creates a new fixture object for each test, so folder, writer and project start
// fresh. The writer is declared after the folder and is therefore destroyed before the folder is
// deleted.
class IsoBuilderTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    VX_ISO9660Writer writer;
    QString imagePath;

    void SetUp() override
    {
        imagePath = tmp.path() + "/image.iso";
        // A fixed clock makes the date fields of the image comparable byte for byte. A test that
        // needs other dates sets its own clock afterwards.
        writer.setClock([] { return fixedTime(); });
    }
    QString local(const QString& name, const QByteArray& content)
    {
        // Sources go into src, apart from the image, so that a test listing the files directly in
        // the temporary folder finds the image alone.
        return makeFile(tmp.path() + "/src/" + name, content);
    }
    QByteArray build(bool onlyHeader = false)
    {
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
        // build the caller goes on with whatever bytes are at imagePath, or with none.
        EXPECT_TRUE(writer.CreateISO(imagePath, onlyHeader)) << writer.lastErrorText().toStdString();
        return readAll(imagePath);
    }
};

TEST_F(IsoBuilderTest, RootAloneLaysOutDescriptorsTerminatorTablesAndRoot)
{
    const QByteArray image = build();
    // Sectors 0 to 15 are blank, then come the volume descriptor (16), the terminator (17), the
    // two path tables (18 and 19) and the root (20): 21 sectors of 2048 bytes are 43008.
    ASSERT_EQ(image.size(), 43008);
    EXPECT_EQ(writer.ISOSize(), 43008);
    EXPECT_EQ(image.left(32768), QByteArray(32768, '\0'));
    const QByteArray pvd = sectorOf(image, 16);
    EXPECT_EQ(pvd.left(7), QByteArray("\1CD001\1"));
    EXPECT_EQ(le32At(pvd, 80), 21u);
    EXPECT_EQ(be32At(pvd, 84), 21u);
    // The path table size counts bytes in use, not sectors: 8 fixed bytes, the root's one-byte
    // identifier and a padding byte.
    EXPECT_EQ(le32At(pvd, 132), 10u);
    EXPECT_EQ(le32At(pvd, 140), 19u);
    EXPECT_EQ(be32At(pvd, 148), 18u);
    EXPECT_EQ(pvd[156], 34);
    EXPECT_EQ(le32At(pvd, 158), 20u);
    EXPECT_EQ(le32At(pvd, 166), 2048u);
    // The flag byte is 2 here, a directory, while the root's own "." and ".." records below carry
    // 3, a directory that is also marked hidden.
    EXPECT_EQ(pvd[156 + 25], 2);
    EXPECT_EQ(pvd[881], 1);
    // The literal is split after \xFF because a hex escape takes in all hex digits that follow it,
    // and the C and D of CD001 are such digits.
    EXPECT_EQ(sectorOf(image, 17).left(7), QByteArray("\xFF" "CD001\1"));
    EXPECT_EQ(sectorOf(image, 17).mid(7), QByteArray(2041, '\0'));

    // Path tables: one record of the root, M big-endian at 18, L little-endian at 19.
    EXPECT_EQ(sectorOf(image, 18).left(10), QByteArray("\1\0\0\0\0\x14\0\1\0\0", 10));
    EXPECT_EQ(sectorOf(image, 19).left(10), QByteArray("\1\0\x14\0\0\0\1\0\0\0", 10));
    const QByteArray root = sectorOf(image, 20);
    // The root is its own parent, so "." at 0 and ".." at 34 describe the same extent. Their
    // one-byte identifiers, 0 and 1, tell them apart.
    for (int record : {0, 34}) {
        EXPECT_EQ(root[record], 34);
        EXPECT_EQ(le32At(root, record + 2), 20u);
        EXPECT_EQ(le32At(root, record + 10), 2048u);
        EXPECT_EQ(root[record + 25], 3);
        EXPECT_EQ(root[record + 32], 1);
    }
    EXPECT_EQ(root[33], 0);
    EXPECT_EQ(root[34 + 33], 1);
    EXPECT_EQ(root.mid(68), QByteArray(2048 - 68, '\0'));
}

TEST_F(IsoBuilderTest, IdentifiersAreFilteredCutAndPaddedAndDatesFollowTheClock)
{
    writer.setVolumeID("my disc 1");
    writer.setSystemID(QString("linux-ä ") + QString(40, 'x'));
    writer.setPublisherID("Sonavi GmbH & Co. (Köln)?");
    writer.setAppID(QString(200, 'a'));
    // Volume and system identifiers lose their spaces along with the umlauts, while the publisher
    // keeps spaces, ampersand and brackets. Cutting comes after filtering: "LINUX-" has 6
    // characters, so 26 of the 40 x fill up the field of 32.
    EXPECT_EQ(writer.VolumeID(), "MYDISC1");
    EXPECT_EQ(writer.SystemID(), "LINUX-" + QString(26, 'X'));
    EXPECT_EQ(writer.PublisherID(), "SONAVI GMBH & CO. (KLN)?");
    EXPECT_EQ(writer.AppID(), QString(128, 'A'));
    // Clearing the project drops directories and files but keeps the identifiers, which the image
    // below still carries.
    writer.ClearDirsFiles();
    EXPECT_EQ(writer.VolumeID(), "MYDISC1");

    const QByteArray pvd = sectorOf(build(), 16);
    EXPECT_EQ(pvd.mid(8, 32), "LINUX-" + QByteArray(26, 'X'));
    EXPECT_EQ(pvd.mid(40, 32), "MYDISC1" + QByteArray(25, ' '));
    // The volume set identifier was not set, and an empty text field is filled with spaces, not
    // with zero bytes.
    EXPECT_EQ(pvd.mid(190, 128), QByteArray(128, ' '));
    EXPECT_EQ(pvd.mid(318, 128), "SONAVI GMBH & CO. (KLN)?" + QByteArray(104, ' '));
    EXPECT_EQ(pvd.mid(574, 128), QByteArray(128, 'A'));
    EXPECT_EQ(pvd.mid(702, 111), QByteArray(111, ' '));
    // Sixteen digits down to hundredths of a second, then one byte for the offset from GMT. The
    // explicit length keeps that last zero byte in the array.
    const QByteArray date("2026121421340500\0", 17);
    EXPECT_EQ(pvd.mid(813, 17), date);
    EXPECT_EQ(pvd.mid(830, 17), date);
    // The expiration date is left unspecified, which this format writes as sixteen '0' characters
    // and a zero byte.
    EXPECT_EQ(pvd.mid(847, 17), QByteArray("0000000000000000\0", 17));
    EXPECT_EQ(pvd.mid(864, 17), date);
    // The short date of a record counts years from 1900: 0x7E is 126, so 2026. Month 12, day 14,
    // 21:34:05 and offset 0 follow as plain binary bytes.
    EXPECT_EQ(pvd.mid(156 + 18, 7), QByteArray("\x7E\x0C\x0E\x15\x22\x05\0", 7));
}

// The image states its times with their offset from GMT (in quarter hours), so that a reader anywhere shows the
// moment it was built; a year the record's byte cannot hold is not specified rather than wrapped.
TEST_F(IsoBuilderTest, DatesCarryTheirOffsetFromGmtAndNeverWrap)
{
    const QTimeZone berlin("Europe/Berlin");
    // Two hours in summer are 8 quarter hours and one in winter is 4; five hours west is -20, the
    // byte 0xEC. The format stops at 52 quarter hours, so 14 hours (56) is converted: 13:00 on 2
    // January becomes 23:00 GMT on the 1st. The record's year byte ends at 1900 + 255 = 2155; for
    // 2160 its seven bytes are zero, while the digits of the volume date still hold the year.
    const struct {
        const char* what;
        QDateTime when;
        QByteArray volume; // 17 bytes
        QByteArray record; // 7 bytes
    } cases[] = {
        {"summer in Berlin", QDateTime(QDate(2026, 7, 1), QTime(12, 0, 5), berlin), QByteArray("2026070112000500\x08", 17),
         QByteArray("\x7E\x07\x01\x0C\x00\x05\x08", 7)},
        {"winter in Berlin", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), berlin), QByteArray("2026010203040500\x04", 17),
         QByteArray("\x7E\x01\x02\x03\x04\x05\x04", 7)},
        {"west of GMT", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(-5 * 3600)),
         QByteArray("2026010203040500\xEC", 17), QByteArray("\x7E\x01\x02\x03\x04\x05\xEC", 7)},
        {"a zone beyond the format's offsets, in GMT", QDateTime(QDate(2026, 1, 2), QTime(13, 0), QTimeZone(14 * 3600)),
         QByteArray("2026010123000000\0", 17), QByteArray("\x7E\x01\x01\x17\x00\x00\0", 7)},
        {"the record's last year", QDateTime(QDate(2155, 12, 31), QTime(23, 59, 59), QTimeZone::utc()),
         QByteArray("2155123123595900\0", 17), QByteArray("\xFF\x0C\x1F\x17\x3B\x3B\0", 7)},
        {"past it", QDateTime(QDate(2160, 1, 1), QTime(12, 0), berlin), QByteArray("2160010112000000\x04", 17),
         QByteArray(7, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The closure holds its own copy of the date, so the clock left in the writer does not
        // depend on the loop variable.
        writer.setClock([when = c.when] { return when; });
        const QByteArray pvd = sectorOf(build(), 16);
        EXPECT_EQ(pvd.mid(813, 17), c.volume);
        EXPECT_EQ(pvd.mid(830, 17), c.volume);
        EXPECT_EQ(pvd.mid(864, 17), c.volume);
        EXPECT_EQ(pvd.mid(156 + 18, 7), c.record);
    }
}

TEST_F(IsoBuilderTest, FileAndDirectoryRecordsHaveEvenLengthAndTheirExtents)
{
    ASSERT_TRUE(writer.NewDir("\\", "MUSIC", ""));
    ASSERT_TRUE(writer.AddFile(local("A.MP3", patternBytes(5000)), "\\"));
    ASSERT_TRUE(writer.AddFile(local("AB.MP3", QByteArray()), "\\"));
    ASSERT_TRUE(writer.AddFile(local("Öl – süß.mp3", "x"), "\\MUSIC\\"));
    ASSERT_TRUE(writer.AddFile(local("Ωmega.mp3", "y"), "\\MUSIC\\"));
    const QByteArray image = build();
    // Path table: root 10 bytes, MUSIC 8 + 5 + 1; directories at 20 (root) and 21.
    EXPECT_EQ(le32At(sectorOf(image, 16), 132), 24u);
    const QByteArray lTable = sectorOf(image, 19);
    EXPECT_EQ(lTable.mid(10, 14), QByteArray("\5\0\x15\0\0\0\1\0MUSIC\0", 14));
    // The root's record takes 10 bytes, so the second one starts there and its extent is 2 bytes
    // further on. The big-endian table must name the same sector as the little-endian one.
    EXPECT_EQ(be32At(sectorOf(image, 18), 12), 21u);

    const QByteArray root = sectorOf(image, 20);
    qint64 at = 68;
    // A record has 33 fixed bytes and the identifier, plus one byte if the identifier's length is
    // even: "MUSIC" gives 38, "A.MP3;1" gives 40 and "AB.MP3;1" gives 41 + 1 = 42. Directories
    // come before files, and file names carry the version ";1".
    const struct {
        QByteArray id;
        int length;
        quint32 extent, size;
        char flags;
    } records[] = {
        {"MUSIC", 38, 21, 2048, 2},  // odd name: no padding byte
        {"A.MP3;1", 40, 22, 5000, 0}, // odd identifier
        {"AB.MP3;1", 42, 25, 0, 0},   // even identifier: a padding byte; the empty file takes a sector
    };
    for (const auto& r : records) {
        EXPECT_EQ(root[at], r.length) << r.id.constData();
        EXPECT_EQ(r.length % 2, 0);
        EXPECT_EQ(le32At(root, at + 2), r.extent) << r.id.constData();
        // Numbers in a record are stored twice, little-endian first and big-endian right after it,
        // and both halves have to agree.
        EXPECT_EQ(be32At(root, at + 6), r.extent);
        EXPECT_EQ(le32At(root, at + 10), r.size) << r.id.constData();
        EXPECT_EQ(root[at + 25], r.flags);
        EXPECT_EQ(root.mid(at + 33, root[at + 32]), r.id);
        at += r.length;
    }
    // A zero where the next record's length would stand ends the list in this sector.
    EXPECT_EQ(root[at], 0);
    const QByteArray music = sectorOf(image, 21);
    // The "." of MUSIC points to its own sector and the ".." after it, at 34, to its parent, the
    // root.
    EXPECT_EQ(le32At(music, 2), 21u);
    EXPECT_EQ(le32At(music, 34 + 2), 20u);
    // Names are stored in Windows-1252, where Ö is D6 and the dash is 96. The Ω of the next file
    // has no place in that set and becomes an underscore.
    EXPECT_EQ(music.mid(68 + 33, 14), QByteArray("\xD6l \x96 s\xFC\xDF.mp3;1"));
    EXPECT_EQ(music.mid(68 + 48 + 33, 11), QByteArray("_mega.mp3;1"));

    EXPECT_EQ(image.mid(22 * 2048, 5000), patternBytes(5000));
    // 5000 bytes take three sectors, 22 to 24, and the 1144 bytes left over are zero.
    EXPECT_EQ(image.mid(22 * 2048 + 5000, 3 * 2048 - 5000), QByteArray(3 * 2048 - 5000, '\0'));
    // AB.MP3 holds sector 25 although it is empty, and the two files of MUSIC take 26 and 27,
    // which makes 28 sectors.
    EXPECT_EQ(image.size(), 28 * 2048);
    EXPECT_EQ(le32At(sectorOf(image, 16), 80), 28u);
}

TEST_F(IsoBuilderTest, OneFileOf5000BytesGivesVolumeSize24)
{
    ASSERT_TRUE(writer.AddFile(local("A.MP3", patternBytes(5000)), "\\"));
    // The size is asked for before anything is built: 21 sectors up to the root's end and three
    // for the file.
    EXPECT_EQ(writer.ISOSize(), 24 * 2048);
    const QByteArray image = build();
    EXPECT_EQ(le32At(sectorOf(image, 16), 80), 24u);
    EXPECT_EQ(le32At(sectorOf(image, 20), 68 + 2), 21u);
}

TEST_F(IsoBuilderTest, ARecordThatWouldCrossASectorStartsInTheNext)
{
    // After "." and ".." (68) and NEXT (38), records of 48 bytes: the 41st would cross the first boundary.
    for (int i = 0; i < 48; ++i)
        ASSERT_TRUE(writer.AddFile(local(QString("file_%1.mp3").arg(i, 4, 10, QChar('0')), "z"), "\\"));
    // The folder is made after the files, yet its record comes ahead of theirs and so shifts all
    // of them by 38 bytes.
    ASSERT_TRUE(writer.NewDir("\\", "NEXT", ""));
    const QByteArray image = build();
    const QByteArray root = image.mid(20 * 2048, 2 * 2048);
    // 68 + 38 + 1920 is 2026. The next record would end at 2074, past 2048, so the last 22 bytes
    // stay zero and file_0040 opens the second sector.
    const int end = 68 + 38 + 40 * 48;
    EXPECT_EQ(root[end - 48], 48);
    EXPECT_EQ(root.mid(end, 2048 - end), QByteArray(2048 - end, '\0'));
    EXPECT_EQ(root[2048], 48);
    EXPECT_EQ(root.mid(2048 + 33, 15), QByteArray("file_0040.mp3;1"));
    EXPECT_EQ(root.mid(2048 + 8 * 48), QByteArray(2048 - 8 * 48, '\0'));
    // A directory's stated length counts whole sectors, including the zeros at their ends.
    EXPECT_EQ(le32At(root, 10), 4096u);
    // NEXT follows the two sectors of the root, the files follow NEXT.
    EXPECT_EQ(le32At(root, 68 + 2), 22u);
    // NEXT sits in sector 22 and the files start at 23, one sector each, so file_0040 is at 63.
    EXPECT_EQ(le32At(root, 2048 + 2), 23u + 40u);
    EXPECT_EQ(image.size(), (23 + 48) * 2048);
}

TEST_F(IsoBuilderTest, ProgressCountsEveryStepAndTheHeaderAloneStopsAtTheFirstFile)
{
    ASSERT_TRUE(writer.NewDir("\\", "A", ""));
    ASSERT_TRUE(writer.AddFile(local("1.mp3", patternBytes(3000)), "\\A"));
    ASSERT_TRUE(writer.AddFile(local("2.mp3", patternBytes(10)), "\\"));
    int started = 0;
    QList<std::pair<qint32, qint32>> progress;
    QObject::connect(&writer, &VX_ISO9660Writer::ISOStart, [&] { ++started; });
    QObject::connect(&writer, &VX_ISO9660Writer::Progress, [&](qint32 max, qint32 value) { progress.append({max, value}); });
    QStringList firstSectors;
    // Field 5 is the file's first sector. It is read inside the signal because it has a value only
    // while a build is running.
    QObject::connect(&writer, &VX_ISO9660Writer::Progress, [&] { firstSectors.append(writer.GetFileDetailByPath("\\A\\1.mp3", 5)); });
    const QByteArray image = build();
    const qint32 size = writer.ISOSize();
    EXPECT_EQ(started, 1);
    ASSERT_EQ(progress.size(), 2 + 2 + 2 + 1);
    // Each value is the end of a finished part plus 1: descriptors at 18 sectors, path tables at
    // 20, root at 21, folder A at 22, then 1.mp3 with two sectors at 24 and 2.mp3 at 25.
    const QList<qint32> values {18 * 2048 + 1, 20 * 2048 + 1, 21 * 2048 + 1, 22 * 2048 + 1, 24 * 2048 + 1,
                                25 * 2048 + 1};
    for (int i = 0; i < values.size(); ++i) {
        // The last of these values is one more than the image size, so the maximum is raised with
        // it and the value never exceeds it.
        EXPECT_EQ(progress[i].first, qMax(size, values[i])) << i;
        EXPECT_EQ(progress[i].second, values[i]) << i;
    }
    EXPECT_EQ(progress.last(), std::make_pair(1, 1));
    // The sector is known at the first signal already, so the layout is complete before the first
    // step is reported. By the closing (1, 1) it has been cleared again.
    EXPECT_EQ(firstSectors.first(), "22");
    EXPECT_EQ(firstSectors.last(), "");
    EXPECT_EQ(writer.GetFileDetailByPath("\\A\\1.mp3", 5), "");

    progress.clear();
    const QByteArray header = build(true);
    EXPECT_EQ(progress.size(), 2 + 2 + 1);
    // The header alone is the same bytes as the start of the full image, and its descriptor still
    // states all 25 sectors.
    EXPECT_EQ(header, image.left(22 * 2048));
    EXPECT_EQ(le32At(sectorOf(header, 16), 80), 25u);
}

TEST_F(IsoBuilderTest, ASecondBuildLaysTheImageOutAfresh)
{
    ASSERT_TRUE(writer.AddFile(local("b.mp3", patternBytes(100)), "\\"));
    build();
    ASSERT_TRUE(writer.AddFile(local("a.mp3", patternBytes(5000, 2)), "\\"));
    const QByteArray image = build();
    EXPECT_EQ(image.size(), 25 * 2048);
    // Files lie in the order they were added, not by name: b.mp3 keeps sector 21 and a.mp3 follows
    // at 22.
    EXPECT_EQ(image.mid(21 * 2048, 100), patternBytes(100));
    EXPECT_EQ(image.mid(22 * 2048, 5000), patternBytes(5000, 2));
    EXPECT_EQ(writer.files().size(), 2);
}

TEST_F(IsoBuilderTest, FailuresReturnFalseWithTheirCauseAndLeaveTheProjectAsItWas)
{
    const QString changing = local("changing.mp3", "1234");
    ASSERT_TRUE(writer.AddFile(changing, "\\"));
    // Same path, one byte more: the size recorded by AddFile no longer matches the file on disk.
    makeFile(changing, "12345");
    // The header describes the file too: it is refused as well, before anything is written.
    for (const bool onlyHeader : {false, true}) {
        EXPECT_FALSE(writer.CreateISO(imagePath, onlyHeader));
        EXPECT_EQ(writer.lastError(), IsoError::FileChanged);
        EXPECT_FALSE(QFile::exists(imagePath));
    }
    QFile::remove(changing);
    EXPECT_FALSE(writer.CreateISO(imagePath, false));
    EXPECT_EQ(writer.lastError(), IsoError::FileReadFailed);
    // The failed builds did not drop the vanished file from the project. The list opens with an
    // empty string ahead of the paths.
    EXPECT_EQ(writer.GetLocalFiles(), QStringList({"", changing}));
    ASSERT_TRUE(writer.RemFile("\\changing.mp3"));

    EXPECT_FALSE(writer.CreateISO(tmp.path() + "/no/such/folder/x.iso", true));
    EXPECT_EQ(writer.lastError(), IsoError::ImageWriteFailed);

    ASSERT_TRUE(writer.AddFile(local("big.bin", patternBytes(200000)), "\\"));
    {
        // The limit holds for this block only. Writing has to fail partway, since the file alone
        // is twice as large.
        sonavi::test::FileSizeLimit limit(100000);
        EXPECT_FALSE(writer.CreateISO(imagePath, false));
    }
    EXPECT_EQ(writer.lastError(), IsoError::ImageWriteFailed);

    // The record's length is a single byte. With ";1" the name has 222 characters, and 33 + 222 +
    // 1 for padding is 256, one too many; 219 characters give 33 + 221 = 254 and fit. AddFile
    // accepts both, the build decides.
    ASSERT_TRUE(writer.AddFile(local(QString(220, 'n'), "x"), "\\"));
    EXPECT_FALSE(writer.CreateISO(imagePath, true));
    EXPECT_EQ(writer.lastError(), IsoError::NameTooLong);
    ASSERT_TRUE(writer.RemFile("\\" + QString(220, 'n')));
    ASSERT_TRUE(writer.AddFile(local(QString(219, 'n'), "x"), "\\"));
    EXPECT_TRUE(writer.CreateISO(imagePath, true));
}

TEST_F(IsoBuilderTest, TheImageReplacesOnlyARegularFileAndOnlyWhenComplete)
{
    const QByteArray target = QFile::encodeName(tmp.path() + "/target");
    struct Case {
        const char* what;
        std::function<bool()> make; // false: cannot be made here
        mode_t type;
    };
    const Case cases[] = {
        {"fifo", [&] { return ::mkfifo(target.constData(), 0600) == 0; }, S_IFIFO},
        {"device", [&] { return ::mknod(target.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, S_IFCHR},
        {"folder", [&] { return ::mkdir(target.constData(), 0700) == 0; }, S_IFDIR},
        {"link", [&] { return ::symlink(QFile::encodeName(imagePath).constData(), target.constData()) == 0; }, S_IFLNK},
    };
    // The link case points to this file, so a build that followed the link would overwrite it; its
    // content is compared after the loop.
    makeFile(imagePath, "old image");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make())
            continue; // creating a device node needs root
        EXPECT_FALSE(writer.CreateISO(QFile::decodeName(target), false));
        EXPECT_EQ(writer.lastError(), IsoError::TargetNotAFile);
        // lstat looks at the link itself, where stat would report the file it leads to.
        struct stat info {};
        ASSERT_EQ(::lstat(target.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
        ::remove(target.constData());
    }
    EXPECT_EQ(readAll(imagePath), "old image");
    // System adds pipes, devices and dangling links to the listing, so a target left behind would
    // show up here.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::System), QStringList {"image.iso"});

    // A build that fails half-way leaves the old file as it was; one that succeeds replaces it.
    ASSERT_TRUE(writer.AddFile(local("big.bin", patternBytes(200000)), "\\"));
    {
        sonavi::test::FileSizeLimit limit(100000);
        EXPECT_FALSE(writer.CreateISO(imagePath, false));
    }
    EXPECT_EQ(readAll(imagePath), "old image");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList {"image.iso"});
    EXPECT_EQ(build().size(), writer.ISOSize());
}

// An image that does not fit, not even its last few kilobytes, keeps the earlier image byte for byte.
TEST_F(IsoBuilderTest, AFullDiskKeepsTheEarlierImage)
{
    sonavi::test::FullDisk disk({}, 1024);
    FULL_DISK_OR_SKIP(disk);
    // A small file last: its data waits in the writer's buffer until the very end.
    ASSERT_TRUE(writer.AddFile(local("big.bin", patternBytes(200000)), "\\"));
    ASSERT_TRUE(writer.AddFile(local("z.txt", patternBytes(3000)), "\\"));
    // Measured in the temporary folder, before imagePath moves to the small disk.
    const qint64 size = build().size();
    imagePath = disk.path() + "/image.iso";
    makeFile(imagePath, "old image");
    // The image has 121 sectors: 21 up to the root, 98 for big.bin and 2 for z.txt. With size -
    // 4096 bytes left, just the two sectors of z.txt are missing.
    for (const qint64 left : {qint64(0), qint64(8192), size - 4096}) {
        SCOPED_TRACE(left);
        disk.fill(left);
        EXPECT_FALSE(writer.CreateISO(imagePath, false));
        disk.release();
        EXPECT_EQ(writer.lastError(), IsoError::ImageWriteFailed);
        EXPECT_EQ(readAll(imagePath), "old image");
        // Hidden is listed too, so that a leftover temporary file with a leading dot would be
        // noticed.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"image.iso"});
    }
    // The same image fits once the space is free again, which shows that the failures came from
    // the full disk.
    EXPECT_EQ(build().size(), size);
}

TEST_F(IsoBuilderTest, TheImageHasTheModeOfANewFileOrOfTheImageItReplaces)
{
    for (const mode_t mask : {022, 027}) {
        const sonavi::test::Umask umask(mask);
        // Without an image to replace, the mode comes from the umask: 0644 for 022 and 0640 for
        // 027. A file left from the pass before would hand on its own mode.
        QFile::remove(imagePath);
        build();
        EXPECT_EQ(sonavi::test::fileMode(imagePath), int(0666 & ~mask)) << std::oct << mask;
    }
    const sonavi::test::Umask umask(022);
    // 0604 cannot come from this umask, which gives a new file 0644, so it has to be taken over
    // from the replaced image.
    ASSERT_EQ(::chmod(QFile::encodeName(imagePath).constData(), 0604), 0);
    build();
    EXPECT_EQ(sonavi::test::fileMode(imagePath), 0604);
}

TEST_F(IsoBuilderTest, TheProjectCannotChangeWhileItsImageIsBuilt)
{
    const QString other = local("other.mp3", "o");
    ASSERT_TRUE(writer.AddFile(local("a.mp3", "a"), "\\"));
    // Both start with values the checks below reject, so the test also fails if the slot never
    // runs.
    bool added = true;
    IsoError error = IsoError::None;
    QObject::connect(&writer, &VX_ISO9660Writer::Progress, [&](qint32, qint32 value) {
        // The closing step reports the value 1 and is passed over, so the results kept are those
        // of a step within the build.
        if (value > 1) {
            added = writer.AddFile(other, "\\");
            error = writer.lastError();
        }
    });
    build();
    EXPECT_FALSE(added);
    EXPECT_EQ(error, IsoError::Busy);
    EXPECT_TRUE(writer.AddFile(other, "\\"));
}

} // namespace
} // namespace discwright::test
