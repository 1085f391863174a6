// The rarer ID3v2 frames, the refused write that fails the next save, the version and encoding of a save,
// and chapters from a cue sheet.
#include "platform/tags/frameid.h"
#include "support/audio_fixtures.h"
#include "tag_files.h"
#include "tags/clsAudioGenie.h"

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unknownframe.h>

namespace sonavi {
namespace {

using platform::tags::frameId;

// The first event is type 3 at 0x3E8 = 1000, the second type 4 at 0xBB8 = 3000, high byte first.
// The length is given because the constructor would otherwise stop at the first zero byte.
const QByteArray kEvents("\x03\x00\x00\x03\xE8\x04\x00\x00\x0B\xB8", 10); // two events: type, 32-bit time
// The leading 1 is the master channel. FE 00 is -512, which in steps of 1/512 dB makes -1 dB; 08
// is the number of peak bits and 7F the peak.
const QByteArray kChannel("\x01\xFE\x00\x08\x7F", 5);                     // master volume -1 dB, 8-bit peak

// Adds fourteen kinds of frame with the values that expectOneOfEach looks for, so the two must
// change together. ASSERT needs a void function, and a failure leaves just this helper: the
// calling test goes on.
void addOneOfEach(clsAudioGenie& t, const QByteArray& logo)
{
    ASSERT_EQ(t.ID3V2AddAudioEncryption(QByteArray("geheim"), 6, "https://example.org/aenc", 10, 20), 1);
    // 2 index points of 16 bits make the 4 bytes of data. 50000 is more than a signed 16-bit
    // number holds, so a length cut to that size would show.
    ASSERT_EQ(t.ID3V2AddAudioSeekPoint(QByteArray("\x01\x02\x03\x04", 4), 4, 1000, 50000, 2, 16), 1);
    ASSERT_EQ(t.ID3V2AddCommercialFrame(logo, qint32(logo.size()), "EUR1.99", "20271231", "https://example.org/kauf", 2,
                                        "Händler Ö", "Sonderangebot"), 1);
    // 0x81 is above 127, so a symbol read back as a signed byte would turn negative. The 0x90 of
    // the group and signature frames checks the same.
    ASSERT_EQ(t.ID3V2AddEncryption(QByteArray("schl"), 4, "https://example.org/encr", 0x81), 1);
    ASSERT_EQ(t.ID3V2AddEqualisation(QByteArray("\x00\x10\x01\x00", 4), 4, 1, "Raum"), 1);
    ASSERT_EQ(t.ID3V2AddGroupIdentification(QByteArray("grp"), 3, "https://example.org/grid", 0x90), 1);
    ASSERT_EQ(t.ID3V2AddLinkedInformation(frameId("APIC"), "https://example.org/bild", "Cover"), 1);
    // 2 references with 4 bits for the byte deviation and 4 for the time deviation make 16 bits,
    // the 2 bytes of data.
    ASSERT_EQ(t.ID3V2AddMpegLocationLookupTable(QByteArray("\xAA\xBB", 2), 2, 2, 836, 52, 4, 4), 1);
    ASSERT_EQ(t.ID3V2AddMusicCdIdentifier(QByteArray("TOC-BYTES"), 9), 1);
    ASSERT_EQ(t.ID3V2AddRelativeVolumeAdjustment(kChannel, 5, "Album"), 1);
    // Ten different values, so that two swapped fields can't go unnoticed; 1000 and 900 also need
    // more than one byte.
    ASSERT_EQ(t.ID3V2AddReverb(1000, 900, 1, 2, 3, 4, 5, 6, 7, 8), 1);
    ASSERT_EQ(t.ID3V2AddSignatureFrame(QByteArray("sig"), 3, 0x90), 1);
    ASSERT_EQ(t.ID3V2AddSynchronizedTempo(QByteArray("\x78\x00\x00\x00\x00", 5), 5, 2), 1);
    ASSERT_EQ(t.ID3V2AddEventTimingCodes(kEvents, 10, 2), 1);
}

// Calls a reader that copies into the caller's array and returns the number of bytes, then cuts
// the array to that number. The filling of x shows up bytes that were counted but not written. 64
// bytes are enough for the short data here; the commercial frame's picture gets an array of its
// own size.
QByteArray bytesOf(const std::function<qint32(QByteArray&, qint32)>& read)
{
    QByteArray arr(64, 'x');
    const qint32 n = read(arr, 64);
    return arr.left(n);
}

// Runs on the writing object before the save and on a fresh one after it. Some frames are asked
// for by number, from 1; others, such as the seek points and the reverb, take none. EXPECT lets
// the remaining checks run after a mismatch.
void expectOneOfEach(clsAudioGenie& t, const QByteArray& logo)
{
    EXPECT_EQ(t.ID3V2GetAudioEncryptionURL(1), QString("https://example.org/aenc"));
    EXPECT_EQ(t.ID3V2GetAudioEncryptionPreviewStart(1), 10);
    EXPECT_EQ(t.ID3V2GetAudioEncryptionPreviewLength(1), 20);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetAudioEncryptionData(a, n, 1); }), QByteArray("geheim"));
    EXPECT_EQ(t.ID3V2GetAudioSeekPointStart(), 1000);
    EXPECT_EQ(t.ID3V2GetAudioSeekPointLength(), 50000);
    EXPECT_EQ(t.ID3V2GetAudioSeekPointNumber(), 2);
    EXPECT_EQ(t.ID3V2GetAudioSeekPointBitsPerIndexpoint(), 16);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetAudioSeekPointData(a, n); }), QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(t.ID3V2GetCommercialFramePrice(1), QString("EUR1.99"));
    EXPECT_EQ(t.ID3V2GetCommercialFrameValidUntil(1), QString("20271231"));
    EXPECT_EQ(t.ID3V2GetCommercialFrameContactURL(1), QString("https://example.org/kauf"));
    EXPECT_EQ(t.ID3V2GetCommercialFrameReceivedAs(1), 2);
    EXPECT_EQ(t.ID3V2GetCommercialFrameSellerName(1), QString("Händler Ö"));
    EXPECT_EQ(t.ID3V2GetCommercialFrameDescription(1), QString("Sonderangebot"));
    // The add call was given no MIME type, so this one must have been found from the logo's bytes.
    EXPECT_EQ(t.ID3V2GetCommercialFramePictureMime(1), QString("image/jpeg"));
    QByteArray picture(logo.size(), '\0');
    EXPECT_EQ(t.ID3V2GetCommercialFramePicture(picture, qint32(picture.size()), 1), logo.size());
    EXPECT_EQ(picture, logo);
    EXPECT_EQ(t.ID3V2GetEncryptionURL(1), QString("https://example.org/encr"));
    EXPECT_EQ(t.ID3V2GetEncryptionSymbol(1), 0x81);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetEncryptionData(a, n, 1); }), QByteArray("schl"));
    EXPECT_EQ(t.ID3V2GetEqualisationInterpolation(1), 1);
    EXPECT_EQ(t.ID3V2GetEqualisationIdentification(1), QString("Raum"));
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetEqualisationData(a, n, 1); }), QByteArray("\x00\x10\x01\x00", 4));
    EXPECT_EQ(t.ID3V2GetGroupIdentificationURL(1), QString("https://example.org/grid"));
    EXPECT_EQ(t.ID3V2GetGroupIdentificationSymbol(1), 0x90);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetGroupIdentificationData(a, n, 1); }), QByteArray("grp"));
    EXPECT_EQ(t.ID3V2GetLinkedInformationFrameIdentifier(1), frameId("APIC"));
    EXPECT_EQ(t.ID3V2GetLinkedInformationURL(1), QString("https://example.org/bild"));
    EXPECT_EQ(t.ID3V2GetLinkedInformationAdditionalData(1), QString("Cover"));
    EXPECT_EQ(t.ID3V2GetMpegLocationLookupTableFrames(), 2);
    EXPECT_EQ(t.ID3V2GetMpegLocationLookupTableBytes(), 836);
    EXPECT_EQ(t.ID3V2GetMpegLocationLookupTableMilliseconds(), 52);
    EXPECT_EQ(t.ID3V2GetMpegLocationLookupTableBytesDeviation(), 4);
    EXPECT_EQ(t.ID3V2GetMpegLocationLookupTableMillisecondsDeviation(), 4);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetMpegLocationLookupTableData(a, n); }), QByteArray("\xAA\xBB", 2));
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetMusicCdIdentifierData(a, n); }), QByteArray("TOC-BYTES"));
    EXPECT_EQ(t.ID3V2GetRelativeVolumeAdjustmentIdentifier(1), QString("Album"));
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetRelativeVolumeAdjustmentData(a, n, 1); }), kChannel);
    // Follows the argument order of ID3V2AddReverb, in which right to right comes before right to
    // left.
    const qint16 reverb[] = {t.ID3V2GetReverbLeft(), t.ID3V2GetReverbRight(), t.ID3V2GetReverbBouncesLeft(), t.ID3V2GetReverbBouncesRight(),
                             t.ID3V2GetReverbFeedbackLeftToLeft(), t.ID3V2GetReverbFeedbackLeftToRight(),
                             t.ID3V2GetReverbFeedbackRightToRight(), t.ID3V2GetReverbFeedbackRightToLeft(),
                             t.ID3V2GetReverbPremixLeftToRight(), t.ID3V2GetReverbPremixRightToLeft()};
    // The extra brackets around the second vector keep the preprocessor from splitting the macro's
    // arguments at the commas in the braces.
    EXPECT_EQ(std::vector<qint16>(std::begin(reverb), std::end(reverb)), (std::vector<qint16>{1000, 900, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(t.ID3V2GetSignatureFrameGroupSymbol(1), 0x90);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetSignatureFrameData(a, n, 1); }), QByteArray("sig"));
    EXPECT_EQ(t.ID3V2GetSynchronizedTempoFormat(), 2);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetSynchronizedTempoData(a, n); }), QByteArray("\x78\x00\x00\x00\x00", 5));
    EXPECT_EQ(t.ID3V2GetEventTimingCodesTimestampFormat(), 2);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetEventTimingCodesData(a, n); }), kEvents);
}

