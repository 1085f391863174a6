// The ID3v2 members the program uses: text properties, comments, lyrics, pictures, user texts, version
// and save.
#include "tag_files.h"
#include "platform/tags/frameid.h"
#include "tags/clsAudioGenie.h"

#include <QImage>
#include <taglib/commentsframe.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

namespace sonavi {
namespace {

using platform::tags::frameId;

// Reads the tag through TagLib alone, so the version checks don't lean on the class they test.
// Returns the major number, 3 for ID3v2.3 and 4 for 2.4, or 0 when the file has no ID3v2 tag.
int id3v2VersionOnDisk(const QString& path)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    return file.hasID3v2Tag() ? int(file.ID3v2Tag()->header()->majorVersion()) : 0;
}

TEST(Id3v2, FrameIdsPackBigEndian)
{
    // The first character takes the top byte: T is 0x54, A 0x41, L 0x4C and B 0x42.
    EXPECT_EQ(frameId("TALB"), 0x54414C42);
    EXPECT_EQ(frameId("TYER"), 0x54594552);
    EXPECT_EQ(frameId("COMM"), 0x434F4D4D);
    // The literal is split because a hex escape takes in the hex digits that follow it, and the a
    // of alb is one. The id is a signed 32-bit number, so a first byte of 0xA9 sets the sign bit
    // and makes it negative.
    EXPECT_EQ(frameId("\xA9" "alb"), qint32(0xA9616C62u));
    EXPECT_LT(frameId("\xA9" "alb"), 0);
    EXPECT_EQ(platform::tags::frameIdText(0x54414C42), QByteArray("TALB"));
}

// One object writes and a second one reads, so the values compared come from the file and not from
// the writer's memory. A file without a tag has an empty version, and its first save gives 2.3.
TEST(Id3v2, TextPropertiesWriteAndReadBackIdenticallyAsVersion23)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2GetVersion(), QString());
    // The property writes when given an argument and reads without one. The Cyrillic text doesn't
    // fit Latin-1, so the round trip also checks that the save picks an encoding that can hold it.
    tags.ID3V2Album("Лебединое озеро");
    tags.ID3V2Artist("Pjotr Iljitsch Tschaikowski & Söhne");
    tags.ID3V2Title("Танец маленьких лебедей");
    tags.ID3V2Track("3/12");
    tags.ID3V2Year("1877");
    tags.ID3V2Genre("Klassik – Ballett");
    tags.ID3V2BeatsPerMinute("128");
    tags.ID3V2Encoder("https://sonavi.example/");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
    EXPECT_EQ(id3v2VersionOnDisk(path), 3);

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetVersion(), QString("2.3"));
    EXPECT_EQ(fresh.ID3V2Album(), QString("Лебединое озеро"));
    EXPECT_EQ(fresh.ID3V2Artist(), QString("Pjotr Iljitsch Tschaikowski & Söhne"));
    EXPECT_EQ(fresh.ID3V2Title(), QString("Танец маленьких лебедей"));
    EXPECT_EQ(fresh.ID3V2Track(), QString("3/12"));
    EXPECT_EQ(fresh.ID3V2Year(), QString("1877"));
    EXPECT_EQ(fresh.ID3V2Genre(), QString("Klassik – Ballett"));
    EXPECT_EQ(fresh.ID3V2BeatsPerMinute(), QString("128"));
    EXPECT_EQ(fresh.ID3V2Encoder(), QString("https://sonavi.example/"));
    EXPECT_EQ(fresh.ID3V2TextFrame(0x54414C42), QString("Лебединое озеро"));
    EXPECT_EQ(fresh.ID3V2TextFrame(frameId("TYER")), fresh.ID3V2Year());

    // The year through the generic property, and the empty text removes a frame.
    fresh.ID3V2TextFrame(frameId("TYER"), "1876");
    fresh.ID3V2BeatsPerMinute("");
    // No path is given: the save goes to the file that was analysed. The checks after it ask the
    // same object without a new analysis, so it must still answer correctly after a save.
    ASSERT_EQ(fresh.ID3V2SaveChanges(), 1) << fresh.AUDIOGetLastErrorText().toStdString();
    EXPECT_EQ(fresh.ID3V2Year(), QString("1876"));
    EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("TBPM")), 0);
    EXPECT_EQ(fresh.ID3V2Title(), QString("Танец маленьких лебедей"));
}

