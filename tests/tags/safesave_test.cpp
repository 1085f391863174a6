// Saves never change a music file where it lies: a save that can't be finished (a full disk, a file that
// would grow absurdly) leaves it byte for byte as it was, and a finished one keeps its permissions.
#include "other_formats.h"
#include "platform/tags/savecopy.h"
#include "support/acl_bytes.h"
#include "support/filesizelimit.h"
#include "tags/clsAudioGenie.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace sonavi {
namespace {

using platform::tags::SaveCopy;
using platform::tags::TagError;

// Hidden files are listed too, since a working copy's name starts with a dot. Folders are not, so
// a folder that a test makes for notes doesn't disturb the comparison. The tests compare this list
// from before and after a save to find a copy left behind.
QStringList folderEntries() { return QDir::home().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

// The fixed seed gives the same bytes in each run, and a shorter result is the beginning of a
// longer one.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = char(generator.generate());
    return bytes;
}

// A row of the full-disk test. The save function is called twice on the same file, each time with
// a newly analysed object: first under the size limit, then without it. So it has to set its
// values itself and can't rely on the call before.
struct GrowingSave {
    const char* name;
    // Returns the path of a new file, or an empty string if a tool or a write failed, which stops
    // the test at its first assertion.
    std::function<QString()> make;
    std::function<qint16(clsAudioGenie&, const QString&)> save; // sets what grows the file, then saves
};

class FullDisk : public ::testing::TestWithParam<GrowingSave> {};

// A limit on the size of written files plays the full disk. The same save then runs again without
// the limit, which shows that the first one failed for want of room and not because the row itself
// can't be saved.
TEST_P(FullDisk, AFailedSaveLeavesTheFileByteForByteAndNoCopyBehind)
{
    const QString path = GetParam().make();
    ASSERT_FALSE(path.isEmpty()) << "fixture tool missing?";
    const QByteArray before = test::fileBytes(path);
    const QStringList entries = folderEntries();

    clsAudioGenie tags;
    ASSERT_NE(tags.AUDIOAnalyzeFile(path), 0);
    {
        // Room for a copy of the file, not for the grown tag.
        const test::FileSizeLimit disk(rlim_t(before.size() + 16));
        // A copy of equal length fits under the limit, with 16 bytes to spare. Even the smallest
        // growth among the rows, the 128 bytes of an ID3v1 tag, goes past that. The limit lives
        // only in this block, so reading the file and listing the folder happen without it.
        EXPECT_EQ(GetParam().save(tags, path), 0);
    }
    EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains("nicht genug Platz")) << tags.AUDIOGetLastErrorText().toStdString();
    // Compared as a truth value, because EXPECT_EQ would print both files in full on a failure.
    EXPECT_TRUE(test::fileBytes(path) == before) << "the file changed";
    EXPECT_EQ(folderEntries(), entries) << "a copy stayed behind";

    // With room on the disk the same save goes through.
    clsAudioGenie again;
    // A new object reads the file as the failed save left it and carries over no pending values.
    ASSERT_NE(again.AUDIOAnalyzeFile(path), 0);
    EXPECT_EQ(GetParam().save(again, path), 1) << again.AUDIOGetLastErrorText().toStdString();
    // The save has to enlarge the file, or the limit above would have tested nothing.
    EXPECT_GT(test::fileBytes(path).size(), before.size());
}

QString picturePath() { return QDir::homePath() + "/cover.jpg"; }

// An audio file with a picture beside it to add.
QString withPicture(const QString& audio)
{
    // The noise follows a complete JPEG and brings the picture above 20000 bytes, more than a
    // file's existing padding is likely to take up. An empty audio path is handed on as it is, and
    // a picture that couldn't be written also gives an empty path, so the test stops in both
    // cases.
    return test::writeFile("cover.jpg", test::makeJpeg(64, 64) + noise(20000)).isEmpty() ? QString() : audio;
}

// 20 characters repeated 200 times make 4000 characters, or 4400 bytes in UTF-8, as ü and ß take
// two bytes each. A short text might fit into room the tag already has and leave the file's size
// unchanged.
const QString longText = QString("Grüße aus der Tiefe ").repeated(200);

