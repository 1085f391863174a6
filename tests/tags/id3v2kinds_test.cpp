// The ID3v2 frame kinds beyond comments, lyrics, pictures and user texts, and the tag-level members.
#include "platform/tags/frameid.h"
#include "tag_files.h"
#include "tags/clsAudioGenie.h"

#include <taglib/id3v2tag.h>
#include <taglib/unknownframe.h>

namespace sonavi {
namespace {

using platform::tags::frameId;

// Checks the less common ID3v2 frames by adding them, reading them back and feeding in bad values.
// addOneOfEach and expectOneOfEach are a pair: the values written by the first are repeated in the
// second, so a change to one needs the same change in the other. The reader runs on the edited
// object and again on a new one after saving, which covers both the pending edits and the file.
// Further tests cover refused arguments, pictures, and the ownership, seek, position and buffer
// frames. An object must analyze a file before frames are added.
void addOneOfEach(clsAudioGenie& t)
{
    // Each lyric line starts with its time. Time format 2 means milliseconds, so the second line
    // begins at 2.5 seconds.
    ASSERT_EQ(t.ID3V2AddSyncLyric("deu", "Zeilen", "1000 Erste Zeile\n2500 Zweite Zeile ü", 1, 2), 1);
    ASSERT_EQ(t.ID3V2AddUserURL("Heimat", "https://example.org/a"), 1);
    ASSERT_EQ(t.ID3V2AddUserFrame("deu", "Nutzung nur privat – Grüße"), 1);
    ASSERT_EQ(t.ID3V2AddPopularimeter("dj@example.org", 196, 42), 1);
    // The length is given because the data starts with a zero byte, which would end a plain C
    // string at once. Three control bytes and six letters make 9.
    ASSERT_EQ(t.ID3V2AddGeneralObject(QByteArray("\x00\x01\x02objekt", 9), 9, "application/octet-stream", "daten.bin", "Objekt"), 1);
    // Length 6 is less than the 8 bytes in the array, so only "privat" is to be stored.
    ASSERT_EQ(t.ID3V2AddPrivateFrame(QByteArray("privat!!"), 6, "https://example.org/priv"), 1);
    ASSERT_EQ(t.ID3V2AddUniqueFileIdentifier(QByteArray("ID-0815"), 7, "https://example.org/ufid"), 1);
}

// Expects exactly the frames of addOneOfEach and no others of the counted kinds. Frame indexes
// count from 1.
void expectOneOfEach(clsAudioGenie& t)
{
    EXPECT_EQ(t.ID3V2GetSyncLyrics(), 1);
    EXPECT_EQ(t.ID3V2GetSyncLyric(1), QString("1000 Erste Zeile\n2500 Zweite Zeile ü"));
    EXPECT_EQ(t.ID3V2GetSyncLyricLanguage(1), QString("deu"));
    EXPECT_EQ(t.ID3V2GetSyncLyricDescription(1), QString("Zeilen"));
    EXPECT_EQ(t.ID3V2GetSyncLyricContentType(1), 1);
    EXPECT_EQ(t.ID3V2GetSyncLyricTimeFormat(1), 2);
    EXPECT_EQ(t.ID3V2GetUserURLs(), 1);
    EXPECT_EQ(t.ID3V2GetUserURL(1), QString("https://example.org/a"));
    EXPECT_EQ(t.ID3V2GetUserURLDescription(1), QString("Heimat"));
    EXPECT_EQ(t.ID3V2GetUserFrames(), 1);
    EXPECT_EQ(t.ID3V2GetUserFrame(1), QString("Nutzung nur privat – Grüße"));
    EXPECT_EQ(t.ID3V2GetUserFrameLanguage(1), QString("deu"));
    EXPECT_EQ(t.ID3V2GetPopularimeterEmail(1), QString("dj@example.org"));
    EXPECT_EQ(t.ID3V2GetPopularimeterRating(1), 196);
    EXPECT_EQ(t.ID3V2GetPopularimeterCounter(1), 42);
    EXPECT_EQ(t.ID3V2GetGeneralObjectMime(1), QString("application/octet-stream"));
    EXPECT_EQ(t.ID3V2GetGeneralObjectFilename(1), QString("daten.bin"));
    EXPECT_EQ(t.ID3V2GetGeneralObjectDescription(1), QString("Objekt"));
    // One buffer, larger than any of the data, serves all three reads. Only the first bytes up to
    // the returned count are compared, since the rest holds old content.
    QByteArray arr(32, 'x');
    EXPECT_EQ(t.ID3V2GetGeneralObjectData(arr, 32, 1), 9);
    EXPECT_EQ(arr.left(9), QByteArray("\x00\x01\x02objekt", 9));
    EXPECT_EQ(t.ID3V2GetPrivateFrameURL(1), QString("https://example.org/priv"));
    // The frame holds 6 bytes but 4 are asked for, so the copy stops after "priv" and returns 4.
    EXPECT_EQ(t.ID3V2GetPrivateFrameData(arr, 4, 1), 4) << "at most maxLen bytes";
    EXPECT_EQ(arr.left(4), QByteArray("priv"));
    EXPECT_EQ(t.ID3V2GetUniqueFileIdentifierOwner(1), QString("https://example.org/ufid"));
    EXPECT_EQ(t.ID3V2GetUniqueFileIdentifierData(arr, 32, 1), 7);
    EXPECT_EQ(arr.left(7), QByteArray("ID-0815"));
}

TEST(Id3v2Kinds, EachKindRoundTripsThroughAFreshObject)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2Exists(), 0);
    addOneOfEach(tags);
    // Reads the same object before saving: added frames must be visible at once.
    expectOneOfEach(tags);
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    expectOneOfEach(fresh);
    EXPECT_EQ(fresh.ID3V2Exists(), 1);
    EXPECT_EQ(fresh.ID3V2GetSize(), test::id3v2TagBytes(path).size());
    // Seven kinds with one frame each give seven comma-separated ids.
    EXPECT_EQ(fresh.ID3V2GetAllFrameIDs().split(',').size(), 7);
    // Encoding 1 is UTF-16, needed here because the text contains a dash that Latin-1 lacks.
    EXPECT_EQ(fresh.ID3V2GetEncoding(frameId("USER")), 1);