// TCON may hold an ID3v1 genre number in brackets. Here "(17)" must come back as its name, Rock,
// not as the raw text.
TEST(Id3v2, GenreNumbersReadAsNames)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& t) {
        auto* genre = new TagLib::ID3v2::TextIdentificationFrame("TCON", TagLib::String::Latin1);
        genre->setText("(17)");
        t.addFrame(genre);
    }));
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2Genre(), QString("Rock"));
}

// Adds nothing to the gtest class; it only carries the major version, 3 or 4, into the test below.
class KeepsVersion : public ::testing::TestWithParam<int> {};

TEST_P(KeepsVersion, ASaveKeepsVersion24AndWritesEverythingElseAs23)
{
    const int version = GetParam();
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& t) { t.setAlbum("Alt"); }, version));
    // Makes sure the file starts at the wanted version; otherwise the check after the save would
    // prove nothing.
    ASSERT_EQ(id3v2VersionOnDisk(path), version);

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2GetVersion(), QString("2.%1").arg(version));
    tags.ID3V2Album("Neu – Новый");
    // ID3v2.3 keeps the year in TYER and 2.4 in TDRC, yet the property must give back 2004 for
    // both versions.
    tags.ID3V2Year("2004");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1);
    EXPECT_EQ(id3v2VersionOnDisk(path), version);
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2Album(), QString("Neu – Новый"));
    EXPECT_EQ(tags.ID3V2Year(), QString("2004"));
}

// The suffix becomes Id3v2_3 or Id3v2_4. gtest wants such names unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tags, KeepsVersion, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Id3v2_" + std::to_string(info.param); });

// Adds a comment frame without looking for one of the same description, so duplicates stay side by
// side, as the rating test needs. UTF-16 holds both the umlauts and the Cyrillic texts. The tag
// owns the frame once it is added, so nothing deletes it here.
void addComment(TagLib::ID3v2::Tag& t, const char* description, const char* text)
{
    auto* c = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
    c->setLanguage("ENG");
    c->setDescription(test::tl(description));
    c->setText(test::tl(text));
    t.addFrame(c);
}

// How the callers read the rating: the last comment described "MusicMatch_Preference" wins.
QString rating(clsAudioGenie& tags)
{
    QString found;
    // Comment numbers run from 1 up to and including the count. The loop doesn't stop at a match,
    // so a later one replaces it, and the result stays empty when none matches.
    for (qint16 i = 1; i <= tags.ID3V2GetComments(); ++i)
        if (tags.ID3V2GetCommentDescription(i) == "MusicMatch_Preference")
            found = tags.ID3V2GetComment(i);
    return found;
}