// Checks the frames twice, first while they are only in memory, then from the file through a
// second object. A new tag with plain text frames is saved as 2.3, so here the save has to move to
// 2.4 by itself, without being asked for a version.
TEST(Id3v2BinaryFrames, EachKindRoundTripsThroughAFreshObject)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray logo = test::makeJpeg();
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    addOneOfEach(tags, logo);
    expectOneOfEach(tags, logo);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetVersion(), QString("2.4")) << "ASPI, EQU2, RVA2 and SIGN exist in 2.4 only";
    expectOneOfEach(fresh, logo);
    EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("AENC")), 1);
    // The tag has one AENC frame, so number 2 gives empty text; the error text tells this from a
    // field that is really empty.
    EXPECT_EQ(fresh.ID3V2GetAudioEncryptionURL(2), QString());
    EXPECT_FALSE(fresh.AUDIOGetLastErrorText().isEmpty()) << "a frame number past the frames";
}

// A refused add returns 0 and also makes the next save fail, so a caller who overlooks the 0 still
// learns that a frame is lacking. The file's bytes must be unchanged after nine such rounds.
TEST(Id3v2BinaryFrames, AFieldThatDoesNotFitIsRefusedAndFailsTheNextSave)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    before.close();

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    const QByteArray hundred(100, 'c');
    // 256 and 300 don't fit a byte, 101 is one more than the array's 100 bytes, 7 isn't a multiple
    // of the 5 bytes of an event, and 0x61626364 spells abcd in lower case. The lambdas hold tags
    // by reference, so the refusals all act on the one object.
    const std::pair<const char*, std::function<qint16()>> refusals[] = {
        {"bounces 256", [&] { return tags.ID3V2AddReverb(1, 1, 256, 0, 0, 0, 0, 0, 0, 0); }},
        {"group symbol 300", [&] { return tags.ID3V2AddGroupIdentification(hundred, 3, "u", 300); }},
        {"encryption symbol 300", [&] { return tags.ID3V2AddEncryption(hundred, 3, "u", 300); }},
        {"Length beyond the array", [&] { return tags.ID3V2AddMusicCdIdentifier(hundred, 101); }},
        {"events not of five bytes", [&] { return tags.ID3V2AddEventTimingCodes(hundred, 7, 2); }},
        {"logo that is no picture", [&] { return tags.ID3V2AddCommercialFrame(hundred, 100, "1", "20270101", "u", 0, "s", "d"); }},
        {"date that is not YYYYMMDD", [&] { return tags.ID3V2AddCommercialFrame(hundred, 0, "1", "2027", "u", 0, "s", "d"); }},
        {"linked id of lower case", [&] { return tags.ID3V2AddLinkedInformation(0x61626364, "u", ""); }},
        {"popularimeter rating 256", [&] { return tags.ID3V2AddPopularimeter("x", 256, 0); }},
    };
    for (const auto& [what, refused] : refusals) {
        // A valid frame comes first in each round. It must be accepted even after the failed save
        // of the round before, and it gives the save something to write, so that the failure
        // points to the refusal.
        ASSERT_EQ(tags.ID3V2AddMusicCdIdentifier(QByteArray("ok"), 2), 1);
        EXPECT_EQ(refused(), 0) << what;
        EXPECT_EQ(tags.ID3V2SaveChanges(), 0) << what;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << what;
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), original) << "no refused save wrote anything";

    // 255 is the greatest bounce count, one below the refused 256. That this add and its save
    // succeed shows that a refusal doesn't block the object for good.
    EXPECT_EQ(tags.ID3V2AddReverb(1000, 0, 255, 0, 0, 0, 0, 0, 0, 0), 1) << "the 16-bit reverb values go beyond 255";
    EXPECT_EQ(tags.ID3V2SaveChanges(), 1);
}