// The function at the end turns each row's name into a part of the test name. GoogleTest therefore
// needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tags, FullDisk,
    ::testing::Values(
        GrowingSave{"Id3v2Cover", [] { return withPicture(test::freshMp3()); },
                    [](clsAudioGenie& t, const QString& p) {
                        // The picture is added anew for each of the two attempts, so cover.jpg has
                        // to stay in place until the second one is done.
                        t.ID3V2AddPictureFile(picturePath(), "Sonavi", 3, 0);
                        return t.ID3V2SaveChangesToFile(p);
                    }},
        GrowingSave{"Id3v1", [] { return test::freshMp3(); },
                    [](clsAudioGenie& t, const QString& p) {
                        // Three letters are enough here: an ID3v1 tag takes 128 bytes however
                        // short its fields are.
                        t.ID3V1Title("Neu");
                        return t.ID3V1SaveChangesToFile(p);
                    }},
        GrowingSave{"Lyrics3", [] { return test::freshMp3(); },
                    [](clsAudioGenie& t, const QString& p) {
                        t.LYRICSLyrics(longText);
                        return t.LYRICSSaveChangesToFile(p);
                    }},
        GrowingSave{"Vorbis", [] { return test::freshOgg(); },
                    [](clsAudioGenie& t, const QString& p) {
                        // This row sets and saves through the AUDIO calls and not the OGG ones, so
                        // the route that picks the format by itself is covered too.
                        t.AUDIOComment(longText);
                        return t.AUDIOSaveChangesToFile(p);
                    }},
        GrowingSave{"Flac", [] { return withPicture(test::makeFlac("title.flac")); },
                    [](clsAudioGenie& t, const QString& p) {
                        // The flac tool leaves a padding block by default, which could take up a
                        // long text without the file growing. The picture is larger than that
                        // padding.
                        t.FLACAddPictureFile(picturePath(), "Sonavi", 3, 0);
                        return t.FLACSaveChangesToFile(p);
                    }},
        GrowingSave{"WavCart", [] { return test::makeWithFfmpeg("title.wav", {"-c:a", "pcm_s16le"}); },
                    [](clsAudioGenie& t, const QString& p) {
                        // The cart chunk has fields of fixed width, so a three-letter title
                        // already adds far more than the 16 spare bytes.
                        t.WAVCartTitle("Neu");
                        return t.WAVSaveChangesToFile(p);
                    }},
        GrowingSave{"Mp4", [] { return test::makeWithFfmpeg("title.m4a", {"-c:a", "aac"}); },
                    [](clsAudioGenie& t, const QString& p) {
                        t.MP4Title(longText);
                        return t.MP4SaveChangesToFile(p);
                    }},
        GrowingSave{"Wma", [] { return test::makeWithFfmpeg("title.wma", {"-c:a", "wmav2"}); },
                    [](clsAudioGenie& t, const QString& p) {
                        t.WMATitle(longText);
                        return t.WMASaveChangesToFile(p);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A save leaves every other file of its folder as it is, also a hidden file of the user's named as one of its
// copies: only a note tells a copy that a killed save left, and the next start removes that.
TEST(SafeSave, ASaveKeepsFilesThatLookLikeItsCopies)
{
    const QString path = test::freshMp3("target.mp3");
    ASSERT_FALSE(path.isEmpty());
    // The first two names have the full form of a copy: a dot, the file's name, six letters or
    // digits and the ending. The others each miss it in one point: no ending (twice), another
    // file's name, a hyphen among the six characters, or no leading dot. A clean-up that goes by
    // the name alone would delete the first two.
    const QStringList kept {".target.mp3.a1B2c3.sonavi-save", ".target.mp3.ZZZZZZ.sonavi-save", ".target.mp3.backup",
                            ".target.mp3.a1B2c3", ".other.mp3.a1B2c3.sonavi-save", ".target.mp3.a1-2c3.sonavi-save",
                            "target.mp3.a1B2c3.sonavi-save"};
    for (const QString& name : kept)
        ASSERT_FALSE(test::writeFile(name, "keep").isEmpty());

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V1Title("Neu");
    ASSERT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    QStringList expected = kept;
    expected << "target.mp3";
    // The names above stand in the order of their cases and the folder gives its own order, so
    // both lists are sorted alike. Their equality shows a deleted file as well as a copy left
    // over.
    expected.sort();
    QStringList entries = folderEntries();
    entries.sort();
    EXPECT_EQ(entries, expected);
    for (const QString& name : kept)
        EXPECT_EQ(test::fileBytes(QDir::home().filePath(name)), "keep") << name.toStdString();
}

// The copy's name stays within the file system's 255 bytes however long the file's name is.
TEST(SafeSave, FilesWithNamesUpToTheLimitAreSaved)
{
    const QString umlauts = QString("ü").repeated(125) + ".mp3"; // 254 bytes, cut within a character would break
    // The names take 248, 255 and 254 bytes. In the form used in the test above, a copy's name is
    // 20 bytes longer than the file's, so even the first would come to 268 and has to be
    // shortened.
    for (const QString& name : {QString(244, 'a') + ".mp3", QString(251, 'b') + ".mp3", umlauts}) {
        const QString path = test::freshMp3(name);
        ASSERT_FALSE(path.isEmpty()) << name.size();
        const QStringList before = folderEntries();
        // The first round adds tags to a file, the second replaces those it finds. The round's
        // number in the title tells a newly written value from one left by the round before.
        for (int round = 0; round < 2; ++round) {
            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            tags.ID3V1Title(QString("Lang %1").arg(round));
            tags.ID3V2Title(QString("Lang %1").arg(round));
            EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
            // By now the ID3v1 save has rewritten the file, so this save, with the same object,
            // must build on the new state. Starting from older contents would lose the ID3v1 title
            // checked below.
            EXPECT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
            clsAudioGenie fresh;
            ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
            EXPECT_EQ(fresh.ID3V1Title(), QString("Lang %1").arg(round));
            EXPECT_EQ(fresh.ID3V2Title(), QString("Lang %1").arg(round));
            EXPECT_EQ(folderEntries(), before) << "no copy stays behind";
        }
        // The next name then starts in a folder without this file.
        QFile::remove(path);
    }
}

// A file that a download folder and the library share (a hard link) has the new tags under both names.
TEST(SafeSave, AFileWithTwoNamesHasTheNewTagsUnderBoth)
{
    const QString path = test::freshMp3("target.mp3");
    ASSERT_FALSE(path.isEmpty());
    const QString other = QDir::homePath() + "/zweiter.mp3";
    // A hard link is a second folder entry for the same inode. Renaming a finished copy over the
    // first name would leave the second one on the old inode with the old tags.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const QString notes = QDir::homePath() + "/.notizen";
    ASSERT_TRUE(QDir().mkpath(notes));
    // This setting isn't part of the tags object and would stay in force for later tests. It is
    // therefore reset straight after the save.
    setWorkingFilesNoteFolder(notes);

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Year("2024");
    // The result is kept and checked only after the reset: a failing ASSERT leaves the test at
    // once and would skip it.
    const qint16 saved = tags.ID3V2SaveChangesToFile(path);
    setWorkingFilesNoteFolder({});
    ASSERT_EQ(saved, 1) << tags.AUDIOGetLastErrorText().toStdString();

    struct stat one {}, two {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &one), 0);
    ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &two), 0);
    // One inode with two names means that the new bytes went into the existing file. The tag is
    // then read through the name that the save was not given.
    EXPECT_EQ(one.st_ino, two.st_ino);
    EXPECT_EQ(one.st_nlink, 2u);
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(other), 1);
    EXPECT_EQ(fresh.ID3V2Year(), QString("2024"));
    EXPECT_EQ(folderEntries(), QStringList({"target.mp3", "zweiter.mp3"})) << "no copy stays behind";
    // The file list above leaves folders out, so the note folder has to be looked at on its own.
    EXPECT_EQ(QDir(notes).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no note stays behind";
}