// Comments 2 and 4 carry the ratings "2" and "5", so "5" must win. The one added later becomes
// number 5 and turns the rating into "3", which shows that new comments go to the end and that a
// save keeps their order.
TEST(Id3v2, RatingIsTheLastMusicMatchPreferenceComment)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& t) {
        addComment(t, "", "Schöner Kommentar");
        addComment(t, "MusicMatch_Preference", "2");
        addComment(t, "Другое", "Привет");
        addComment(t, "MusicMatch_Preference", "5");
    }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.ID3V2GetComments(), 4);
    EXPECT_EQ(tags.ID3V2GetComment(1), QString("Schöner Kommentar"));
    EXPECT_EQ(tags.ID3V2GetCommentDescription(3), QString("Другое"));
    EXPECT_EQ(tags.ID3V2GetComment(3), QString("Привет"));
    EXPECT_EQ(tags.ID3V2GetCommentLanguage(2), QString("ENG"));
    EXPECT_EQ(rating(tags), QString("5"));
    // 0 and 5 lie just outside the range of 1 to 4 and give empty text. QString() equals any empty
    // string, so null and empty count as the same here.
    EXPECT_EQ(tags.ID3V2GetComment(0), QString());
    EXPECT_EQ(tags.ID3V2GetComment(5), QString());

    // The tag editor adds its rating without deleting the old ones.
    ASSERT_EQ(tags.ID3V2AddComment("ENG", "MusicMatch_Preference", "3"), 1);
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1);
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetComments(), 5);
    EXPECT_EQ(rating(fresh), QString("3"));
    EXPECT_EQ(fresh.ID3V2GetComment(1), QString("Schöner Kommentar"));

    fresh.ID3V2DeleteComments();
    ASSERT_EQ(fresh.ID3V2SaveChanges(), 1) << fresh.AUDIOGetLastErrorText().toStdString();
    EXPECT_EQ(fresh.ID3V2GetComments(), 0);
    EXPECT_EQ(rating(fresh), QString());
}

// The text mixes Cyrillic, umlauts and CR LF line ends, and must come back unchanged. Replacing is
// a delete followed by an add, so the delete must also work when there are no lyrics yet.
TEST(Id3v2, LyricsAreReplacedSavedReadBackAndDeleted)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QString lyrics = "Расцветали яблони и груши,\r\nПоплыли туманы над рекой.\r\nÜber allen Gipfeln ist Ruh";

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2GetLyric(1), QString());
    tags.ID3V2DeleteLyrics();
    ASSERT_EQ(tags.ID3V2AddLyric("ENG", "Sonavi_Lyrics", "alt"), 1);
    tags.ID3V2DeleteLyrics();
    ASSERT_EQ(tags.ID3V2AddLyric("ENG", "Sonavi_Lyrics", lyrics), 1);
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1);

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetLyrics(), 1);
    EXPECT_EQ(fresh.ID3V2GetLyric(1), lyrics);
    EXPECT_EQ(fresh.ID3V2GetLyricDescription(1), QString("Sonavi_Lyrics"));
    EXPECT_EQ(fresh.ID3V2GetLyricLanguage(1), QString("ENG"));
    EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("USLT")), 1);

    fresh.ID3V2DeleteLyrics();
    ASSERT_EQ(fresh.ID3V2SaveChangesToFile(path), 1);
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetLyrics(), 0);
    EXPECT_EQ(fresh.ID3V2GetLyric(1), QString());
}

