// The OGG family beyond the common items: more items, the vendor text, the key list and removing the tag.
#include "other_formats.h"
#include "tags/clsAudioGenie.h"

#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace sonavi {
namespace {

// One object writes and a second one reads, so the later checks see what reached the file and not
// values still held in memory. The last check opens the file with TagLib alone, so an error that
// reading and writing share would not go unnoticed.
TEST(OggMore, ItemsAndVendorRoundTripThroughAFreshObject)
{
    const QString path = test::freshOgg();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
        c.addField("ISRC", "DEA123456789");
        c.addField("LICENSE", "frei");
    }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 6);
    EXPECT_EQ(tags.OGGISRC(), QString("DEA123456789"));
    EXPECT_TRUE(tags.OGGVendor().contains("Xiph")) << tags.OGGVendor().toStdString();
    EXPECT_GT(tags.OGGGetBitRateNominal(), 0);
    // The exact text also shows that the encoder put no items of its own into the fixture.
    EXPECT_EQ(tags.OGGGetItemKeys(), QString("ISRC,LICENSE"));

    tags.OGGContact("post@example.org");
    tags.OGGCopyright("© 2024");
    tags.OGGDescription("Übergang");
    // LICENSE held "frei" before, so an empty value has to replace an existing item. ISRC isn't
    // touched here and must come through the save unchanged.
    tags.OGGLicense("");
    tags.OGGLocation("Köln");
    tags.OGGOrganization("Verlag");
    tags.OGGPerformer("Чайковский");
    tags.OGGVersion("Live");
    tags.OGGVendor("Sonavi-Test 1.0 äöü");
    EXPECT_EQ(tags.OGGVendor(), QString("Sonavi-Test 1.0 äöü")) << "reads see the pending vendor";
    ASSERT_EQ(tags.OGGSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 6);
    EXPECT_EQ(other.OGGContact(), QString("post@example.org"));
    EXPECT_EQ(other.OGGCopyright(), QString("© 2024"));
    EXPECT_EQ(other.OGGDescription(), QString("Übergang"));
    EXPECT_EQ(other.OGGLicense(), QString());
    EXPECT_EQ(other.OGGLocation(), QString("Köln"));
    EXPECT_EQ(other.OGGOrganization(), QString("Verlag"));
    EXPECT_EQ(other.OGGPerformer(), QString("Чайковский"));
    EXPECT_EQ(other.OGGVersion(), QString("Live"));
    EXPECT_EQ(other.OGGISRC(), QString("DEA123456789"));
    EXPECT_EQ(other.OGGVendor(), QString("Sonavi-Test 1.0 äöü"));
    // Rewriting the comment moves the audio pages behind it; a duration of still one second shows
    // that they remain readable.
    EXPECT_NEAR(other.AUDIOGetDuration(), 1.0, 0.05);

    // TagLib, reading on its own, agrees.
    TagLib::Vorbis::File check(QFile::encodeName(path).constData());
    ASSERT_TRUE(check.isValid());
    EXPECT_EQ(check.tag()->vendorID(), test::tl("Sonavi-Test 1.0 äöü"));
}

TEST(OggMore, RemoveTagEmptiesTheCommentOfTheCurrentOrANamedFile)
{
    const QString current = test::freshOgg("current.ogg");
    const QString named = test::freshOgg("named.ogg");
    for (const QString& path : {current, named})
        ASSERT_TRUE(test::editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
            c.addField("TITLE", "Weg");
            c.addField("ARTIST", "Auch weg");
        }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(current), 6);
    // Removal by path works on the file it names and must leave the items loaded from the current
    // file alone. The call without a path clears the current file and what the object holds of it.
    EXPECT_EQ(tags.OGGRemoveTagFromFile(named), 1);
    EXPECT_EQ(tags.OGGTitle(), QString("Weg")) << "the current file is another";
    EXPECT_EQ(tags.OGGRemoveTag(), 1);
    EXPECT_EQ(tags.OGGTitle(), QString());

    for (const QString& path : {current, named}) {
        clsAudioGenie other;
        ASSERT_EQ(other.AUDIOAnalyzeFile(path), 6);
        EXPECT_EQ(other.OGGGetItemKeys(), QString()) << path.toStdString();
        EXPECT_NEAR(other.AUDIOGetDuration(), 1.0, 0.05);
    }

    // An MP3 file holds no Vorbis comment to remove.
    const QString mp3 = test::freshMp3();
    EXPECT_EQ(tags.OGGRemoveTagFromFile(mp3), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
}

TEST(OggMore, ATruncatedFileIsRefusedOrReadWithinItsBounds)
{
    const QString path = test::freshOgg();
    ASSERT_FALSE(path.isEmpty());
    const qsizetype size = test::fileBytes(path).size();
    // 4 bytes hold no more than the page mark, 30 end inside the first header packet and 100
    // inside the second page. The last two cuts hit the audio: the middle of the file and its
    // final byte.
    for (const qsizetype cut : {qsizetype(4), qsizetype(30), qsizetype(100), size / 2, size - 1}) {
        const QString cutPath = test::truncatedCopy(path, cut, "cut.ogg");
        clsAudioGenie tags;
        const qint16 format = tags.AUDIOAnalyzeFile(cutPath);
        // Up to 100 bytes the three Vorbis headers are incomplete, so the file must be refused.
        // Longer cuts may go either way.
        if (cut <= 100)
            EXPECT_EQ(format, 0) << cut;
        // The results are left open: these calls only have to return, whether the analysis took
        // the file or not.
        tags.OGGVendor();
        tags.OGGGetItemKeys();
        tags.OGGTitle("x");
        tags.OGGSaveChanges();
    }
}

} // namespace
} // namespace sonavi