// Gives five kinds of frame a body of three bytes, too short for their fields. The readers must
// then return 0 and set an error text, since 0 alone could be a real value.
TEST(Id3v2BinaryFrames, ShortBodiesReadAsNothingWithAnErrorText)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    {
        // The inner block closes TagLib's file before the class under test opens it.
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        for (const char* id : {"ASPI", "MLLT", "RVRB", "AENC", "COMR"}) {
            // Builds the frame by hand: 4 bytes of id, 4 of size with the high byte first, 2 of
            // flags and 3 of body, 13 in all. UnknownFrame keeps the body as it is, where TagLib's
            // typed frames would write complete fields.
            const TagLib::ByteVector raw = TagLib::ByteVector(id, 4) + TagLib::ByteVector::fromUInt(3) + TagLib::ByteVector(2, '\0') + TagLib::ByteVector("ab\0", 3);
            tag->addFrame(new TagLib::ID3v2::UnknownFrame(raw));
        }
        // Saved as 2.4 because ASPI doesn't exist in 2.3. StripNone leaves other kinds of tag in
        // the file alone.
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4));
    }
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    const std::pair<const char*, std::function<qint64()>> reads[] = {
        {"seek point length", [&] { return tags.ID3V2GetAudioSeekPointLength(); }},
        {"lookup table deviation", [&] { return tags.ID3V2GetMpegLocationLookupTableMillisecondsDeviation(); }},
        {"reverb premix", [&] { return tags.ID3V2GetReverbPremixRightToLeft(); }},
        {"preview length", [&] { return tags.ID3V2GetAudioEncryptionPreviewLength(1); }},
        {"commercial received as", [&] { return tags.ID3V2GetCommercialFrameReceivedAs(1); }},
    };
    for (const auto& [what, read] : reads) {
        // Without a new analysis, an error text left by the read before could satisfy the check
        // below.
        tags.AUDIOAnalyzeFile(path);
        EXPECT_EQ(read(), 0) << what;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << what;
    }
}

