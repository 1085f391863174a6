// The named ID3v2 text- and URL-frame properties, the play counter, and the version 2.3 date frames.
#include "platform/tags/frameid.h"
#include "tag_files.h"
#include "tags/clsAudioGenie.h"
#include "support/file_bytes.h"

#include <QtEndian>
#include <taglib/id3v2tag.h>
#include <functional>

namespace sonavi {
namespace {

using platform::tags::frameId;

// One row ties a frame id to the named member that reads and writes it, so that a single loop can
// drive them all. The id points to a string literal and so stays valid as long as the program
// runs.
struct Property {
    const char* id;
    std::function<QString(clsAudioGenie&)> get;
    std::function<void(clsAudioGenie&, const QString&)> set;
};

// Getter and setter share one name and differ only in the argument, so one token fills both
// lambdas: ID3V2Mood with "TMOO" gives t.ID3V2Mood() for reading and t.ID3V2Mood(v) for writing.
#define PROPERTY(name, id) \
    Property { id, [](clsAudioGenie& t) { return t.name(); }, [](clsAudioGenie& t, const QString& v) { t.name(v); } }

const std::vector<Property>& properties()
{
    // Built on the first call and kept from then on, so the returned reference never dangles.
    static const std::vector<Property> list{
        PROPERTY(ID3V2AlbumArtistSort, "TSO2"), PROPERTY(ID3V2AlbumSort, "TSOA"), PROPERTY(ID3V2ArtistSort, "TSOP"),
        PROPERTY(ID3V2ArtistURL, "WOAR"), PROPERTY(ID3V2AudiofileURL, "WOAF"), PROPERTY(ID3V2AudiosourceURL, "WOAS"),
        PROPERTY(ID3V2Category, "TIT1"), PROPERTY(ID3V2CommercialURL, "WCOM"), PROPERTY(ID3V2Composer, "TCOM"),
        PROPERTY(ID3V2ComposerSort, "TSOC"), PROPERTY(ID3V2Conductor, "TPE3"), PROPERTY(ID3V2ContentType, "TCON"),
        PROPERTY(ID3V2Copyright, "TCOP"), PROPERTY(ID3V2CopyrightURL, "WCOP"), PROPERTY(ID3V2Date, "TDAT"),
        PROPERTY(ID3V2EncodingSettings, "TSSE"), PROPERTY(ID3V2EncodingTime, "TDEN"), PROPERTY(ID3V2FileOwner, "TOWN"),
        PROPERTY(ID3V2FileType, "TFLT"), PROPERTY(ID3V2InetRadioName, "TRSN"), PROPERTY(ID3V2InetRadioOwner, "TRSO"),
        PROPERTY(ID3V2InitialKey, "TKEY"), PROPERTY(ID3V2Interpreted, "TPE4"), PROPERTY(ID3V2InvolvedPeopleList, "TIPL"),
        PROPERTY(ID3V2ISRC, "TSRC"), PROPERTY(ID3V2Language, "TLAN"), PROPERTY(ID3V2Length, "TLEN"),
        PROPERTY(ID3V2MediaType, "TMED"), PROPERTY(ID3V2Mood, "TMOO"), PROPERTY(ID3V2MusicianCreditsList, "TMCL"),
        PROPERTY(ID3V2Orchestra, "TPE2"), PROPERTY(ID3V2OriginalAlbum, "TOAL"), PROPERTY(ID3V2OriginalArtist, "TOPE"),
        PROPERTY(ID3V2OriginalFilename, "TOFN"), PROPERTY(ID3V2OriginalReleaseTime, "TDOR"),
        PROPERTY(ID3V2OriginalTextwriter, "TOLY"), PROPERTY(ID3V2PartofSet, "TPOS"), PROPERTY(ID3V2PaymentURL, "WPAY"),
        PROPERTY(ID3V2PlaylistDelay, "TDLY"), PROPERTY(ID3V2ProducedNotice, "TPRO"), PROPERTY(ID3V2Publisher, "TPUB"),
        PROPERTY(ID3V2PublisherURL, "WPUB"), PROPERTY(ID3V2RadiostationURL, "WORS"), PROPERTY(ID3V2RecordingDate, "TRDA"),
        PROPERTY(ID3V2ReleaseTime, "TDRL"), PROPERTY(ID3V2Size, "TSIZ"), PROPERTY(ID3V2Subtitle, "TIT3"),
        PROPERTY(ID3V2SubtitleSet, "TSST"), PROPERTY(ID3V2TaggingTime, "TDTG"), PROPERTY(ID3V2TextWriter, "TEXT"),
        PROPERTY(ID3V2Time, "TIME"), PROPERTY(ID3V2TitleSort, "TSOT"),
    };
    return list;
}

// A value that tells the frames apart and that each frame can hold (times and numbers as such).
QString valueFor(const char* id)
{
    // As a QByteArray the id is compared by its characters; == between two const char* would
    // compare addresses.
    const QByteArray i(id);
    // The ids of URL frames begin with W. ID3v2 stores their content as Latin-1, so this value is
    // plain ASCII.
    if (i.startsWith('W'))
        return "https://example.org/" + QString::fromLatin1(i);
    // These version 2.3 frames hold exactly four digits; in TDAT the day comes before the month,
    // so 2412 is 24 December.
    if (i == "TDAT" || i == "TIME")
        return "2412";
    if (i == "TDEN" || i == "TDOR" || i == "TDRL" || i == "TDTG")
        return "2001-02-03";
    if (i == "TLEN" || i == "TDLY" || i == "TSIZ")
        return "12345";
    // The id inside the text shows which frame a value came from, and the umlauts show whether the
    // text encoding survives the save.
    return "Wert " + QString::fromLatin1(i) + " Grüße";
}

using test::readAll;

// An ID3v2.3 tag of raw frames put before the audio of a fresh MP3.
QString mp3WithVersion3Tag(const QList<QPair<QByteArray, QByteArray>>& frames)
{
    QByteArray body;
    for (const auto& [id, content] : frames) {
        // A 2.3 frame header is the id, a four-byte size and two flag bytes. The size is plain
        // big-endian, unlike the tag size below, and leaves out the ten header bytes: text("1999")
        // is 5 bytes long, so its frame takes 15.
        QByteArray size(4, '\0');
        qToBigEndian<quint32>(quint32(content.size()), size.data());
        body += id + size + QByteArray(2, '\0') + content;
    }
    // Zero bytes after the last frame are padding, where a reader stops looking for frames. They
    // belong to the tag and count in its size.
    body += QByteArray(64, '\0');
    const auto n = quint32(body.size());
    QByteArray header = "ID3" + QByteArray::fromHex("0300 00");
    // The tag size carries seven bits in each byte, so that no size byte can look like an MPEG
    // sync. It leaves out the ten-byte tag header. The six frames of the 2.3 date test make 91
    // bytes, 155 with the padding, written as 00 00 01 1B: 1 * 128 + 27.
    header += char((n >> 21) & 0x7F);
    header += char((n >> 14) & 0x7F);
    header += char((n >> 7) & 0x7F);
    header += char(n & 0x7F);
    const QString path = test::freshMp3();
    const QByteArray audio = readAll(path);
    return test::writeFile("v23.mp3", header + body + audio);
}

// Puts the encoding byte 0 (Latin-1) before the value. It has to be built with a length, since the
// literal "\0" would end at once and add nothing. Values passed here must be ASCII or Latin-1.
QByteArray text(const char* value) { return QByteArray(1, '\0') + value; }

TEST(Id3v2Properties, EachNamedPropertyKeepsItsOwnFrame)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    // All members are set before any is read: a setter that wrote into another member's frame
    // would then show up as a wrong value there.
    for (const Property& p : properties())
        p.set(tags, valueFor(p.id));
    for (const Property& p : properties())
        EXPECT_EQ(p.get(tags), valueFor(p.id)) << p.id << " pending";
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    // A second object has no pending edits, so what it returns can only come from the file.
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    for (const Property& p : properties()) {
        EXPECT_EQ(p.get(fresh), valueFor(p.id)) << p.id;
        const bool url = p.id[0] == 'W';
        // The generic member of the matching kind must find a frame too. WOAR and TIT1 are both in
        // the list, so each has a value by now.
        EXPECT_EQ(url ? fresh.ID3V2URLFrame(frameId("WOAR")).isEmpty() : fresh.ID3V2TextFrame(frameId("TIT1")).isEmpty(), false);
    }
    EXPECT_EQ(fresh.ID3V2GetVersion(), QString("2.4")) << "2.4-only frames are kept by writing 2.4";