    fresh.ID3V2DeleteSyncLyrics();
    fresh.ID3V2DeleteUserURLs();
    fresh.ID3V2DeleteUserFrames();
    fresh.ID3V2DeletePopularimeters();
    // Four of the seven kinds are gone, and the list reflects this without a save.
    EXPECT_EQ(fresh.ID3V2GetAllFrameIDs(), QString("GEOB,PRIV,UFID"));
    // Removing the tag changes the file itself: no save follows, yet no tag bytes are left in it.
    ASSERT_EQ(fresh.ID3V2RemoveTag(), 1);
    EXPECT_EQ(fresh.ID3V2Exists(), 0);
    EXPECT_EQ(test::id3v2TagBytes(path), QByteArray());
}

TEST(Id3v2Kinds, BadIndexesLengthsAndValuesAreRefusedWithAnErrorText)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    addOneOfEach(tags);
    // The call under test runs before the body, as its result is an argument, so the error text
    // read here is the one it left. Clearing the text afterwards keeps a later check from passing
    // on an old message.
    const auto refused = [&tags](auto result, auto none, const char* what) {
        EXPECT_EQ(result, none) << what;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << what;
        tags.AUDIOAnalyzeFile(tags.AUDIOGetLastFile()); // clears the error, keeps the edits
    };
    // Four bytes, so that a length of 5 in the calls below is just one too many.
    QByteArray small(4, '\0');
    refused(tags.ID3V2GetUserURL(0), QString(), "index 0");
    refused(tags.ID3V2GetSyncLyric(-1), QString(), "index -1");
    refused(tags.ID3V2GetPopularimeterRating(2), qint16(0), "index past the frames");
    refused(tags.ID3V2GetGeneralObjectData(small, 5, 1), 0, "maxLen beyond the array");
    refused(tags.ID3V2GetPrivateFrameData(small, -1, 1), 0, "negative maxLen");
    refused(tags.ID3V2AddPrivateFrame(small, 5, "x"), qint16(0), "Length beyond the array");
    // One byte over the limit of 64; the array really holds 65, so the limit alone is the reason
    // for refusal.
    refused(tags.ID3V2AddUniqueFileIdentifier(QByteArray(65, 'a'), 65, "x"), qint16(0), "identifier over 64 bytes");
    refused(tags.ID3V2AddPopularimeter("x", 256, 0), qint16(0), "rating over 255");
    refused(tags.ID3V2AddPopularimeter("x", 1, -1), qint16(0), "negative counter");
    refused(tags.ID3V2AddSyncLyric("deu", "", "keine Zeit", 1, 2), qint16(0), "line without a time");
    // A missing picture is tested only for its empty result, not for an error text.
    EXPECT_EQ(tags.ID3V2GetPictureArray(1), QByteArray()) << "no picture gives no bytes";
    EXPECT_EQ(tags.ID3V2GetPictureTypeText(1), QString());
}