QString writeCue(const QByteArray& text) { return test::writeFile("album.cue", text); }

// The title ahead of the first TRACK names the table of contents, and a title below a TRACK names
// its chapter. The first chapter ends where the second begins.
TEST(Id3v2CueSheet, TracksBecomeChaptersUnderAnOrderedTableOfContents)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    // Times are minutes, seconds and frames, 75 to the second. Track 2 has to start at its INDEX
    // 01, 37 frames or 37 * 1000 / 75 = 493 ms with the fraction dropped, and not at INDEX 00,
    // which would give 400 ms.
    const QString cue = writeCue("REM GENRE Pop\r\nPERFORMER \"Band\"\r\nTITLE \"Größte Hits\"\r\nFILE \"album.mp3\" MP3\r\n"
                                 "  TRACK 01 AUDIO\r\n    TITLE \"Erstes Lied\"\r\n    PERFORMER \"Sängerin\"\r\n    INDEX 01 00:00:00\r\n"
                                 "  TRACK 02 AUDIO\r\n    TITLE \"Zweites\"\r\n    INDEX 00 00:00:30\r\n    INDEX 01 00:00:37\r\n");
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    // Put there to be replaced: after the import, its id must have type 0, which stands for no
    // such element.
    ASSERT_EQ(tags.ID3V2AddChapter("alt", "Altes Kapitel", "", 0, 10), 1);
    ASSERT_EQ(tags.ID3V2ImportCueFile(cue), 1) << tags.AUDIOGetLastErrorText().toStdString();
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetAddendumType("alt"), 0) << "the sheet replaces the chapters there were";
    const QString toc = fresh.ID3V2GetTOCRootID();
    EXPECT_EQ(toc, QString("toc"));
    EXPECT_EQ(fresh.ID3V2GetAddendumTitle(toc), QString("Größte Hits"));
    EXPECT_TRUE(fresh.ID3V2GetTOCIsOrdered(toc));
    ASSERT_EQ(fresh.ID3V2GetChildElements(toc), 2);
    const QString first = fresh.ID3V2GetChildElementID(toc, 1), second = fresh.ID3V2GetChildElementID(toc, 2);
    EXPECT_EQ(fresh.ID3V2GetAddendumTitle(first), QString("Erstes Lied"));
    EXPECT_EQ(fresh.ID3V2GetChapterStartTime(first), 0);
    EXPECT_EQ(fresh.ID3V2GetChapterEndTime(first), 493) << "37 frames of 1/75 s";
    EXPECT_EQ(fresh.ID3V2GetAddendumTitle(second), QString("Zweites"));
    EXPECT_EQ(fresh.ID3V2GetChapterStartTime(second), 493);
    EXPECT_GE(fresh.ID3V2GetChapterEndTime(second), 900) << "the last chapter ends with the file";
    bool performer = false;
    // The performer is kept as a TPE1 frame inside the chapter. The loop looks through the
    // subframes so that the test doesn't depend on their order.
    for (qint16 i = 1; i <= fresh.ID3V2GetSubFrames(first); ++i)
        performer = performer || (fresh.ID3V2GetSubFrameID(first, i) == frameId("TPE1") && fresh.ID3V2GetSubFrameText(first, i) == "Sängerin");
    EXPECT_TRUE(performer);
}

