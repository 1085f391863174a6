// Saves never change a music file where it lies: a save that can't be finished (a full disk, a file that
// would grow absurdly) leaves it byte for byte as it was, and a finished one keeps its permissions.
#include "other_formats.h"
#include "platform/tags/savecopy.h"
#include "support/filesizelimit.h"
#include "tags/clsAudioGenie.h"

#include <QRandomGenerator>
#include <functional>

namespace sonavi {
namespace {

using platform::tags::SaveCopy;
using platform::tags::TagError;

QStringList folderEntries() { return QDir::home().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = char(generator.generate());
    return bytes;
}

struct GrowingSave {
    const char* name;
    std::function<QString()> make;
    std::function<qint16(clsAudioGenie&, const QString&)> save; // sets what grows the file, then saves
};

class FullDisk : public ::testing::TestWithParam<GrowingSave> {};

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
        EXPECT_EQ(GetParam().save(tags, path), 0);
    }
    EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains("nicht genug Platz")) << tags.AUDIOGetLastErrorText().toStdString();
    EXPECT_TRUE(test::fileBytes(path) == before) << "the file changed";
    EXPECT_EQ(folderEntries(), entries) << "a copy stayed behind";

    // With room on the disk the same save goes through.
    clsAudioGenie again;
    ASSERT_NE(again.AUDIOAnalyzeFile(path), 0);
    EXPECT_EQ(GetParam().save(again, path), 1) << again.AUDIOGetLastErrorText().toStdString();
    EXPECT_GT(test::fileBytes(path).size(), before.size());
}

QString picturePath() { return QDir::homePath() + "/cover.jpg"; }

// An audio file with a picture beside it to add.
QString withPicture(const QString& audio)
{
    return test::writeFile("cover.jpg", test::makeJpeg(64, 64) + noise(20000)).isEmpty() ? QString() : audio;
}

const QString longText = QString("Grüße aus der Tiefe ").repeated(200);

