// The APE family: the APE tag of an MPEG audio file.
#include "other_formats.h"
#include "tags/clsAudioGenie.h"

#include <functional>
#include <taglib/apetag.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

namespace sonavi {
namespace {

TEST(Ape, ReadWriteAndRemoveBesideTheId3Tags)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        file.ID3v1Tag(true)->setTitle("Eins");
        // Passing true creates the tag if the file has none; the plain APETag() calls below rely
        // on it being there.
        file.APETag(true)->addValue("Title", test::tl("Nacht"));
        file.APETag()->addValue("Artist", test::tl("Jürgen Möller"));
        file.APETag()->addValue("Performer", "A");
        // With false the value is added beside the first one instead of replacing it, so the item
        // holds A and B, which are read below as "A / B".
        file.APETag()->addValue("Performer", "B", false);
        ASSERT_TRUE(file.save(TagLib::MPEG::File::APE | TagLib::MPEG::File::ID3v1));
    }
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.APEExists(), 1);
    EXPECT_EQ(tags.APEGetVersion(), QString("2.0"));
    // An APE footer alone takes 32 bytes, so a larger size shows that the items are counted too.
    EXPECT_GT(tags.APEGetSize(), 32);
    EXPECT_EQ(tags.APETitle(), QString("Nacht"));
    EXPECT_EQ(tags.APEArtist(), QString("Jürgen Möller"));
    // The key is given in lower case on purpose: APE keys are matched without regard to case.
    EXPECT_EQ(tags.APEUserItem("performer"), QString("A / B"));
    EXPECT_EQ(tags.APEUserItem("Fehlt"), QString());
    // Keys come back in alphabetical order, not in the order they were added, and Performer
    // appears once despite its two values.
    EXPECT_EQ(tags.APEGetItemKeys(), QString("Artist,Performer,Title"));

    tags.APEAlbum("Träume");
    tags.APEYear("1999");
    // An empty text clears the item, while the title, which is not set here at all, has to survive
    // the save.
    tags.APEArtist("");
    tags.APEUserItem("MusicMatch_Preference", "gut");
    ASSERT_EQ(tags.APESaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    // A second object reads the file from disk, so these checks see what was saved and not the
    // edits pending in the first.
    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(other.APEAlbum(), QString("Träume"));
    EXPECT_EQ(other.APEYear(), QString("1999"));
    EXPECT_EQ(other.APEArtist(), QString());
    EXPECT_EQ(other.APETitle(), QString("Nacht"));
    EXPECT_EQ(other.APEUserItem("MUSICMATCH_PREFERENCE"), QString("gut"));
    EXPECT_EQ(other.ID3V1Title(), QString("Eins")) << "the ID3v1 tag stays";
    EXPECT_NEAR(other.AUDIOGetDuration(), 1.0, 0.05);

    // Removing takes effect on the file without a separate save, as the third object shows.
    EXPECT_EQ(other.APERemoveTag(), 1);
    EXPECT_EQ(other.APEExists(), 0);
    clsAudioGenie third;
    ASSERT_EQ(third.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(third.APEExists(), 0);
    EXPECT_EQ(third.APETitle(), QString());
    EXPECT_EQ(third.ID3V1Title(), QString("Eins"));
}

// A refused write has no return value to look at here, so the error has to surface at the next
// save: that save returns 0 and leaves the file's bytes as they were. Saving again without a new
// refusal succeeds.
TEST(Refused, AWriteTheTagCannotTakeMakesTheNextSaveFailAndIsNotForgotten)
{
    struct Case {
        const char* name;
        QString (*make)();
        std::function<void(clsAudioGenie&)> refused;
        std::function<qint16(clsAudioGenie&)> save;
    };
    // Each case breaks a rule of its tag format. For example, ID3 is a reserved APE key, and =
    // ends the field name in a Vorbis comment, so it cannot be part of one.
    const std::vector<Case> cases{
        {"APE reserved key", [] { return test::freshMp3(); }, [](clsAudioGenie& t) { t.APEUserItem("ID3", "x"); },
         [](clsAudioGenie& t) { return t.APESaveChanges(); }},
        {"Vorbis key with =", [] { return test::freshOgg(); }, [](clsAudioGenie& t) { t.OGGUserItem("A=B", "x"); },
         [](clsAudioGenie& t) { return t.OGGSaveChanges(); }},
        {"FLAC empty key", [] { return test::makeFlac("r.flac"); }, [](clsAudioGenie& t) { t.FLACUserItem("", "x"); },
         [](clsAudioGenie& t) { return t.FLACSaveChanges(); }},
        {"MP4 track that is no number",
         [] { return test::makeWithFfmpeg("r.m4a", {"-c:a", "aac"}); }, [](clsAudioGenie& t) { t.MP4Track("drei"); },
         [](clsAudioGenie& t) { return t.MP4SaveChanges(); }},
        {"WMA picture as text", [] { return test::makeWithFfmpeg("r.wma", {"-c:a", "wmav2"}); },
         [](clsAudioGenie& t) { t.WMAUserItem("WM/Picture", "x"); }, [](clsAudioGenie& t) { return t.WMASaveChanges(); }},
    };
    for (const Case& c : cases) {
        const QString path = c.make();
        ASSERT_FALSE(path.isEmpty()) << c.name;
        const QByteArray before = test::fileBytes(path);
        clsAudioGenie tags;
        // The cases cover several formats, so any code but 0, the answer for an unreadable file,
        // will do.
        ASSERT_NE(tags.AUDIOAnalyzeFile(path), 0) << c.name;
        c.refused(tags);
        EXPECT_EQ(c.save(tags), 0) << c.name;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << c.name;
        EXPECT_EQ(test::fileBytes(path), before) << c.name;
        EXPECT_EQ(c.save(tags), 1) << c.name << ": the refusal is used up by the save it failed";
    }
}

TEST(Ape, AnOggFileTakesNone)
{
    const QString ogg = test::freshOgg();
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(ogg), 6);
    EXPECT_EQ(tags.APEExists(), 0);
    // The setter is silent on a file without APE support: the value is dropped, so even the
    // pending read stays empty.
    tags.APETitle("x");
    EXPECT_EQ(tags.APETitle(), QString());
    EXPECT_EQ(tags.APESaveChanges(), 0);
    EXPECT_EQ(tags.APERemoveTagFromFile(ogg), 0);
}

} // namespace
} // namespace sonavi