// A refused sheet must leave "alt" as it was, so the old chapters may go only once the whole sheet
// has proved usable. The chapter is not saved here; it is looked up in memory.
TEST(Id3v2CueSheet, AnUnusableSheetChangesNothing)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.ID3V2AddChapter("alt", "Altes Kapitel", "", 0, 10), 1);
    // In turn: no track at all, a track without an index, a time with 61 seconds, and a second
    // track that starts at 10 seconds although the first starts at 60.
    for (const QByteArray& sheet : {QByteArray("TITLE \"x\"\n"), QByteArray("TRACK 01 AUDIO\nTITLE \"ohne Index\"\n"),
                                    QByteArray("TRACK 01 AUDIO\nINDEX 01 00:61:00\n"),
                                    QByteArray("TRACK 01 AUDIO\nINDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 00:10:00\n")}) {
        EXPECT_EQ(tags.ID3V2ImportCueFile(writeCue(sheet)), 0) << sheet.constData();
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
        EXPECT_EQ(tags.ID3V2GetAddendumTitle("alt"), QString("Altes Kapitel"));
    }
    EXPECT_EQ(tags.ID3V2ImportCueFile(QDir::homePath() + "/fehlt.cue"), 0);
}

// The first argument is the ID3v2 version, 3 or 4, the second the encoding byte of the text
// frames: 0 is Latin-1, 1 UTF-16 and 3 UTF-8.
TEST(Id3v2Format, TheSaveWritesTheAskedVersionAndEncoding)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Title("Grüße – 5 €");
    ASSERT_EQ(tags.ID3V2SetFormatAndEncoding(4, 3), 1);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetVersion(), QString("2.4"));
    EXPECT_EQ(fresh.ID3V2GetEncoding(frameId("TIT2")), 3);
    EXPECT_EQ(fresh.ID3V2Title(), QString("Grüße – 5 €"));

    // A refused setting acts like a refused add: the next save fails, and a valid setting
    // afterwards can be saved again.
    EXPECT_EQ(fresh.ID3V2SetFormatAndEncoding(3, 3), 0) << "2.3 has no UTF-8";
    EXPECT_EQ(fresh.ID3V2SaveChanges(), 0);
    // 2 and 5 lie on either side of the versions 3 and 4, and -1 and 4 on either side of the
    // encodings 0 to 3.
    for (const auto& [format, encoding] : {std::pair{2, 0}, std::pair{5, 0}, std::pair{4, 4}, std::pair{4, -1}})
        EXPECT_EQ(fresh.ID3V2SetFormatAndEncoding(qint16(format), qint16(encoding)), 0) << format << "/" << encoding;
    EXPECT_EQ(fresh.ID3V2SaveChanges(), 0);
    // Latin-1 has the umlauts but neither the dash nor the euro sign, so the save must raise the
    // encoding rather than lose characters.
    ASSERT_EQ(fresh.ID3V2SetFormatAndEncoding(3, 0), 1);
    ASSERT_EQ(fresh.ID3V2SaveChanges(), 1) << fresh.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie third;
    ASSERT_EQ(third.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(third.ID3V2GetVersion(), QString("2.3"));
    EXPECT_EQ(third.ID3V2GetEncoding(frameId("TIT2")), 1) << "Latin-1 can't hold the text: UTF-16";
    EXPECT_EQ(third.ID3V2Title(), QString("Grüße – 5 €"));
}

} // namespace
} // namespace sonavi