INSTANTIATE_TEST_SUITE_P(
    Tags, FullDisk,
    ::testing::Values(
        GrowingSave{"Id3v2Cover", [] { return withPicture(test::freshMp3()); },
                    [](clsAudioGenie& t, const QString& p) {
                        t.ID3V2AddPictureFile(picturePath(), "Sonavi", 3, 0);
                        return t.ID3V2SaveChangesToFile(p);
                    }},
        GrowingSave{"Id3v1", [] { return test::freshMp3(); },
                    [](clsAudioGenie& t, const QString& p) {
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
                        t.AUDIOComment(longText);
                        return t.AUDIOSaveChangesToFile(p);
                    }},
        GrowingSave{"Flac", [] { return withPicture(test::makeFlac("title.flac")); },
                    [](clsAudioGenie& t, const QString& p) {
                        t.FLACAddPictureFile(picturePath(), "Sonavi", 3, 0);
                        return t.FLACSaveChangesToFile(p);
                    }},
        GrowingSave{"WavCart", [] { return test::makeWithFfmpeg("title.wav", {"-c:a", "pcm_s16le"}); },
                    [](clsAudioGenie& t, const QString& p) {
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

// A save killed before its rename leaves its copy; the next save of the same file takes such copies away,
// and only those: a hidden file of the user's that merely looks alike stays.
TEST(SafeSave, ASaveRemovesTheCopiesThatKilledSavesOfTheFileLeft)
{
    const QString path = test::freshMp3("target.mp3");
    ASSERT_FALSE(path.isEmpty());
    const QByteArray audio = test::fileBytes(path);
    for (const char* stale : {".target.mp3.a1B2c3.sonavi-save", ".target.mp3.ZZZZZZ.sonavi-save"})
        ASSERT_FALSE(test::writeFile(stale, audio).isEmpty());
    const QStringList kept {".target.mp3.backup", ".target.mp3.sicher", ".target.mp3.a1B2c3",
                            ".other.mp3.a1B2c3.sonavi-save", ".target.mp3.a1B2c.sonavi-save",
                            ".target.mp3.a1-2c3.sonavi-save", "target.mp3.a1B2c3.sonavi-save",
                            ".target.mp3.a1B2c3.sonavi-save.bak"};
    for (const QString& name : kept)
        ASSERT_FALSE(test::writeFile(name, "keep").isEmpty());
    ASSERT_TRUE(QDir::home().mkdir(".target.mp3.backup.sonavi-save"));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V1Title("Neu");
    ASSERT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    QStringList expected = kept;
    expected << "target.mp3";
    expected.sort();
    QStringList entries = folderEntries();
    entries.sort();
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(QFileInfo(QDir::homePath() + "/.target.mp3.backup.sonavi-save").isDir());
}

// The copy's name stays within the file system's 255 bytes however long the file's name is.
TEST(SafeSave, FilesWithNamesUpToTheLimitAreSaved)
{
    const QString umlauts = QString("ü").repeated(125) + ".mp3"; // 254 bytes, cut within a character would break
    for (const QString& name : {QString(244, 'a') + ".mp3", QString(251, 'b') + ".mp3", umlauts}) {
        const QString path = test::freshMp3(name);
        ASSERT_FALSE(path.isEmpty()) << name.size();
        const QStringList before = folderEntries();
        for (int round = 0; round < 2; ++round) {
            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            tags.ID3V1Title(QString("Lang %1").arg(round));
            tags.ID3V2Title(QString("Lang %1").arg(round));
            EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
            EXPECT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
            clsAudioGenie fresh;
            ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
            EXPECT_EQ(fresh.ID3V1Title(), QString("Lang %1").arg(round));
            EXPECT_EQ(fresh.ID3V2Title(), QString("Lang %1").arg(round));
            EXPECT_EQ(folderEntries(), before) << "no copy stays behind";
        }
        QFile::remove(path);
    }
}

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
    const struct {
        const char* name;
        std::function<void(SaveCopy&)> write;
        TagError failure;
    } cases[] = {
        {"write far past the end", [&](SaveCopy& c) { c.seek(1L << 30); c.writeBlock(tag); }, TagError::SaveTooLarge},
        {"insert past the end", [&](SaveCopy& c) { c.insert(tag, 1UL << 34, 0); }, TagError::SaveTooLarge},
        {"offsets without end",
         [&](SaveCopy& c) {
             c.seek(100);
             for (int i = 0; i < 100000 && c.failure() == TagError::None; ++i)
                 c.writeBlock(TagLib::ByteVector::fromUInt(unsigned(i)));
         },
         TagError::SaveTooLarge},
        {"offsets in place", [&](SaveCopy& c) {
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
             const QByteArray picture = noise(3 * SaveCopy::GrowthMargin);
             c.insert(TagLib::ByteVector(picture.constData(), unsigned(picture.size())), 100, 10);
         },
         TagError::None},
        {"padding within the margin",
         [&](SaveCopy& c) { c.insert(tag + TagLib::ByteVector(4096, '\0'), 0, 0); }, TagError::None},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_FALSE(test::writeFile("data.bin", before).isEmpty());
        {
            SaveCopy copy(path);
            ASSERT_TRUE(copy.isOpen());
            c.write(copy);
            EXPECT_EQ(copy.failure(), c.failure) << c.name;
            TagError error = TagError::None;
            EXPECT_EQ(copy.replaceOriginal(&error), c.failure == TagError::None) << c.name;
        }
        EXPECT_EQ(test::fileBytes(path) == before, c.failure != TagError::None) << c.name;
        EXPECT_EQ(folderEntries(), QStringList({"data.bin"})) << c.name;
    }
}

// The stream moves the bytes behind an insertion or removal as TagLib's own file stream does.
TEST(SafeSave, InsertAndRemoveMoveTheRestOfTheFile)
{
    const QByteArray original = noise(3 * 1024 * 1024 + 17);
    const QString path = test::writeFile("data.bin", original);
    SaveCopy copy(path);
    copy.insert(TagLib::ByteVector("abc", 3), 10, 1);
    copy.removeBlock(1000, 2 * 1024 * 1024);
    copy.seek(0, TagLib::IOStream::End);
    copy.writeBlock(TagLib::ByteVector("end", 3));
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
    const std::vector<Case> cases {
        {"removed", [](SaveCopy& c) { c.removeBlock(6, 4); }, "012345"},
        {"removed with a length past the end", [](SaveCopy& c) { c.removeBlock(6, 100); }, "012345"},
        {"replaced by a shorter one", [](SaveCopy& c) { c.insert(TagLib::ByteVector("ab", 2), 6, 4); }, "012345ab"},
        {"replaced by nothing", [](SaveCopy& c) { c.insert(TagLib::ByteVector(), 0, 10); }, ""},
    };
    for (const Case& test : cases) {
        const QString path = test::writeFile("ende.bin", original);
        SaveCopy copy(path);
        test.change(copy);
        EXPECT_EQ(copy.length(), long(test.expected.size())) << test.name;
        ASSERT_TRUE(copy.replaceOriginal(nullptr)) << test.name;
        EXPECT_EQ(test::fileBytes(path), test.expected) << test.name;
    }
}

} // namespace
} // namespace sonavi