// The sides, 24 and 16, differ so that a picture with the two swapped would fail. Size and bytes
// are compared with the JPEG as made, so no part of the frame's header may slip into the array.
TEST(Id3v2, FrontCoverIsAddedFromAJpegFileSavedReadBackAndDeleted)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray jpeg = test::makeJpeg(24, 16);
    ASSERT_FALSE(jpeg.isEmpty());
    const QString jpegPath = test::writeFile("cover.jpg", jpeg);

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2DeletePictures();
    ASSERT_EQ(tags.ID3V2AddPictureFile(jpegPath, "Sonavi", 3, 0), 1);
    QFile::remove(jpegPath); // the picture was read when it was added
    tags.ID3V2Title("Mit Bild");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1);

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(fresh.ID3V2GetPictureCount(), 1);
    EXPECT_EQ(fresh.ID3V2GetPictureType(1), 3);
    EXPECT_EQ(fresh.ID3V2GetPictureMime(1), QString("image/jpeg"));
    EXPECT_EQ(fresh.ID3V2GetPictureDescription(1), QString("Sonavi"));
    EXPECT_EQ(fresh.ID3V2GetPictureSize(1), jpeg.size());
    const QByteArray arr = fresh.ID3V2GetPictureArray(1);
    EXPECT_EQ(arr, jpeg) << "exactly the picture's bytes";
    QImage image;
    EXPECT_TRUE(image.loadFromData(arr));
    EXPECT_EQ(image.size(), QSize(24, 16));

    // Replacing the pictures leaves one; deleting them leaves none.
    const QString secondPath = test::writeFile("cover2.jpg", test::makeJpeg(8, 8));
    fresh.ID3V2DeletePictures();
    ASSERT_EQ(fresh.ID3V2AddPictureFile(secondPath, "Sonavi", 3, 0), 1);
    ASSERT_EQ(fresh.ID3V2SaveChanges(), 1) << fresh.AUDIOGetLastErrorText().toStdString();
    EXPECT_EQ(fresh.ID3V2GetPictureCount(), 1);
    fresh.ID3V2DeletePictures();
    ASSERT_EQ(fresh.ID3V2SaveChanges(), 1) << fresh.AUDIOGetLastErrorText().toStdString();
    // Reads the file again, so that the missing picture and the kept title are checked against
    // what was saved.
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetPictureCount(), 0);
    EXPECT_EQ(fresh.ID3V2GetPictureArray(1), QByteArray()) << "no zero byte that looks like a picture";
    EXPECT_EQ(fresh.ID3V2Title(), QString("Mit Bild"));
}

// A refused picture returns 0, sets an error text and leaves the count at 0.
TEST(Id3v2, PictureFromAMissingFileIsRefused)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2AddPictureFile(QDir::homePath() + "/none.jpg", "Sonavi", 3, 0), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(tags.ID3V2GetPictureCount(), 0);
}

// User texts are numbered from 1, and a number past the end gives empty text. The one added later
// gets number 2, behind the one written through TagLib.
TEST(Id3v2, UserTextsAreCountedAndReadByIndex)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& t) {
        auto* user = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF16);
        user->setDescription("Stimmung");
        user->setText(test::tl("Весёлый"));
        t.addFrame(user);
    }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2GetUserTexts(), 1);
    EXPECT_EQ(tags.ID3V2GetUserText(1), QString("Весёлый"));
    EXPECT_EQ(tags.ID3V2GetUserTextDescription(1), QString("Stimmung"));
    EXPECT_EQ(tags.ID3V2GetUserText(2), QString());

    ASSERT_EQ(tags.ID3V2AddUserText("Anlass", "Hochzeit"), 1);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1);
    EXPECT_EQ(tags.ID3V2GetUserTexts(), 2);
    EXPECT_EQ(tags.ID3V2GetUserText(2), QString("Hochzeit"));
    tags.ID3V2DeleteUserTexts();
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1);
    EXPECT_EQ(tags.ID3V2GetUserTexts(), 0);
}

// The numbers shift with the list: with two pictures, deleting number 3 returns 0, and once number
// 1 is gone "zwei" moves up to number 1. The failed delete doesn't make the next save fail.
TEST(Id3v2, DeletePictureRemovesTheNumberedOne)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray first = test::makeJpeg(4, 4);
    const QByteArray second = test::makeJpeg(6, 6);
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.ID3V2AddPictureArray(first, qint32(first.size()), "eins", 3), 1);
    ASSERT_EQ(tags.ID3V2AddPictureArray(second, qint32(second.size()), "zwei", 4), 1);
    EXPECT_EQ(tags.ID3V2DeletePicture(3), 0);
    EXPECT_EQ(tags.ID3V2DeletePicture(1), 1);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1);
    ASSERT_EQ(tags.ID3V2GetPictureCount(), 1);
    EXPECT_EQ(tags.ID3V2GetPictureDescription(1), QString("zwei"));
    EXPECT_EQ(tags.ID3V2GetPictureType(1), 4);
    EXPECT_EQ(tags.ID3V2GetPictureArray(1).left(second.size()), second);
}

} // namespace
} // namespace sonavi