// The save is given the link's path, while the tags and permissions are checked on the target.
// Putting a finished copy in place of the link would leave an ordinary file there and the target
// without the new title.
TEST(SafeSave, PermissionsStayAndALinkStaysALink)
{
    const QString path = test::freshMp3("target.mp3");
    ASSERT_FALSE(path.isEmpty());
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    const QString link = QDir::homePath() + "/link.mp3";
    ASSERT_TRUE(QFile::link(path, link));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(link), 1);
    tags.ID3V2Title("Durch den Link");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(link), 1) << tags.AUDIOGetLastErrorText().toStdString();

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Qt also reports what the current user may do, in the digit 0x0700, which differs with the
    // account that runs the test. The mask drops it: owner read and write with group read is
    // 0x6040 and passes through unchanged.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, mode) << "owner, group and others as before";
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2Title(), QString("Durch den Link"));
    EXPECT_EQ(folderEntries(), QStringList({"link.mp3", "target.mp3"}));
}

// TagLib asked to write far past the end, or to pad a tag with a gigabyte, stops the save; tag data of any size
// goes through.
TEST(SafeSave, TheCopyGrowsByTheTagsItIsGivenAndAMarginOnly)
{
    const QString path = test::writeFile("data.bin", noise(4000));
    const QByteArray before = test::fileBytes(path);
    const TagLib::ByteVector tag("TAGDATA", 7);
    // Each row works on a new copy of the same 4000 bytes and names the failure the copy must
    // report. None means that the original may then be replaced.
    const struct {
        const char* name;
        std::function<void(SaveCopy&)> write;
        TagError failure;
    } cases[] = {
        {"write far past the end", [&](SaveCopy& c) { c.seek(1L << 30); c.writeBlock(tag); }, TagError::SaveTooLarge},
        {"insert past the end", [&](SaveCopy& c) { c.insert(tag, 1UL << 34, 0); }, TagError::SaveTooLarge},
        {"offsets without end",
         [&](SaveCopy& c) {
             // Left to run, the loop would write 400000 bytes in pieces of four, from offset 100
             // of a 4000-byte file. The pieces are tiny, so it is their sum that has to trip the
             // bound. The loop ends at the first failure.
             c.seek(100);
             for (int i = 0; i < 100000 && c.failure() == TagError::None; ++i)
                 c.writeBlock(TagLib::ByteVector::fromUInt(unsigned(i)));
         },
         TagError::SaveTooLarge},
        {"offsets in place", [&](SaveCopy& c) {
             // The offsets run from 100 to 2096, so the file doesn't grow at all. The bound must
             // therefore count the bytes written and not only the length. This loop goes on after
             // the failure, which has to stay set until it is read below.
             for (int i = 0; i < 100000; ++i) {
                 c.seek(100 + 4 * (i % 500));
                 c.writeBlock(TagLib::ByteVector::fromUInt(unsigned(i)));
             }
         },
         TagError::SaveTooLarge},
        {"padding past the margin",
         [&](SaveCopy& c) { c.insert(tag + TagLib::ByteVector(SaveCopy::GrowthMargin + 100, '\1'), 100, 0); },
         TagError::SaveTooLarge},
        {"a large picture",
         [&](SaveCopy& c) {
             // Size alone must not decide. Three margins of noise pass as tag data, while the row
             // above gives one repeated byte, only a little longer than one margin, and has to
             // fail.
             const QByteArray picture = noise(3 * SaveCopy::GrowthMargin);
             c.insert(TagLib::ByteVector(picture.constData(), unsigned(picture.size())), 100, 10);
         },
         TagError::None},
        {"padding within the margin",
         [&](SaveCopy& c) { c.insert(tag + TagLib::ByteVector(4096, '\0'), 0, 0); }, TagError::None},
    };
    for (const auto& c : cases) {
        // A row that succeeds replaces the file, so the starting bytes are put back before each
        // one.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_FALSE(test::writeFile("data.bin", before).isEmpty());
        {
            // The inner block destroys the copy before the folder is listed, so what its
            // destructor clears away is gone by then.
            SaveCopy copy(path);
            ASSERT_TRUE(copy.isOpen());
            c.write(copy);
            EXPECT_EQ(copy.failure(), c.failure) << c.name;
            TagError error = TagError::None;
            // Replacement is asked for even after a failure: it has to refuse by itself and not
            // rely on the caller having looked at failure() first.
            EXPECT_EQ(copy.replaceOriginal(&error), c.failure == TagError::None) << c.name;
        }
        // This checks both directions: a failed row leaves the bytes equal, a successful one must
        // have changed them.
        EXPECT_EQ(test::fileBytes(path) == before, c.failure != TagError::None) << c.name;
        EXPECT_EQ(folderEntries(), QStringList({"data.bin"})) << c.name;
    }
}