    // Emptying removes the frame; the generic members reach the same frames.
    fresh.ID3V2Mood("");
    // One frame is emptied through its named member and one through the generic URL member, so
    // both ways of removal go through the same save.
    fresh.ID3V2URLFrame(frameId("WPAY"), "");
    ASSERT_EQ(fresh.ID3V2SaveChanges(), 1);
    EXPECT_EQ(fresh.ID3V2Mood(), QString());
    EXPECT_EQ(fresh.ID3V2PaymentURL(), QString());
    // An empty string is also what an empty frame would return; only the count shows that the
    // frame itself is gone.
    EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("TMOO")), 0);
    EXPECT_EQ(fresh.ID3V2TextFrame(frameId("TPUB")), valueFor("TPUB"));

    // Neither a URL frame through the text member nor a text frame through the URL member.
    fresh.ID3V2URLFrame(frameId("TALB"), "x");
    // TALB is a text frame and is not in the list above, so the album was never set here. The
    // refused call has to leave an error text and no album.
    EXPECT_FALSE(fresh.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(fresh.ID3V2Album(), QString());
}

TEST(Id3v2Properties, Version3DateTimeRecordingDateAndSizeSurviveASave)
{
    const QString path = mp3WithVersion3Tag({{"TYER", text("1999")}, {"TDAT", text("2412")}, {"TIME", text("1830")},
                                             {"TRDA", text("Dec 24")}, {"TSIZ", text("4711")}, {"TIT2", text("Alt")}});
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    const QStringList expected{"1999", "2412", "1830", "Dec 24", "4711"};
    // The order of the members must match that of the expected list.
    const auto values = [](clsAudioGenie& t) {
        return QStringList{t.ID3V2Year(), t.ID3V2Date(), t.ID3V2Time(), t.ID3V2RecordingDate(), t.ID3V2Size()};
    };
    EXPECT_EQ(values(tags), expected);
    // Only the title changes, so the five other frames have to pass through the save untouched.
    tags.ID3V2Title("Neu");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(values(fresh), expected);
    EXPECT_EQ(fresh.ID3V2Title(), QString("Neu"));
    EXPECT_EQ(fresh.ID3V2GetVersion(), QString("2.3"));
    const QByteArray tag = test::id3v2TagBytes(path);
    // Exactly one of each: a count of 0 would mean the frame was dropped or turned into a 2.4 one,
    // 2 that it was written beside the old one.
    for (const char* id : {"TYER", "TDAT", "TIME", "TRDA", "TSIZ"})
        EXPECT_EQ(tag.count(id), 1) << id;

    // The year is TYER's, whichever member writes it.
    fresh.ID3V2TextFrame(frameId("TYER"), "2003");
    EXPECT_EQ(fresh.ID3V2Year(), QString("2003"));
    fresh.ID3V2Year("2004");
    EXPECT_EQ(fresh.ID3V2TextFrame(frameId("TYER")), QString("2004"));
}

