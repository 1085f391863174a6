// The OGG family: the items of the Vorbis comment, read, written and saved.
#include "tag_files.h"
#include "tags/clsAudioGenie.h"

#include <taglib/xiphcomment.h>

namespace sonavi {
namespace {

TEST(OggItems, ReadTheVorbisCommentWhateverTheLetterCaseOfItsKeys)
{
    const QString path = test::freshOgg();
    ASSERT_FALSE(path.isEmpty());
    // Written with TagLib directly, so a fault in the binding's own writing can't hide one in its
    // reading. TagLib takes a bare literal as Latin-1, so text with umlauts can't be passed as
    // one.
    ASSERT_TRUE(test::editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
        c.addField("TITLE", test::tl("Nacht"));
        c.addField("artist", test::tl("Jürgen Möller"));
        c.addField("Album", test::tl("Träume"));
        c.addField("DATE", "1999");
        c.addField("GENRE", "Ambient");
        c.addField("TRACKNUMBER", "3/12");
        c.addField("COMMENT", test::tl("ruhig"));
        c.addField("MusicMatch_Preference", "gut");
        c.addField("PERFORMER", "Eins");
        // The false keeps the value already there: addField replaces by default, and PERFORMER
        // would hold "Zwei" alone.
        c.addField("PERFORMER", "Zwei", false);
    }));

    clsAudioGenie tags;
    // 6 is the result for an Ogg Vorbis file, where an MP3 gives 1.
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 6);
    EXPECT_EQ(tags.OGGTitle(), QString("Nacht"));
    EXPECT_EQ(tags.OGGArtist(), QString("Jürgen Möller"));
    EXPECT_EQ(tags.OGGAlbum(), QString("Träume"));
    EXPECT_EQ(tags.OGGDate(), QString("1999"));
    EXPECT_EQ(tags.OGGGenre(), QString("Ambient"));
    EXPECT_EQ(tags.OGGTrack(), QString("3/12"));
    EXPECT_EQ(tags.OGGComment(), QString("ruhig"));
    EXPECT_EQ(tags.OGGUserItem("MusicMatch_Preference"), QString("gut"));
    EXPECT_EQ(tags.OGGUserItem("musicmatch_preference"), QString("gut"));
    // Values that share a key come back as one text, in the order they were added.
    EXPECT_EQ(tags.OGGUserItem("PERFORMER"), QString("Eins / Zwei"));
    // An absent key and an empty one both read as empty text; QString's == doesn't tell null from
    // empty, so either passes.
    EXPECT_EQ(tags.OGGUserItem("FEHLT"), QString());
    EXPECT_EQ(tags.OGGUserItem(""), QString());
    // The ID3 members see nothing of it.
    EXPECT_EQ(tags.ID3V1Title(), QString());
    EXPECT_EQ(tags.ID3V2Title(), QString());
}

TEST(OggItems, WriteAndRemoveItemsAndSaveThem)
{
    const QString path = test::freshOgg();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
        c.addField("TITLE", "Alt");
        c.addField("GENRE", "Pop");
    }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 6);
    tags.OGGTitle("Прощание славянки");
    // Empty text clears the item: "Pop" was in the file and must be gone after saving.
    tags.OGGGenre("");
    tags.OGGUserItem("MusicMatch_Preference", "sehr gut");
    EXPECT_EQ(tags.OGGTitle(), QString("Прощание славянки")) << "reads see the pending edit";
    ASSERT_EQ(tags.OGGSaveChanges(), 1);

    // A second object has only the file to read from, so what it finds was saved and isn't the
    // first one's pending edit.
    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 6);
    EXPECT_EQ(other.OGGTitle(), QString("Прощание славянки"));
    EXPECT_EQ(other.OGGGenre(), QString());
    EXPECT_EQ(other.OGGUserItem("MUSICMATCH_PREFERENCE"), QString("sehr gut"));
    // Saving rewrites the comment in front of the sound, which must still last its one second.
    EXPECT_NEAR(other.AUDIOGetDuration(), 1.0, 0.05);
}

TEST(OggItems, AnMp3FileHasNoneAndTakesNone)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    // Both ID3 tags as they stand, to show at the end that the refused save left them alone.
    const QByteArray before = test::id3v2TagBytes(path) + test::id3v1TagBytes(path);
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.OGGTitle(), QString());
    // Dropped without an error: the next read stays empty, and saving reports 0.
    tags.OGGTitle("x");
    EXPECT_EQ(tags.OGGTitle(), QString());
    EXPECT_EQ(tags.OGGSaveChanges(), 0);
    EXPECT_EQ(test::id3v2TagBytes(path) + test::id3v1TagBytes(path), before);
}

} // namespace
} // namespace sonavi