// The stream moves the bytes behind an insertion or removal as TagLib's own file stream does.
TEST(SafeSave, InsertAndRemoveMoveTheRestOfTheFile)
{
    // Three megabytes and 17 bytes make the moved part long and keep its end off a round block
    // boundary.
    const QByteArray original = noise(3 * 1024 * 1024 + 17);
    const QString path = test::writeFile("data.bin", original);
    SaveCopy copy(path);
    // Three bytes take the place of one at offset 10, so what follows moves back by two.
    copy.insert(TagLib::ByteVector("abc", 3), 10, 1);
    // Offsets count in the file as the step before left it, so position 1000 already includes
    // those two bytes. The operations on the expected bytes below follow the same order. The
    // length goes from 3145745 to 3145747, then to 1048595, and ends at 1048598.
    copy.removeBlock(1000, 2 * 1024 * 1024);
    copy.seek(0, TagLib::IOStream::End);
    copy.writeBlock(TagLib::ByteVector("end", 3));
    // A null pointer is passed by a caller that doesn't want the reason of a failure.
    ASSERT_TRUE(copy.replaceOriginal(nullptr));
    QByteArray expected = original;
    expected.replace(10, 1, "abc");
    expected.remove(1000, 2 * 1024 * 1024);
    expected += "end";
    EXPECT_TRUE(test::fileBytes(path) == expected);
}