// Each year member keeps its own frame; a save writes the years in the form of its version, and a year
// is read from either form.
TEST(Id3v2Properties, YearsAreSavedInTheFramesOfTheVersionWritten)
{
    for (const int version : {3, 4}) {
        const QString path = test::freshMp3();
        // The tag put there first decides the version in which the later save writes the years.
        ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& t) { t.setTitle("Alt"); }, version));
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        tags.ID3V2Year("2004");
        tags.ID3V2OriginalReleaseYear("1990");
        // Nothing is saved yet and only the year was set, so the time stamp's getter has to take
        // its value from there.
        EXPECT_EQ(tags.ID3V2RecordingTime(), QString("2004")) << "read falls back";
        ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

        const QByteArray tag = test::id3v2TagBytes(path);
        // Comparing with the version checks both directions: TYER and TORY must be present in 2.3
        // and absent in 2.4, and the next loop asks the reverse of TDRC and TDOR.
        for (const char* id : {"TYER", "TORY"})
            EXPECT_EQ(tag.contains(id), version == 3) << version << id;
        for (const char* id : {"TDRC", "TDOR"})
            EXPECT_EQ(tag.contains(id), version == 4) << version << id;
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(fresh.ID3V2GetVersion(), QString("2.%1").arg(version));
        EXPECT_EQ(fresh.ID3V2Year(), QString("2004")) << version;
        EXPECT_EQ(fresh.ID3V2OriginalReleaseYear(), QString("1990")) << version;
        EXPECT_EQ(fresh.AUDIOYear(), QString("2004")) << version;
    }

    // A 2.4 time stamp written into a 2.3 tag goes into TYER, TDAT and TIME.
    const QString path = test::freshMp3();
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2RecordingTime("2001-02-03T18:30");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    // The stamp is cut up and its date turned round: 2001 is the year, 02-03 becomes 0302 with the
    // day first, and 18:30 loses its colon.
    EXPECT_EQ(QStringList({fresh.ID3V2Year(), fresh.ID3V2Date(), fresh.ID3V2Time()}), QStringList({"2001", "0302", "1830"}));
    EXPECT_FALSE(test::id3v2TagBytes(path).contains("TDRC"));

    // The year and the time stamp are two members: neither writes over the other.
    fresh.ID3V2Year("2004");
    // No save follows, so both frames can stand side by side as pending edits. The differing years
    // show that each getter prefers its own frame and falls back only when that is missing.
    fresh.ID3V2RecordingTime("1999-12-31");
    EXPECT_EQ(fresh.ID3V2Year(), QString("2004"));
    EXPECT_EQ(fresh.ID3V2RecordingTime(), QString("1999-12-31"));
    EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("TYER")), 1);
    EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("TDRC")), 1);
}