#include <QProcess>

namespace sonavi {
namespace {

// Runs a mutagen script (python3-mutagen) with the file's path as its argument.
void writeWithMutagen(const QString& script, const QString& path)
{
    QProcess python;
    // The script goes to Python as one argument with no shell between, so its quotes and line
    // breaks need no escaping. With -c, the path arrives as sys.argv[1].
    python.start("/usr/bin/python3", {"-c", script, path});
    ASSERT_TRUE(test::toolEnded(python));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// Another tag writer's frames read back through the binding: mutagen (python3-mutagen) writes them.
TEST(Id3v2BinaryFrames, FramesWrittenByAnotherToolAreRead)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    // The raw string hands backslashes on to Python, which turns \x78 into a byte. The script must
    // not hold a closing bracket directly followed by a double quote, which would end the literal.
    // Most values repeat those of addOneOfEach, so both ways of writing are held to the same
    // results.
    const QString script = QStringLiteral(R"(
import sys
from mutagen.id3 import ID3, COMR, RVA2, ETCO, RVRB, LINK, MLLT, GRID, ENCR, AENC, SIGN, SYTC, ASPI, EQU2, MCDI
t = ID3()
t.add(AENC(owner="https://example.org/aenc", preview_start=10, preview_length=20, data=b"geheim"))
t.add(ASPI(S=1000, L=50000, N=2, b=16, Fi=[0x0102, 0x0304]))
t.add(COMR(encoding=1, price="EUR1.99", valid_until="20271231", contact="https://example.org/kauf", format=2,
           seller="Händler Ö", desc="Sonderangebot"))
t.add(ENCR(owner="https://example.org/encr", method=0x81, data=b"schl"))
t.add(EQU2(method=1, desc="Raum", adjustments=[(16.0, 0.5)]))
t.add(GRID(owner="https://example.org/grid", group=0x90, data=b"grp"))
t.add(LINK(frameid="APIC", url="https://example.org/bild", data=b"Cover"))
t.add(MLLT(frames=2, bytes=836, milliseconds=52, bits_for_bytes=4, bits_for_milliseconds=4, data=b"\xaa\xbb"))
t.add(MCDI(data=b"TOC-BYTES"))
t.add(RVA2(desc="Album", channel=1, gain=-1.0, peak=0.5))
t.add(RVRB(left=1000, right=900, bounce_left=1, bounce_right=2, feedback_ltl=3, feedback_ltr=4, feedback_rtr=5,
           feedback_rtl=6, premix_ltr=7, premix_rtl=8))
t.add(SIGN(group=0x90, sig=b"sig"))
t.add(SYTC(format=2, data=b"\x78\x00\x00\x00\x00"))
t.add(ETCO(format=2, events=[(3, 1000), (4, 3000)]))
t.save(sys.argv[1], v2_version=4)
)");
    // An ASSERT that fails in the helper returns only from the helper. This macro stops the test
    // as well, which would otherwise go on to read a file without the frames.
    ASSERT_NO_FATAL_FAILURE(writeWithMutagen(script, path));

    clsAudioGenie t;
    ASSERT_EQ(t.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(t.ID3V2GetAudioEncryptionURL(1), QString("https://example.org/aenc"));
    EXPECT_EQ(t.ID3V2GetAudioEncryptionPreviewLength(1), 20);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetAudioEncryptionData(a, n, 1); }), QByteArray("geheim"));
    EXPECT_EQ(t.ID3V2GetAudioSeekPointLength(), 50000);
    EXPECT_EQ(t.ID3V2GetAudioSeekPointBitsPerIndexpoint(), 16);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetAudioSeekPointData(a, n); }), QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(t.ID3V2GetCommercialFramePrice(1), QString("EUR1.99"));
    EXPECT_EQ(t.ID3V2GetCommercialFrameReceivedAs(1), 2);
    EXPECT_EQ(t.ID3V2GetCommercialFrameSellerName(1), QString("Händler Ö"));
    EXPECT_EQ(t.ID3V2GetCommercialFrameDescription(1), QString("Sonderangebot"));
    EXPECT_EQ(t.ID3V2GetEncryptionSymbol(1), 0x81);
    EXPECT_EQ(t.ID3V2GetEqualisationIdentification(1), QString("Raum"));
    EXPECT_EQ(t.ID3V2GetEqualisationInterpolation(1), 1);
    EXPECT_EQ(t.ID3V2GetGroupIdentificationSymbol(1), 0x90);
    EXPECT_EQ(t.ID3V2GetLinkedInformationFrameIdentifier(1), frameId("APIC"));
    EXPECT_EQ(t.ID3V2GetLinkedInformationAdditionalData(1), QString("Cover"));
    EXPECT_EQ(t.ID3V2GetMpegLocationLookupTableBytes(), 836);
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetMusicCdIdentifierData(a, n); }), QByteArray("TOC-BYTES"));
    EXPECT_EQ(t.ID3V2GetRelativeVolumeAdjustmentIdentifier(1), QString("Album"));
    // Only channel and volume are compared: -1.0 * 512 = -512, or FE 00. The peak that follows is
    // left out, as its width is up to the writer.
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetRelativeVolumeAdjustmentData(a, n, 1); }).left(3),
              QByteArray("\x01\xFE\x00", 3)) << "master volume, -1 dB in 1/512 dB";
    EXPECT_EQ(t.ID3V2GetReverbLeft(), 1000);
    EXPECT_EQ(t.ID3V2GetReverbPremixRightToLeft(), 8);
    EXPECT_EQ(t.ID3V2GetSignatureFrameGroupSymbol(1), 0x90);
    EXPECT_EQ(t.ID3V2GetSynchronizedTempoFormat(), 2);
    EXPECT_EQ(t.ID3V2GetEventTimingCodesTimestampFormat(), 2);
    // The script's events (3, 1000) and (4, 3000) must come out as the same ten bytes that
    // addOneOfEach passes in.
    EXPECT_EQ(bytesOf([&](QByteArray& a, qint32 n) { return t.ID3V2GetEventTimingCodesData(a, n); }), kEvents);
}

} // namespace
} // namespace sonavi