// A block that reaches the end (a Lyrics3 or APE tag of a file without ID3v1, the last RIFF chunk) leaves nothing of
// itself behind when it is removed or replaced by a shorter one.
TEST(SafeSave, ABlockAtTheEndIsRemovedWhole)
{
    struct Case {
        const char* name;
        std::function<void(SaveCopy&)> change;
        QByteArray expected;
    };
    const QByteArray original = "0123456789";
    // A length past the end counts only up to the end, so removing 100 bytes at 6 does the same as
    // removing 4. In the third row two bytes replace four: without cutting the file the result
    // would be "012345ab89", with the old end still behind the new block.
    const std::vector<Case> cases {
        {"removed", [](SaveCopy& c) { c.removeBlock(6, 4); }, "012345"},
        {"removed with a length past the end", [](SaveCopy& c) { c.removeBlock(6, 100); }, "012345"},
        {"replaced by a shorter one", [](SaveCopy& c) { c.insert(TagLib::ByteVector("ab", 2), 6, 4); }, "012345ab"},
        {"replaced by nothing", [](SaveCopy& c) { c.insert(TagLib::ByteVector(), 0, 10); }, ""},
    };
    // The variable has the same name as the namespace. "test::" still finds the namespace, because
    // a lookup before "::" passes over variables.
    for (const Case& test : cases) {
        const QString path = test::writeFile("ende.bin", original);
        SaveCopy copy(path);
        test.change(copy);
        // The copy has to report the shortened length before it replaces the original, since later
        // steps of a save work with it.
        EXPECT_EQ(copy.length(), long(test.expected.size())) << test.name;
        ASSERT_TRUE(copy.replaceOriginal(nullptr)) << test.name;
        EXPECT_EQ(test::fileBytes(path), test.expected) << test.name;
    }
}

// A save as the superuser gives the new file the old one's owner, group and extended attributes, ACLs among
// them, whichever format and routine saves it.
struct OwnedSave {
    const char* name;
    std::function<QString()> make;
    std::function<qint16(clsAudioGenie&, const QString&)> save;
};

class OwnerKept : public ::testing::TestWithParam<OwnedSave> {};

// An access ACL: the owner may read and write, user 4321 and the group read.
QByteArray accessAcl() { return test::aclBytes({{test::AclUser, 4, 4321}}, 4); }

using test::attribute;

// The file gets a foreign owner, a mode, a user attribute and an ACL first, is then saved by the
// row's routine and is compared with those values. A save that puts a new file in place would
// otherwise leave it with the superuser's owner and default rights.
TEST_P(OwnerKept, TheSavedFileKeepsOwnerGroupAndExtendedAttributes)
{
    // An ordinary account may not give files away, so the chown below would fail for a reason
    // unrelated to saving.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs the superuser";
    const QString path = GetParam().make();
    ASSERT_FALSE(path.isEmpty()) << "fixture tool missing?";
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 1234, 2345), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_EQ(::setxattr(name.constData(), "user.sonavi", "Wert", 4, 0), 0) << "no user attributes here";
    const QByteArray acl = accessAcl();
    ASSERT_EQ(::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0), 0);
    const QByteArray before = test::fileBytes(path);

    clsAudioGenie tags;
    ASSERT_NE(tags.AUDIOAnalyzeFile(path), 0);
    ASSERT_EQ(GetParam().save(tags, path), 1) << tags.AUDIOGetLastErrorText().toStdString();
    // A file that nobody wrote to keeps its owner anyway, so the checks below mean something only
    // after a real change.
    ASSERT_FALSE(test::fileBytes(path) == before) << "the save wrote nothing";

    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 2345u);
    // With an ACL that names a user, the group digit of the mode shows the ACL's mask. Mode and
    // ACL are therefore linked: restoring one after the other must not leave the second changed.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(attribute(path, "user.sonavi"), QByteArray("Wert"));
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
}