TEST(Id3v2Kinds, PictureFileAndTypeText)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray jpeg = test::makeJpeg();
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.ID3V2AddPictureArray(jpeg, qint32(jpeg.size()), "Cover", 4), 1);
    // Picture type 4 is the back cover, and the text for it is German. The picture has not been
    // saved, so this and the export work on the pending edit.
    EXPECT_EQ(tags.ID3V2GetPictureTypeText(1), QString("Cover (hinten)"));
    const QString out = QDir::homePath() + "/bild.jpg";
    ASSERT_EQ(tags.ID3V2GetPictureFile(out, 1), 1);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export must match the added picture byte for byte, so it may not be encoded again.
    EXPECT_EQ(f.readAll(), jpeg);
    // Only one picture exists, so index 2 is past the end and gives 0.
    EXPECT_EQ(tags.ID3V2GetPictureFile(out, 2), 0);
}

} // namespace
} // namespace sonavi

namespace sonavi {
namespace {

// Saves one valid frame of each kind, then makes refused calls and checks that the saved values
// survive. Finally it plants a frame that is too short in the file and reads it with an object
// that has already read the good one.
TEST(Id3v2SingleFrames, OwnershipSeekPositionAndBufferRoundTripAndShortBodiesAreRefused)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.ID3V2AddOwnership("EUR9.99", "20261214", "Plattenladen Müller"), 1);
    ASSERT_EQ(tags.ID3V2AddSeekOffset(70000), 1);
    ASSERT_EQ(tags.ID3V2AddPositionSynchronisation(2, 123456), 1);
    ASSERT_EQ(tags.ID3V2AddRecommendedBufferSize(65536, 1, 4096), 1);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    // Each refusal makes the next save fail; the edits are used up by it.
    const std::function<qint16()> refusals[] = {
        [&] { return tags.ID3V2AddOwnership("EUR1", "14.12.2026", "x"); }, // a date that is not YYYYMMDD
        [&] { return tags.ID3V2AddPositionSynchronisation(256, 0); },
        [&] { return tags.ID3V2AddRecommendedBufferSize(0x1000000, 0, 0); },
        [&] { return tags.ID3V2AddSeekOffset(-1); },
    };
    // Each refusal needs its own save directly after it, because the failed save also ends its
    // effect on the next round. The values lie just outside their range: 256 does not fit in one
    // byte, and 0x1000000 is one more than 24 bits can hold.
    for (const auto& refused : refusals) {
        EXPECT_EQ(refused(), 0);
        EXPECT_EQ(tags.ID3V2SaveChanges(), 0);
    }

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    // These are the values from the first save, so the four failed saves have not altered the
    // file.
    EXPECT_EQ(fresh.ID3V2GetOwnershipPrice(), QString("EUR9.99"));
    EXPECT_EQ(fresh.ID3V2GetOwnershipDate(), QString("20261214"));
    EXPECT_EQ(fresh.ID3V2GetOwnershipSeller(), QString("Plattenladen Müller"));
    EXPECT_EQ(fresh.ID3V2GetSeekOffset(), 70000);
    EXPECT_EQ(fresh.ID3V2GetPositionSynchronisationTimestampFormat(), 2);
    EXPECT_EQ(fresh.ID3V2GetPositionSynchronisationValue(), 123456);
    EXPECT_EQ(fresh.ID3V2GetRecommendedBufferSizeValue(), 65536);
    EXPECT_EQ(fresh.ID3V2GetRecommendedBufferSizeFlag(), 1);
    EXPECT_EQ(fresh.ID3V2GetRecommendedBufferSizeOffset(), 4096);

    // A frame that claims fewer bytes than its fields take.
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& tag) {
        // The valid frame has to go first, or the reader could find it instead of the short one.
        tag.removeFrames("POSS");
        // The bytes are the 4-letter id, a 4-byte size of 2, two flag bytes and a 2-byte body, 12
        // in all. The body has format 2 and a single byte of position. The length is explicit
        // because of the zero bytes.
        tag.addFrame(new TagLib::ID3v2::UnknownFrame(TagLib::ByteVector("POSS\0\0\0\2\0\0\2\1", 12)));
    }, 4));
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    // The same object returned 123456 before, so 0 shows that it read the file again and did not
    // take a value from the short body.
    EXPECT_EQ(fresh.ID3V2GetPositionSynchronisationValue(), 0);
    EXPECT_FALSE(fresh.AUDIOGetLastErrorText().isEmpty());
}

} // namespace
} // namespace sonavi