namespace sonavi {
namespace {

// Chapters and the date frames of a 2.3 tag as mutagen writes them.
TEST(Id3v2BinaryFrames, ChaptersAndVersion3DatesOfAnotherToolAreRead)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    // TOP_LEVEL marks the root that ID3V2GetTOCRootID has to find, and the child ids k1 and k2
    // must match the chapters' element ids. A 2.3 tag splits the date: TYER has the year, TDAT day
    // and month, so 1412 is 14 December, and TIME hour and minute, so 2130 is 21:30.
    const QString script = QStringLiteral(R"(
import sys
from mutagen.id3 import ID3, CHAP, CTOC, CTOCFlags, TIT2, TYER, TDAT, TIME
t = ID3()
t.add(CTOC(element_id="toc", flags=CTOCFlags.TOP_LEVEL | CTOCFlags.ORDERED, child_element_ids=["k1", "k2"],
           sub_frames=[TIT2(encoding=1, text=["Übersicht"])]))
t.add(CHAP(element_id="k1", start_time=0, end_time=400, sub_frames=[TIT2(encoding=1, text=["Anfang"])]))
t.add(CHAP(element_id="k2", start_time=400, end_time=900, sub_frames=[TIT2(encoding=1, text=["Schluss"])]))
t.add(TYER(encoding=0, text=["2026"]))
t.add(TDAT(encoding=0, text=["1412"]))
t.add(TIME(encoding=0, text=["2130"]))
t.save(sys.argv[1], v2_version=3)
)");
    ASSERT_NO_FATAL_FAILURE(writeWithMutagen(script, path));

    clsAudioGenie t;
    ASSERT_EQ(t.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(t.ID3V2GetVersion(), QString("2.3"));
    EXPECT_EQ(t.ID3V2GetTOCRootID(), QString("toc"));
    EXPECT_EQ(t.ID3V2GetAddendumTitle("toc"), QString("Übersicht"));
    EXPECT_TRUE(t.ID3V2GetTOCIsOrdered("toc"));
    ASSERT_EQ(t.ID3V2GetChildElements("toc"), 2);
    EXPECT_EQ(t.ID3V2GetChildElementID("toc", 2), QString("k2"));
    EXPECT_EQ(t.ID3V2GetAddendumTitle("k2"), QString("Schluss"));
    EXPECT_EQ(t.ID3V2GetChapterStartTime("k2"), 400);
    EXPECT_EQ(t.ID3V2GetChapterEndTime("k2"), 900);
    // The three properties must give back the texts of the three frames one by one, not a joined
    // date.
    EXPECT_EQ(t.ID3V2Year(), QString("2026"));
    EXPECT_EQ(t.ID3V2Date(), QString("1412"));
    EXPECT_EQ(t.ID3V2Time(), QString("2130"));
}

} // namespace
} // namespace sonavi