// The rows go through the tag formats, a tag removal and a flag set directly in the MPEG frames,
// so a routine that replaces the file by a way of its own would show up here.
INSTANTIATE_TEST_SUITE_P(
    Tags, OwnerKept,
    ::testing::Values(
        OwnedSave{"Id3", [] { return test::freshMp3(); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.ID3V1Title("Neu");
                      t.ID3V2Title("Neu");
                      // This call saves two tags and reports on each. The row counts as saved only
                      // if both were written.
                      const auto saved = t.ID3SaveChangesToFile(p);
                      return qint16(saved.id3v1 && saved.id3v2);
                  }},
        OwnedSave{"Ape", [] { return test::freshMp3(); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.APETitle("Neu");
                      return t.APESaveChangesToFile(p);
                  }},
        OwnedSave{"Lyrics3", [] { return test::freshMp3(); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.LYRICSLyrics("Neu");
                      return t.LYRICSSaveChangesToFile(p);
                  }},
        OwnedSave{"TagRemoval",
                  [] {
                      // A file with an ID3v2 tag to remove.
                      const QString path = test::freshMp3();
                      // An object of its own writes the tag, and this happens before the test
                      // changes the owner. Only the removal is then measured. An empty path stops
                      // the test if the preparation failed.
                      clsAudioGenie t;
                      if (path.isEmpty() || t.AUDIOAnalyzeFile(path) != 1)
                          return QString();
                      t.ID3V2Title("Alt");
                      return t.ID3V2SaveChangesToFile(path) == 1 ? path : QString();
                  },
                  [](clsAudioGenie& t, const QString& p) { return t.ID3V2RemoveTagFromFile(p); }},
        OwnedSave{"MpegFlag", [] { return test::freshMp3(); },
                  [](clsAudioGenie& t, const QString& p) { return t.MPEGSetCopyrighted(p, 1); }},
        OwnedSave{"Ogg", [] { return test::freshOgg(); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.OGGTitle("Neu");
                      return t.OGGSaveChangesToFile(p);
                  }},
        OwnedSave{"Flac", [] { return test::makeFlac("title.flac"); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.FLACTitle("Neu");
                      return t.FLACSaveChangesToFile(p);
                  }},
        OwnedSave{"Wav", [] { return test::makeWithFfmpeg("title.wav", {"-c:a", "pcm_s16le"}); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.WAVName("Neu");
                      return t.WAVSaveChangesToFile(p);
                  }},
        OwnedSave{"Mp4", [] { return test::makeWithFfmpeg("title.m4a", {"-c:a", "aac"}); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.MP4Title("Neu");
                      return t.MP4SaveChangesToFile(p);
                  }},
        OwnedSave{"Wma", [] { return test::makeWithFfmpeg("title.wma", {"-c:a", "wmav2"}); },
                  [](clsAudioGenie& t, const QString& p) {
                      t.WMATitle("Neu");
                      return t.WMASaveChangesToFile(p);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another account can't give the new file away: the owner's own files in one of its groups keep owner and
// group, the superuser's any; what can't be kept is asked about before the save.
TEST(SafeSave, OnlyTheSuperuserOrTheOwnerInItsGroupMayKeepTheOwner)
{
    using platform::tags::mayGiveOwner;
    // The rule takes plain numbers, so it can be tested for any account without being that
    // account. The rows are the superuser with a foreign file, an owner in one of its groups, a
    // foreign owner, and an owner whose file belongs to a group it isn't in.
    struct Case {
        unsigned int owner, group, account;
        std::vector<unsigned int> groups;
        bool may;
    } cases[] {
        {1234, 2345, 0, {0}, true},
        {1000, 100, 1000, {1000, 100}, true},
        {1234, 100, 1000, {1000, 100}, false},
        {1000, 2345, 1000, {1000, 100}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayGiveOwner(c.owner, c.group, c.account, c.groups), c.may) << c.owner << ":" << c.group << " by " << c.account;
    // This call takes a path and has to find the file's owner and the running account by itself.
    // The file was just made by this process.
    EXPECT_TRUE(platform::tags::mayKeepOwner(test::freshMp3())) << "our own file";
}

} // namespace
} // namespace sonavi