TEST(Id3v2Properties, PlayCounterIsUnsigned)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2PlayCounter(), 0);
    tags.ID3V2PlayCounter(123456);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2PlayCounter(), 123456);
    // The refusal has to leave the old count in place, not reset it to 0 or store the value as a
    // huge unsigned one.
    fresh.ID3V2PlayCounter(-5);
    EXPECT_FALSE(fresh.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(fresh.ID3V2PlayCounter(), 123456) << "a negative count is refused";

    struct Case {
        // The raw content of the PCNT frame, a big-endian number without an encoding byte, and the
        // count it must be read as.
        QByteArray body;
        qint32 count;
    };
    // The frame's number is unsigned and may be longer than 32 bits, while the member returns a
    // qint32, so large counts stop at its maximum. ffffffff must not become -1, and 0100000000,
    // which is 2^32, must not become 0 by losing its fifth byte. Two bytes are fewer than the four
    // the format demands, so 0102 reads as 0 and not as 258.
    for (const Case& c : {Case{QByteArray::fromHex("0000000a"), 10}, Case{QByteArray::fromHex("ffffffff"), 0x7FFFFFFF},
                          Case{QByteArray::fromHex("0100000000"), 0x7FFFFFFF}, Case{QByteArray::fromHex("0102"), 0}}) {
        const QString crafted = mp3WithVersion3Tag({{"PCNT", c.body}});
        clsAudioGenie t;
        ASSERT_EQ(t.AUDIOAnalyzeFile(crafted), 1);
        EXPECT_EQ(t.ID3V2PlayCounter(), c.count) << c.body.toHex().constData();
    }
}

} // namespace
} // namespace sonavi
