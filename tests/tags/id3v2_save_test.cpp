// Saves of damaged or unusual ID3v2 tags: frames TagLib cannot write back as they came, a tag that does not
// start the file, and edits that TagLib drops without saying so.
#include "other_formats.h"
#include "support/date_readers.h"
#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_flagged.h"
#include "tags/clsAudioGenie.h"

#include <QtEndian>

namespace sonavi {
namespace {

using platform::tags::frameId;

QByteArray frame(const char* id, const QByteArray& body, quint8 statusFlags = 0, quint8 formatFlags = 0)
{
    QByteArray f(id, 4);
    char size[4];
    qToBigEndian<quint32>(quint32(body.size()), size);
    f.append(size, 4).append(char(statusFlags)).append(char(formatFlags)).append(body);
    return f;
}

QByteArray latin1Text(const char* text) { return QByteArray(1, '\0') + text; }

// A compressed version 2.3 frame: the size of the plain fields, then their zlib stream (what qCompress makes).
QByteArray compressed(const QByteArray& fields) { return qCompress(fields); }

// A version 2.3 tag: a title with the unknown text encoding 7, a compressed album, an encrypted artist,
// a genre to be discarded when the tag is altered, and a plain year.
QByteArray damagedTag()
{
    QByteArray frames = frame("TIT2", QByteArray("\x07Titel", 6)) + frame("TALB", compressed(latin1Text("Album")), 0, 0x80)
                        + frame("TPE1", QByteArray("\x80") + latin1Text("geheim"), 0, 0x40)
                        + frame("TCON", latin1Text("Rock"), 0x80, 0) + frame("TYER", latin1Text("1999"));
    frames += QByteArray(64, '\0');
    const auto n = quint32(frames.size());
    const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
    return QByteArray("ID3\x03\x00\x00", 6) + QByteArray(size, 4) + frames;
}

QString fileWith(const QByteArray& front, const QString& name)
{
    const QString mp3 = test::freshMp3(name);
    QFile f(mp3);
    if (mp3.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray audio = f.readAll();
    f.close();
    return test::writeFile(name, front + audio);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Id3v2Save, EditsOfFramesWithAnUnknownEncodingOrFlagsAreSavedAndReadBack)
{
    const QString path = fileWith(damagedTag(), "damaged.mp3");
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Title("Neuer Titel");
    tags.ID3V2Album("Neues Album");
    tags.ID3V2Artist("Neuer Künstler");
    tags.ID3V2Genre("Pop");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2Title(), "Neuer Titel");
    EXPECT_EQ(fresh.ID3V2Album(), "Neues Album");
    EXPECT_EQ(fresh.ID3V2Artist(), "Neuer Künstler");
    EXPECT_EQ(fresh.ID3V2Genre(), "Pop");
    EXPECT_EQ(fresh.ID3V2Year(), "1999");
    EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("TPE1")), 1);
}

// Grouped and encrypted frames through saves in either version: a grouped frame keeps its contents (its group
// byte goes), an encrypted one its bytes, moved into the other version's layout where the save changes it. So does a
// frame flagged compressed whose data is no zlib stream, which nothing here can read either.
TEST(Id3v2Save, GroupedAndEncryptedFramesKeepTheirContentsInEitherVersion)
{
    const auto synchsafe = [](quint32 n) {
        const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
        return QByteArray(size, 4);
    };
    const auto frame4 = [&](const char* id, quint8 format, const QByteArray& body) {
        return QByteArray(id, 4) + synchsafe(quint32(body.size())) + '\0' + char(format) + body;
    };
    const auto tag = [&](int version, const QByteArray& frames) {
        return QByteArray("ID3") + char(version) + QByteArray(2, '\0') + synchsafe(quint32(frames.size() + 16)) + frames
               + QByteArray(16, '\0');
    };
    const QByteArray secret("\x00\xFF\x10geheim", 9);
    const QByteArray userText("\0Quelle\0Platte", 14);
    struct Case {
        QByteArray tag;
        int saveAs;
        QByteArray encryptedAfter;
    };
    const Case cases[] {
        // 2.3: encrypted and grouped (method, then group); written as 2.4 (group, then method).
        {tag(3, frame("TXXX", '\x07' + userText, 0, 0x20) + frame("TCOM", "\x81\x07" + secret, 0x20, 0x60)), 4,
         frame4("TCOM", 0x44, "\x07\x81" + secret).replace(8, 1, "\x10")},
        {tag(4, frame4("TXXX", 0x40, '\x07' + userText) + frame4("TCOM", 0x44, "\x07\x81" + secret)), 4,
         frame4("TCOM", 0x44, "\x07\x81" + secret)},
        {tag(4, frame4("TXXX", 0x40, '\x07' + userText) + frame4("TCOM", 0x04, "\x81" + secret)), 3,
         frame("TCOM", "\x81" + secret, 0, 0x40)},
        // 2.3: the plain size, then the data; 2.4: compression with its data length, in synchsafe digits.
        {tag(3, frame("TXXX", '\x07' + userText, 0, 0x20) + frame("TPE1", QByteArray("\0\0\x01\x02", 4) + secret, 0, 0x80)),
         4, frame4("TPE1", 0x09, QByteArray("\0\0\x02\x02", 4) + secret)},
        {tag(4, frame4("TXXX", 0x40, '\x07' + userText) + frame4("TPE1", 0x09, QByteArray("\0\0\x02\x02", 4) + secret)),
         3, frame("TPE1", QByteArray("\0\0\x01\x02", 4) + secret, 0, 0x80)},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = fileWith(c.tag, QStringLiteral("flags%1.mp3").arg(n++));
        ASSERT_FALSE(path.isEmpty());
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        ASSERT_EQ(tags.ID3V2SetFormatAndEncoding(qint16(c.saveAs), 1), 1);
        tags.ID3V2Title("Titel");
        ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << n << tags.AUDIOGetLastErrorText().toStdString();

        const QByteArray saved = bytesOf(path);
        EXPECT_EQ(saved.at(3), char(c.saveAs)) << n;
        EXPECT_TRUE(saved.left(200).contains(c.encryptedAfter)) << n << " " << saved.left(120).toHex().toStdString();
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(fresh.ID3V2Title(), "Titel") << n;
        ASSERT_EQ(fresh.ID3V2GetUserTexts(), 1) << n;
        EXPECT_EQ(fresh.ID3V2GetUserTextDescription(1), "Quelle") << n;
        EXPECT_EQ(fresh.ID3V2GetUserText(1), "Platte") << n;
    }
}

TEST(Id3v2Save, AFileWhoseTagDoesNotStartItIsLeftAlone)
{
    const QString path = fileWith(QByteArray("JUNKJUNK") + damagedTag(), "misplaced.mp3");
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = bytesOf(path);
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Title("Neuer Titel");
    EXPECT_EQ(tags.ID3V2SaveChangesToFile(path), 0);
    EXPECT_NE(tags.AUDIOGetLastErrorNumber(), 0);
    EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains("Anfang")) << tags.AUDIOGetLastErrorText().toStdString();
    tags.AUDIOTitle("Neuer Titel");
    EXPECT_EQ(tags.AUDIOSaveChangesToFile(path), 0);
    EXPECT_EQ(bytesOf(path), before);
}

TEST(Id3v2Save, AnEditThatDoesNotReadBackIsReportedAsAFailure)
{
    // A zero inside a text frame splits it into two values when it is read back.
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Title("Titel");
    tags.ID3V2TextFrame(frameId("TIT3"), QString::fromLatin1("ru\0hig", 6));
    const QByteArray before = bytesOf(path);
    EXPECT_EQ(tags.ID3V2SaveChangesToFile(path), 0);
    EXPECT_TRUE(bytesOf(path) == before) << "the file stays as it was";
    EXPECT_NE(tags.AUDIOGetLastErrorNumber(), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
}

QByteArray syncSafeSize(quint32 n)
{
    const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
    return QByteArray(size, 4);
}

QByteArray frameV4(const char* id, const QByteArray& body, quint8 formatFlags = 0)
{
    return QByteArray(id, 4) + syncSafeSize(quint32(body.size())) + '\0' + char(formatFlags) + body;
}

// A version 2.2 frame: a three-letter id and a three-byte size.
QByteArray frame22(const char* id, const QByteArray& body)
{
    const auto n = quint32(body.size());
    return QByteArray(id, 3) + char(n >> 16) + char(n >> 8) + char(n) + body;
}

// A tag of version byte version around frames, 32 bytes of padding after them.
QByteArray tagOf(int version, const QByteArray& frames)
{
    return QByteArray("ID3") + char(version) + QByteArray(2, '\0') + syncSafeSize(quint32(frames.size() + 32)) + frames
           + QByteArray(32, '\0');
}

// Encoding bytes no encoding has (a fuzzer found 39 and 110) never reach TagLib's enum of encodings: a frame
// no edit touched comes back as it was, an edited one is saved as UTF-16.
TEST(Id3v2Save, FramesWithAnEncodingByteBeyondTheKnownOnesComeBackUnlessEdited)
{
    const QByteArray title = frame("TIT2", QByteArray("\x27Ti", 3));
    const QByteArray comment = frame("COMM", QByteArray("\x6E" "eng" "d\0t", 8));
    const QByteArray picture = frame("APIC", QByteArray("\x6E" "image/png\0" "\x03" "d\0" "PNGDATA", 21));
    const QString path = fileWith(tagOf(3, title + frame("TPE1", QByteArray("\x6EKu", 3)) + comment
                                               + frame("TYER", latin1Text("1999")) + picture),
                                  "encoding.mp3");
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Artist("Künstler");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
    const QByteArray tag = test::id3v2TagBytes(path);
    qsizetype at = 0;
    for (const QByteArray& kept : {title, comment, picture}) {
        at = tag.indexOf(kept, at);
        EXPECT_GE(at, 0) << kept.left(4).toStdString() << " changed or moved";
    }
    const qsizetype artist = tag.indexOf("TPE1");
    ASSERT_GE(artist, 0);
    EXPECT_EQ(int(tag.at(artist + 10)), 1) << "the edited frame is UTF-16 now";
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2Artist(), QString("Künstler"));
    EXPECT_EQ(fresh.ID3V2Year(), QString("1999"));
}

// A 2.3 header flagged with an extended header whose frames start right after it: TagLib reads them, a walk
// by the flag finds none.
QByteArray extendedFlagWithoutHeader()
{
    QByteArray tag = tagOf(3, frame("TIT2", latin1Text("Alt")) + frame("TPE1", QByteArray("\x30" "K\xfcnstler", 9)));
    tag[5] = '\x40';
    return tag;
}

// What the tag editor does with the fields the user left as they were: each is set to what was read for it.
// The composer, the content type and the user texts stand for every other text frame a caller may set back.
void setBackAsRead(clsAudioGenie& t)
{
    t.ID3V2Artist(t.ID3V2Artist());
    t.ID3V2Album(t.ID3V2Album());
    t.ID3V2Year(t.ID3V2Year());
    t.ID3V2Genre(t.ID3V2Genre());
    t.ID3V2ContentType(t.ID3V2ContentType());
    t.ID3V2Composer(t.ID3V2Composer());
    t.ID3V2Track(t.ID3V2Track());
    t.ID3V2BeatsPerMinute(t.ID3V2BeatsPerMinute());
    t.ID3V2TextFrame(frameId("TXXX"), t.ID3V2TextFrame(frameId("TXXX")));
}

// Frames TagLib would change, drop or move: with the title edited, and again with the other fields set back to
// what was read for them, every other frame comes back byte for byte in its place, or the save refuses and the
// file stays as it was.
TEST(Id3v2Save, FramesNoEditTouchedComeBackByteForByteOrTheSaveIsRefused)
{
    const QByteArray secret("\x81\x00\xFFgeheim", 9);
    struct Case {
        const char* name;
        QByteArray tag;
        std::vector<QByteArray> kept; // empty: the save is refused
        const char* reason = "";
    };
    const QByteArray encryptedPastEnd = frame("TCOM", secret, 0, 0x40);
    QByteArray cut = tagOf(3, frame("TALB", latin1Text("Album")) + encryptedPastEnd);
    cut.replace(6, 4, syncSafeSize(quint32(10 + 5 + 10 + 4))); // the tag ends inside the encrypted frame
    const QByteArray artists = frameV4("TPE1", QByteArray("\x03" "Erster\0Zweiter", 15));
    const QByteArray genres = frameV4("TCON", QByteArray("\x03" "Rock\0Pop", 9));
    const QByteArray composers = frameV4("TCOM", QByteArray("\x03" "Bach\0H\xc3\xa4ndel", 13));
    const QByteArray userTexts = frameV4("TXXX", QByteArray("\x03" "Quelle\0Platte\0Band", 19));
    // Version 2.2's compression, for which no scheme was ever given: what follows the header can't be read.
    QByteArray compressed22 = tagOf(2, frame22("TT2", latin1Text("Alt")) + frame22("TP1", latin1Text("K")));
    compressed22[5] = '\x40';
    // 2.2 frames TagLib stops at: it reads none behind them.
    const QByteArray empty22 = QByteArray("TP1\0\0\0", 6);
    const QByteArray album22 = frame22("TAL", latin1Text("Album"));
    const QByteArray comment22 = frame22("COM", QByteArray("\0engd\0Gut", 9));
    const char* damaged = "Das Tag ist beschädigt oder unvollständig.";
    const Case cases[] {
        {"unknown encodings", tagOf(3, frame("TALB", QByteArray("\x30" "Album", 6)) + frame("TCOM", QByteArray("\x05" "K", 2))
                                           + frame("TPE2", QByteArray("\xFF" "B", 2))),
         {frame("TALB", QByteArray("\x30" "Album", 6)), frame("TCOM", QByteArray("\x05" "K", 2)),
          frame("TPE2", QByteArray("\xFF" "B", 2))}},
        {"encrypted past the end", cut, {}, "beschädigt"},
        {"version byte 5", tagOf(5, frameV4("TALB", latin1Text("Album")) + frameV4("TCOM", secret, 0x04)), {}, "Version"},
        {"2.4 frame in a 2.3 tag", tagOf(3, frame("TDOR", latin1Text("K\xfcnstler")) + frame("TALB", latin1Text("A"))),
         {frame("TDOR", latin1Text("K\xfcnstler")), frame("TALB", latin1Text("A"))}},
        {"encrypted TORY in 2.4", tagOf(4, frameV4("TALB", latin1Text("A")) + frameV4("TORY", secret, 0x04)),
         {frameV4("TALB", latin1Text("A")), frameV4("TORY", secret, 0x04)}},
        {"grouped before encrypted", tagOf(3, frame("TALB", "\x07" + latin1Text("Gruppe"), 0, 0x20)
                                                  + frame("TCOM", secret, 0, 0x40) + frame("TPE2", latin1Text("B"))),
         {frame("TALB", "\x07" + latin1Text("Gruppe"), 0, 0x20), frame("TCOM", secret, 0, 0x40),
          frame("TPE2", latin1Text("B"))}},
        {"compressed and discard when altered",
         tagOf(3, frame("TALB", compressed(latin1Text("Album")), 0, 0x80)
                      + frame("TCON", latin1Text("Rock"), 0x80, 0)),
         {frame("TALB", compressed(latin1Text("Album")), 0, 0x80),
          frame("TCON", latin1Text("Rock"), 0x80, 0)}},
        {"compressed, not zlib", tagOf(3, frame("TPE1", QByteArray("\0\0\0\x09\x81geheim", 11), 0, 0x80)),
         {frame("TPE1", QByteArray("\0\0\0\x09\x81geheim", 11), 0, 0x80)}},
        {"text with a closing zero", tagOf(3, frame("TALB", latin1Text("Album") + '\0')),
         {frame("TALB", latin1Text("Album") + '\0')}},
        {"extended header flag without one", extendedFlagWithoutHeader(), {}, "beschädigt"},
        {"2.2 frame past the end", tagOf(2, frame22("TT2", latin1Text("Alt")) + QByteArray("TP1\x00\x13\x88", 6) + latin1Text("K")),
         {}, "beschädigt"},
        {"2.2 compressed", compressed22, {}, "beschädigt"},
        {"2.2 frame of size 0", tagOf(2, frame22("TT2", latin1Text("Alt")) + empty22 + album22), {}, damaged},
        {"2.2 id that is none", tagOf(2, frame22("TT2", latin1Text("Alt")) + frame22("t@1", latin1Text("K")) + album22),
         {}, damaged},
        {"2.2 frame of size 0 before a comment", tagOf(2, frame22("TT2", latin1Text("Alt")) + album22 + empty22 + comment22),
         {}, damaged},
        {"TRDC in 2.4", tagOf(4, frameV4("TRDC", latin1Text("2001")) + frameV4("TALB", latin1Text("A"))),
         {frameV4("TRDC", latin1Text("2001")), frameV4("TALB", latin1Text("A"))}},
        {"IPLS in 2.3", tagOf(3, frame("IPLS", QByteArray("\0Produzent\0Hans\0", 16)) + frame("TALB", latin1Text("A"))),
         {frame("IPLS", QByteArray("\0Produzent\0Hans\0", 16)), frame("TALB", latin1Text("A"))}},
        // Several values in one frame, as taggers write them into a 2.4 tag.
        {"two artists", tagOf(4, artists + frameV4("TALB", latin1Text("A"))), {artists, frameV4("TALB", latin1Text("A"))}},
        {"two genres", tagOf(4, frameV4("TALB", latin1Text("A")) + genres), {frameV4("TALB", latin1Text("A")), genres}},
        {"two composers", tagOf(4, composers), {composers}},
        {"a user text with two values", tagOf(4, userTexts + artists), {userTexts, artists}},
    };
    int n = 0;
    for (const bool setBack : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (setBack ? ", the other fields set back" : ""));
            const QString path = fileWith(c.tag, QStringLiteral("kept%1.mp3").arg(n++));
            ASSERT_FALSE(path.isEmpty());
            const QByteArray before = bytesOf(path);
            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            tags.ID3V2Title("Neuer Titel");
            if (setBack)
                setBackAsRead(tags);
            const qint16 saved = tags.ID3V2SaveChangesToFile(path);
            if (c.kept.empty()) {
                EXPECT_EQ(saved, 0);
                EXPECT_TRUE(bytesOf(path) == before) << "a refused save changes nothing";
                EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains(c.reason)) << tags.AUDIOGetLastErrorText().toStdString();
                continue;
            }
            ASSERT_EQ(saved, 1) << tags.AUDIOGetLastErrorText().toStdString();
            const QByteArray tag = test::id3v2TagBytes(path);
            EXPECT_EQ(tag.at(3), c.tag.at(3)) << "the version stays";
            qsizetype at = 0;
            for (const QByteArray& kept : c.kept) {
                at = tag.indexOf(kept, at);
                EXPECT_GE(at, 0) << kept.left(4).toStdString() << " changed or moved: " << tag.toHex().toStdString();
                EXPECT_EQ(tag.count(kept.left(4)), c.tag.count(kept.left(4))) << kept.left(4).toStdString() << " added";
            }
            for (const char* id : {"TORY", "TDRC", "TIPL"})
                EXPECT_FALSE(tag.contains(id) && !c.tag.contains(id)) << id << ": no frame made from one not edited";
            clsAudioGenie fresh;
            ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
            EXPECT_EQ(fresh.ID3V2Title(), QString("Neuer Titel"));
        }
    }
}


// A save into the other version writes only the frames TagLib read: where it stopped at a damaged frame, the
// save is refused.
TEST(Id3v2Save, ADamagedTagIsNotSavedIntoTheOtherVersion)
{
    const QByteArray album = frame("TALB", latin1Text("Album"));
    const struct {
        const char* name;
        QByteArray tag;
        int saveAs;
    } cases[] {
        {"2.3 frame of size 0", tagOf(3, frame("TIT2", latin1Text("Alt")) + QByteArray("TPE1\0\0\0\0\0\0", 10) + album), 4},
        {"2.3 id that is none", tagOf(3, frame("TIT2", latin1Text("Alt")) + frame("t@1x", latin1Text("K")) + album), 4},
        {"2.4 frame of size 0", tagOf(4, frameV4("TIT2", latin1Text("Alt")) + QByteArray("TPE1\0\0\0\0\0\0", 10)
                                             + frameV4("TALB", latin1Text("Album"))), 3},
        // Compressed, not zlib: 2.3 needs the plain size that 2.4 may leave out, 2.4 takes none of 28 bits or more.
        {"2.4 compressed without its data length, not zlib",
         tagOf(4, frameV4("TIT2", latin1Text("Alt")) + frameV4("TPE1", QByteArray("\x81geheim", 7), 0x08)), 3},
        {"2.3 compressed of 256 MB, not zlib",
         tagOf(3, frame("TIT2", latin1Text("Alt")) + frame("TPE1", QByteArray("\x10\0\0\0\x81geheim", 11), 0, 0x80)), 4},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fileWith(c.tag, QStringLiteral("convert%1.mp3").arg(n++));
        ASSERT_FALSE(path.isEmpty());
        const QByteArray before = bytesOf(path);
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        ASSERT_EQ(tags.ID3V2SetFormatAndEncoding(qint16(c.saveAs), 1), 1);
        tags.ID3V2Title("Neuer Titel");
        EXPECT_EQ(tags.ID3V2SaveChangesToFile(path), 0);
        EXPECT_TRUE(bytesOf(path) == before) << "a refused save changes nothing";
        EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains("Das Tag ist beschädigt oder unvollständig."))
            << tags.AUDIOGetLastErrorText().toStdString();
    }
}

// 2.4 frames whose flags say one thing and whose bytes another, as broken taggers write them, saved in their own
// version and as 2.3: a zlib body without its data length is read inflated; a data length shorter than the data
// or reaching past the frame makes the tag damaged, and the save is refused. A frame is never emptied, cut or
// joined with the next one.
TEST(Id3v2Save, FramesWhoseFlagsLieAreReadAsTheyHoldOrTheSaveIsRefused)
{
    const QByteArray artist = latin1Text("Kuenstler Eins");
    const struct {
        const char* name;
        QByteArray frame;
        bool saves;
    } cases[] {
        {"compressed without its data length", frameV4("TPE1", qCompress(artist).mid(4), 0x08), true},
        {"compressed with its data length", frameV4("TPE1", syncSafeSize(quint32(artist.size())) + qCompress(artist).mid(4), 0x09),
         true},
        {"data length shorter than the data", frameV4("TPE1", syncSafeSize(3) + artist, 0x01), false},
        {"data length past the frame", frameV4("TPE1", syncSafeSize(5000) + artist, 0x01), false},
        {"compressed, data length shorter than the plain data",
         frameV4("TPE1", syncSafeSize(3) + qCompress(artist).mid(4), 0x09), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        for (const int saveAs : {3, 0}) {
            SCOPED_TRACE(std::string(c.name) + (saveAs ? ", saved as 2.3" : ", saved as 2.4"));
            const QByteArray tag = tagOf(4, frameV4("TIT2", latin1Text("Alt")) + c.frame + frameV4("TALB", latin1Text("Album Zwei")));
            const QString path = fileWith(tag, QStringLiteral("lying%1.mp3").arg(n++));
            ASSERT_FALSE(path.isEmpty());
            const QByteArray before = bytesOf(path);
            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            if (c.saves)
                EXPECT_EQ(tags.ID3V2Artist(), QString("Kuenstler Eins"));
            if (saveAs)
                ASSERT_EQ(tags.ID3V2SetFormatAndEncoding(qint16(saveAs), 0), 1);
            tags.ID3V2Title("Neuer Titel");
            const qint16 saved = tags.ID3V2SaveChangesToFile(path);
            if (!c.saves) {
                EXPECT_EQ(saved, 0);
                EXPECT_TRUE(bytesOf(path) == before) << "a refused save changes nothing";
                EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains("Das Tag ist beschädigt oder unvollständig."))
                    << tags.AUDIOGetLastErrorText().toStdString();
                continue;
            }
            ASSERT_EQ(saved, 1) << tags.AUDIOGetLastErrorText().toStdString();
            const QByteArray written = test::id3v2TagBytes(path);
            EXPECT_EQ(int(written.at(3)), saveAs ? 3 : 4);
            if (!saveAs)
                EXPECT_TRUE(written.contains(c.frame)) << "the frame no edit touched stays as it was";
            clsAudioGenie fresh;
            ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
            EXPECT_EQ(fresh.ID3V2Title(), QString("Neuer Titel"));
            EXPECT_EQ(fresh.ID3V2Artist(), QString("Kuenstler Eins"));
            EXPECT_EQ(fresh.ID3V2Album(), QString("Album Zwei"));
            EXPECT_EQ(fresh.ID3V2GetFrameCount(frameId("TPE1")), 1);
        }
    }
}

// ID3v2.4's unsynchronisation of the whole tag: its header flag says that every frame is unsynchronised (an FF is
// followed by a 00 where the next byte is 00 or E0 and above), the sizes count the unsynchronised bytes.
QByteArray unsynchronised(const QByteArray& data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        out += data.at(i);
        if (quint8(data.at(i)) == 0xFF && (i + 1 == data.size() || data.at(i + 1) == '\0' || quint8(data.at(i + 1)) >= 0xE0))
            out += '\0';
    }
    return out;
}

// Read as such, saved in its own version and as 2.3, with the ID3v1 tag beside it: what a reader reads after the save
// is what was meant, the comment with its FF bytes whole.
TEST(Id3v2Save, AVersion24TagUnsynchronisedAsAWholeIsReadAndSaved)
{
    const QByteArray text("Gr\xFC\xDF" "e \xFF\xE9t\xE9 \xFF");
    const QByteArray comment = QByteArray("\0eng", 4) + "Beschreibung\xFF" + '\0' + text;
    const QByteArray frames = frameV4("TIT2", latin1Text("Alt")) + frameV4("COMM", unsynchronised(comment))
                              + frameV4("TPE1", unsynchronised(latin1Text("K\xFF\xFFnstler")));
    ASSERT_TRUE(frames.contains(QByteArray("\xFF\0\0", 3))) << "the fixture holds unsynchronised bytes";
    QByteArray tag = tagOf(4, frames);
    tag[5] = char(0x80);
    const QString expectedComment = QString::fromLatin1(text);
    int n = 0;
    for (const int saveAs : {0, 3}) {
        SCOPED_TRACE(saveAs ? "saved as 2.3" : "saved as 2.4");
        const QString path = fileWith(tag, QStringLiteral("unsynchronised%1.mp3").arg(n++));
        ASSERT_FALSE(path.isEmpty());
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(tags.ID3V2GetComment(1), expectedComment);
        EXPECT_EQ(tags.ID3V2Artist(), QString::fromLatin1("K\xFF\xFFnstler"));
        if (saveAs)
            ASSERT_EQ(tags.ID3V2SetFormatAndEncoding(qint16(saveAs), 0), 1);
        tags.ID3V1Title("Neuer Titel");
        tags.ID3V2Title("Neuer Titel");
        const clsAudioGenie::Id3Save saved = tags.ID3SaveChangesToFile(path);
        ASSERT_EQ(saved.id3v2, 1) << saved.id3v2Error.toStdString();
        ASSERT_EQ(saved.id3v1, 1) << saved.id3v1Error.toStdString();
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(fresh.ID3V2Title(), QString("Neuer Titel"));
        EXPECT_EQ(fresh.ID3V2GetComment(1), expectedComment);
        EXPECT_EQ(fresh.ID3V2GetCommentDescription(1), QString::fromLatin1("Beschreibung\xFF"));
        EXPECT_EQ(fresh.ID3V2Artist(), QString::fromLatin1("K\xFF\xFFnstler"));
        EXPECT_EQ(fresh.ID3V1Title(), QString("Neuer Titel"));
    }
}

// A save of both tags that one of them refuses: the refusal names that tag alone, and the other is saved.
TEST(Id3v2Save, ARefusalNamesTheRefusedTagOnce)
{
    const QByteArray tag = tagOf(4, frameV4("TIT2", latin1Text("Alt")) + frameV4("TPE1", syncSafeSize(3) + latin1Text("K"), 0x01));
    const QString path = fileWith(tag, QStringLiteral("refused.mp3"));
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V1Title("Neuer Titel");
    tags.ID3V2Title("Neuer Titel");
    const clsAudioGenie::Id3Save saved = tags.ID3SaveChangesToFile(path);
    EXPECT_EQ(saved.id3v2, 0);
    EXPECT_TRUE(saved.id3v2Error.contains("Das Tag ist beschädigt oder unvollständig.")) << saved.id3v2Error.toStdString();
    EXPECT_EQ(saved.id3v1, 1) << saved.id3v1Error.toStdString();
    EXPECT_TRUE(test::id3v2TagBytes(path) == tag) << "the refused tag stays byte for byte";
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V1Title(), QString("Neuer Titel"));
}

// A text frame as taggers write it: Latin-1 in a version 2.3 tag, UTF-8 in a 2.4 tag.
QByteArray text3(const char* id, const QByteArray& text) { return frame(id, '\0' + text); }
QByteArray text4(const char* id, const QByteArray& text) { return frameV4(id, '\x03' + text); }

struct TaggerFile {
    const char* name;
    int version;
    std::vector<QByteArray> frames;
    const char* recordingTime; // what the tag gives for its recording time after a year of 1999
};

// Tags with full dates, as eyeD3 and mutagen write them.
std::vector<TaggerFile> taggerFiles()
{
    const QByteArray comment4 = frameV4("COMM", QByteArray("\x03" "eng" "\0" "Gut", 8));
    const QByteArray comment3 = frame("COMM", QByteArray("\0" "eng" "\0" "Gut", 8));
    return {
        {"2.4 with full dates", 4,
         {text4("TIT2", "Titel"), text4("TPE1", "K\xc3\xbcnstler"), text4("TALB", "Album"), text4("TDRC", "2001-05-12"),
          text4("TDOR", "1998-03-01"), text4("TCON", "Rock"), text4("TRCK", "3/12"), text4("TBPM", "120"),
          text4("TENC", "eyeD3"), comment4},
         "1999-05-12"},
        {"2.4 with a date and a time", 4,
         {text4("TIT2", "Titel"), text4("TDRC", "2001-05-12T10:30:00"), text4("TDOR", "1998"), text4("TPE1", "Band")},
         "1999-05-12T10:30:00"},
        {"2.3 with TDAT and TIME", 3,
         {text3("TIT2", "Titel"), text3("TPE1", "K\xfcnstler"), text3("TYER", "2001"), text3("TDAT", "1205"),
          text3("TIME", "1030"), text3("TORY", "1998"), text3("TRDA", "12. Mai 2001"), text3("TCON", "(17)"),
          text3("TRCK", "3"), comment3},
         "1999"},
    };
}

QByteArray idOf(const QByteArray& frame) { return frame.left(4); }

// Every field the tag editor writes (and a recording time, through the binding), on files as common taggers
// write them: the edit lands, the dates it sets through the other version's frames among them, and every
// frame it does not touch comes back byte for byte.
TEST(Id3v2Save, EachEditorFieldLandsInTaggersFilesAndTheOtherFramesStay)
{
    struct Edit {
        const char* name;
        std::vector<QByteArray> touched;   // the ids it changes in either version
        std::vector<QByteArray> touched24; // and, besides, in a 2.4 tag
        std::function<void(clsAudioGenie&)> set;
        std::function<void(clsAudioGenie&, const TaggerFile&)> check;
        std::vector<QByteArray> touched23 = {}; // in a 2.3 tag
    };
    const Edit edits[] {
        {"Titel", {"TIT2"}, {}, [](clsAudioGenie& t) { t.ID3V2Title("Neu"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2Title(), QString("Neu")); }},
        {"Interpret", {"TPE1"}, {}, [](clsAudioGenie& t) { t.ID3V2Artist("Chor"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2Artist(), QString("Chor")); }},
        {"Album", {"TALB"}, {}, [](clsAudioGenie& t) { t.ID3V2Album("Platte"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2Album(), QString("Platte")); }},
        // The recording dates of TRDA, a text of the old date, go with it.
        {"Jahr", {"TYER"}, {"TDRC"}, [](clsAudioGenie& t) { t.ID3V2Year("1999"); },
         [](clsAudioGenie& t, const TaggerFile& f) {
             EXPECT_EQ(t.ID3V2Year(), QString("1999"));
             EXPECT_EQ(t.ID3V2RecordingTime(), QString(f.recordingTime));
             EXPECT_EQ(t.ID3V2RecordingDate(), QString());
         },
         {"TRDA"}},
        {"Originaljahr", {"TORY"}, {"TDOR"}, [](clsAudioGenie& t) { t.ID3V2OriginalReleaseYear("1997"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2OriginalReleaseYear(), QString("1997")); }},
        {"Jahr und Originaljahr", {"TYER", "TORY"}, {"TDRC", "TDOR"},
         [](clsAudioGenie& t) {
             t.ID3V2Year("1999");
             t.ID3V2OriginalReleaseYear("1997");
         },
         [](clsAudioGenie& t, const TaggerFile&) {
             EXPECT_EQ(t.ID3V2Year(), QString("1999"));
             EXPECT_EQ(t.ID3V2OriginalReleaseYear(), QString("1997"));
         },
         {"TRDA"}},
        // Through the binding: a 2.3 tag gets its year, date and time from the stamp.
        {"Aufnahmezeit", {"TDRC"}, {}, [](clsAudioGenie& t) { t.ID3V2RecordingTime("1997-06-01T08:15"); },
         [](clsAudioGenie& t, const TaggerFile& f) {
             EXPECT_EQ(t.ID3V2Year(), QString("1997"));
             if (f.version == 4)
                 EXPECT_EQ(t.ID3V2RecordingTime(), QString("1997-06-01T08:15"));
             else
                 EXPECT_EQ(t.ID3V2Date() + t.ID3V2Time(), QString("01060815"));
         },
         {"TYER", "TDAT", "TIME"}},
        {"Stil", {"TCON"}, {}, [](clsAudioGenie& t) { t.ID3V2Genre("Jazz"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2Genre(), QString("Jazz")); }},
        {"Track", {"TRCK"}, {}, [](clsAudioGenie& t) { t.ID3V2Track("7"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2Track(), QString("7")); }},
        {"BPM", {"TBPM"}, {}, [](clsAudioGenie& t) { t.ID3V2BeatsPerMinute("98"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2BeatsPerMinute(), QString("98")); }},
        {"Encoder", {"TENC"}, {}, [](clsAudioGenie& t) { t.ID3V2Encoder("Sonavi"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2Encoder(), QString("Sonavi")); }},
        {"Bewertung", {}, {}, [](clsAudioGenie& t) { t.ID3V2AddComment("ENG", "Bewertung", "5"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_GE(t.ID3V2GetComments(), 1); }},
        {"Liedtext", {}, {}, [](clsAudioGenie& t) { t.ID3V2AddLyric("ENG", "Sonavi_Lyrics", "La la"); },
         [](clsAudioGenie& t, const TaggerFile&) { EXPECT_EQ(t.ID3V2GetLyric(1), QString("La la")); }},
    };
    int n = 0;
    for (const TaggerFile& file : taggerFiles()) {
        QByteArray frames;
        for (const QByteArray& f : file.frames)
            frames += f;
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(file.name) + ", " + edit.name);
            const QString path = fileWith(tagOf(file.version, frames), QStringLiteral("tagger%1.mp3").arg(n++));
            ASSERT_FALSE(path.isEmpty());
            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            edit.set(tags);
            ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
            const QByteArray tag = test::id3v2TagBytes(path);
            EXPECT_EQ(int(tag.at(3)), file.version);
            std::vector<QByteArray> touched = edit.touched;
            const std::vector<QByteArray>& more = file.version == 4 ? edit.touched24 : edit.touched23;
            touched.insert(touched.end(), more.begin(), more.end());
            qsizetype at = 0;
            for (const QByteArray& kept : file.frames) {
                if (std::find(touched.begin(), touched.end(), idOf(kept)) != touched.end())
                    continue;
                at = tag.indexOf(kept, at);
                EXPECT_GE(at, 0) << idOf(kept).toStdString() << " changed or moved: " << tag.toHex().toStdString();
            }
            for (const char* date : {"TDRC", "TYER", "TDOR", "TORY"})
                EXPECT_LE(tag.count(date), 1) << date << " twice";
            clsAudioGenie fresh;
            ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
            edit.check(fresh, file);
        }
    }
}

// A version 2.3 text frame as mutagen writes it: UTF-16 with a byte order mark and a closing zero.
QByteArray utf16Frame(const char* id, const QString& text)
{
    QByteArray body("\x01\xff\xfe", 3);
    for (const QChar c : text)
        body.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return frame(id, body + QByteArray(2, '\0'));
}

// A year edit lands in every date frame of the tag that carries the year, and the save gives the tag the one
// date of its version, every other frame byte for byte. A program that saves mutagen's tags as version 2.3
// without converting them leaves the date in a time stamp, which 2.3 does not know, alone or beside a TYER:
// the stamp takes the year, and the save writes year, date and time from it. In a 2.4 stamp of several values
// the first takes the year; a 2.4 tag holding 2.3's year and date gets a stamp of both. The recording dates of
// TRDA, a text of the old date, go with a new year. A cleared year takes the whole recording date with it, in
// every form and every value. A 2.2 tag is saved as 2.3, its date as 2.3's year, date and time. mutagen and
// ffprobe read one date of the new year, or none, and nothing of the old one.
TEST(Id3v2Save, AYearEditLeavesOneDateThatEveryReaderReadsAsTheNewYear)
{
    struct Case {
        const char* name;
        int version;
        QByteArray dates;              // the date frames before the save, between the others
        const char* year;
        std::vector<QByteArray> after; // the date frames after the save
        bool original = false;         // the original release year, not the year
    };
    const QByteArray dates23 = text3("TYER", "2001") + text3("TDAT", "1205") + text3("TIME", "1345")
                               + text3("TRDA", "12 May 2001");
    const QByteArray dates22 = frame22("TYE", latin1Text("2001")) + frame22("TDA", latin1Text("1205"))
                               + frame22("TIM", latin1Text("1345"));
    const QByteArray twoValues = text4("TDRC", QByteArray("2001-05-12\0" "2003", 15));
    const Case cases[] {
        {"stamp with a time", 3, utf16Frame("TDRC", "2001-05-12T13:45"), "1999",
         {text3("TYER", "1999"), text3("TDAT", "1205"), text3("TIME", "1345")}},
        {"stamp with a date", 3, utf16Frame("TDRC", "2001-05-12"), "1999",
         {text3("TYER", "1999"), text3("TDAT", "1205")}},
        {"stamp of a year", 3, utf16Frame("TDRC", "2001"), "1999", {text3("TYER", "1999")}},
        {"stamp cleared", 3, utf16Frame("TDRC", "2001-05-12T13:45"), "", {}},
        {"stamp and year", 3, utf16Frame("TDRC", "2001-05-12") + text3("TYER", "2001"), "1999",
         {text3("TYER", "1999"), text3("TDAT", "1205")}},
        {"year and stamp cleared", 3, text3("TYER", "2001") + utf16Frame("TDRC", "2001-05-12T13:45"), "", {}},
        {"original stamp and year", 3, utf16Frame("TDOR", "1998-03-01") + text3("TORY", "1998"), "1997",
         {text3("TORY", "1997")}, true},
        {"year, date, time and recording dates", 3, dates23, "1999",
         {text3("TYER", "1999"), text3("TDAT", "1205"), text3("TIME", "1345")}},
        {"year, date, time and recording dates cleared", 3, dates23, "", {}},
        {"year and date cleared", 3, text3("TYER", "2001") + text3("TDAT", "1205"), "", {}},
        {"original year cleared", 3, text3("TORY", "1998"), "", {}, true},
        {"2.4 stamp of two values", 4, twoValues, "1999", {text4("TDRC", QByteArray("1999-05-12\0" "2003", 15))}},
        {"2.4 stamp of two values cleared", 4, twoValues, "", {}},
        {"2.4 stamp with a time cleared", 4, text4("TDRC", "2001-05-12T13:45"), "", {}},
        {"2.4 stamp of a month cleared", 4, text4("TDRC", "2001-05"), "", {}},
        {"2.4 stamp of a year cleared", 4, text4("TDRC", "2001"), "", {}},
        {"2.4 stamp and recording dates", 4, text4("TDRC", "2001-05-12") + text4("TRDA", "12 May 2001"), "1999",
         {text4("TDRC", "1999-05-12")}},
        {"2.4 original stamp cleared", 4, text4("TDOR", "1998-03-01"), "", {}, true},
        {"2.4 tag with 2.3's year and date", 4,
         frameV4("TYER", QByteArray("\0" "2001", 5)) + frameV4("TDAT", QByteArray("\0" "1205", 5)), "1999",
         {frameV4("TDRC", QByteArray("\0" "1999-05-12", 11))}},
        {"2.4 tag with 2.3's year and date cleared", 4,
         frameV4("TYER", QByteArray("\0" "2001", 5)) + frameV4("TDAT", QByteArray("\0" "1205", 5)), "", {}},
        {"2.4 tag with 2.3's year, date and time", 4,
         frameV4("TYER", QByteArray("\0" "2001", 5)) + frameV4("TDAT", QByteArray("\0" "1205", 5))
             + frameV4("TIME", QByteArray("\0" "1030", 5)),
         "1999", {frameV4("TDRC", QByteArray("\0" "1999-05-12T10:30", 17))}},
        {"2.2 year, date and time kept", 2, dates22, "2001",
         {text3("TYER", "2001"), text3("TDAT", "1205"), text3("TIME", "1345")}},
        {"2.2 year, date and time", 2, dates22, "1999",
         {text3("TYER", "1999"), text3("TDAT", "1205"), text3("TIME", "1345")}},
        {"2.2 year, date and time cleared", 2, dates22, "", {}},
        {"2.2 original year", 2, frame22("TOR", latin1Text("1998")), "1997", {text3("TORY", "1997")}, true},
    };
    // UTF-16 frames of either version, as mutagen writes them, and Latin-1 frames of a 2.2 tag, which come
    // back as those of 2.3.
    const std::vector<QByteArray> others {utf16Frame("TIT2", "Titel"), utf16Frame("TPE1", "Band"),
                                          utf16Frame("TALB", "Album"), utf16Frame("TCON", "Rock")};
    const std::vector<QByteArray> others22 {frame22("TT2", latin1Text("Titel")), frame22("TP1", latin1Text("Band")),
                                            frame22("TAL", latin1Text("Album")), frame22("TCO", latin1Text("Rock"))};
    const std::vector<QByteArray> others22After {text3("TPE1", "Band"), text3("TALB", "Album"), text3("TCON", "Rock")};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.year);
        const std::vector<QByteArray>& before = c.version == 2 ? others22 : others;
        const QString path = fileWith(tagOf(c.version, before[0] + before[1] + before[2] + c.dates + before[3]),
                                      QStringLiteral("stamp%1.mp3").arg(n++));
        ASSERT_FALSE(path.isEmpty());
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        const auto read = [&c](clsAudioGenie& t) {
            return c.original ? t.ID3V2OriginalReleaseYear() : t.ID3V2Year();
        };
        const QString old = c.original ? "1998" : "2001";
        if (c.dates.contains(old.toLatin1()))
            ASSERT_EQ(read(tags), old);
        // Either year member.
        if (c.original)
            tags.ID3V2OriginalReleaseYear(c.year);
        else if (n % 2)
            tags.ID3V2Year(c.year);
        else
            tags.ID3V2TextFrame(frameId("TYER"), c.year);
        EXPECT_EQ(read(tags), QString(c.year)) << "pending";
        // The year left as it was is no change: the title makes one.
        if (c.version == 2)
            tags.ID3V2Title("Neuer Titel");
        ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

        const QByteArray tag = test::id3v2TagBytes(path);
        EXPECT_EQ(int(tag.at(3)), std::max(c.version, 3));
        qsizetype at = 0;
        for (const QByteArray& kept : c.version == 2 ? others22After : others) {
            at = tag.indexOf(kept, at);
            EXPECT_GE(at, 0) << idOf(kept).toStdString() << " changed or moved: " << tag.toHex().toStdString();
        }
        for (const char* id : {"TYER", "TDAT", "TIME", "TRDA", "TDRC", "TORY", "TDOR"}) {
            const auto made =
                std::find_if(c.after.begin(), c.after.end(), [&](const QByteArray& d) { return idOf(d) == id; });
            EXPECT_EQ(tag.count(id), made == c.after.end() ? 0 : 1) << id << ": " << tag.toHex().toStdString();
            if (made != c.after.end())
                EXPECT_TRUE(tag.contains(*made)) << id << ": " << tag.toHex().toStdString();
        }
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(read(fresh), QString(c.year));
        EXPECT_EQ(fresh.ID3V2Artist(), QString("Band"));
        EXPECT_EQ(fresh.ID3V2Title(), QString(c.version == 2 ? "Neuer Titel" : "Titel"));
        if (!c.original) {
            QStringList gone;
            if (old != c.year)
                gone << old;
            if (QString(c.year).isEmpty())
                gone << "1205" << "1345";
            EXPECT_TRUE(test::othersReadOneDate(path, c.year, gone));
        } else {
            EXPECT_TRUE(test::othersReadOneDate(path, {}, {old}));
        }
    }
}

// A 2.2 tag is saved as 2.3: each frame with a form there keeps its fields, the volume and equaliser
// frames among them, and a link names the frame it links to by its later id; the encrypted meta frame, which
// no later version knows, goes.
TEST(Id3v2Save, AVersion22TagIsSavedAs23WithEachFrameThatHasA23Form)
{
    const QByteArray volume("\x03\x10\x01\x00\x01\x00", 6);
    const QByteArray equaliser("\x10\x80\x64\x00\x10", 5);
    const QByteArray frames = frame22("TT2", latin1Text("Titel")) + frame22("TP1", latin1Text("Band"))
                              + frame22("TSI", latin1Text("1234")) + frame22("RVA", volume) + frame22("EQU", equaliser)
                              + frame22("CRM", QByteArray("a@b\0x\0\x01\x02", 9))
                              + frame22("COM", QByteArray("\0engd\0Gut", 9)) + frame22("PIC", QByteArray("\0PNG\x03\0xyz", 9))
                              + frame22("LNK", QByteArray("PIChttps://example.org/bild\0Cover", 33));
    const QString path = fileWith(tagOf(2, frames), QStringLiteral("v22.mp3"));
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Title("Neuer Titel");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    const QByteArray tag = test::id3v2TagBytes(path);
    EXPECT_EQ(int(tag.at(3)), 3);
    for (const QByteArray& kept : {text3("TPE1", "Band"), text3("TSIZ", "1234"), frame("RVAD", volume),
                                   frame("EQUA", equaliser), frame("COMM", QByteArray("\0engd\0Gut", 9)),
                                   frame("APIC", QByteArray("\0image/png\0\x03\0xyz", 16)),
                                   frame("LINK", QByteArray("APIChttps://example.org/bild\0Cover", 34))})
        EXPECT_TRUE(tag.contains(kept)) << idOf(kept).toStdString() << ": " << tag.toHex().toStdString();
    EXPECT_FALSE(tag.contains("CRM")) << tag.toHex().toStdString();
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2Title(), QString("Neuer Titel"));
    EXPECT_EQ(fresh.ID3V2Size(), QString("1234"));
    EXPECT_EQ(fresh.ID3V2GetLinkedInformationFrameIdentifier(1), frameId("APIC"));
    EXPECT_EQ(fresh.ID3V2GetLinkedInformationURL(1), QString("https://example.org/bild"));
}

// Every frame of a 2.2 tag is saved under the id ID3v2.3 gives it, with its fields (TagLib's own table takes TOA
// for the original album and TXT for the original lyricist): each text and URL frame, and the other frames
// whose fields 2.3 keeps as they are. mutagen reads the original and lyricist frames under those ids.
TEST(Id3v2Save, EachVersion22FrameIsSavedUnderItsVersion23Id)
{
    const char* const texts[][3] {
        {"TAL", "TALB", "Album"}, {"TBP", "TBPM", "120"}, {"TCM", "TCOM", "Bach"}, {"TCO", "TCON", "Rock"},
        {"TCR", "TCOP", "2001 Label"}, {"TDA", "TDAT", "1205"}, {"TDY", "TDLY", "250"}, {"TEN", "TENC", "lame"},
        {"TFT", "TFLT", "MPG/3"}, {"TIM", "TIME", "1345"}, {"TKE", "TKEY", "Am"}, {"TLA", "TLAN", "ger"},
        {"TLE", "TLEN", "2000"}, {"TMT", "TMED", "CD"}, {"TOA", "TOPE", "Urinterpret"}, {"TOF", "TOFN", "alt.mp3"},
        {"TOL", "TOLY", "Urtexter"}, {"TOR", "TORY", "1998"}, {"TOT", "TOAL", "Uralbum"}, {"TP1", "TPE1", "Band"},
        {"TP2", "TPE2", "Orchester"}, {"TP3", "TPE3", "Dirigent"}, {"TP4", "TPE4", "Remix"}, {"TPA", "TPOS", "1/2"},
        {"TPB", "TPUB", "Verlag"}, {"TRC", "TSRC", "DEA120000001"}, {"TRD", "TRDA", "12. Mai"}, {"TRK", "TRCK", "3/12"},
        {"TSI", "TSIZ", "4096"}, {"TSS", "TSSE", "-V 2"}, {"TT1", "TIT1", "Gruppe"}, {"TT2", "TIT2", "Titel"},
        {"TT3", "TIT3", "Untertitel"}, {"TXT", "TEXT", "Texter"}, {"TYE", "TYER", "2001"},
        {"WAF", "WOAF", "https://example.org/datei"}, {"WAR", "WOAR", "https://example.org/band"},
        {"WAS", "WOAS", "https://example.org/quelle"}, {"WCM", "WCOM", "https://example.org/kauf"},
        {"WCP", "WCOP", "https://example.org/recht"}, {"WPB", "WPUB", "https://example.org/verlag"},
    };
    const QByteArray people("\0Produzent\0Hans", 15);
    const struct {
        const char* id22;
        const char* id23;
        QByteArray fields;
    } others[] {
        {"TXX", "TXXX", QByteArray("\0Quelle\0Platte", 14)},
        {"WXX", "WXXX", QByteArray("\0Seite\0https://example.org", 26)},
        {"COM", "COMM", QByteArray("\0engd\0Gut", 9)},
        {"ULT", "USLT", QByteArray("\0engd\0La la", 11)},
        {"UFI", "UFID", QByteArray("https://example.org\0" "1234", 24)},
        {"CNT", "PCNT", QByteArray("\0\0\0\x07", 4)},
        {"POP", "POPM", QByteArray("a@b\0\x80\0\0\0\x02", 9)},
        {"IPL", "IPLS", people},
        {"BUF", "RBUF", QByteArray("\0\x10\0\x01", 4)},
        {"CRA", "AENC", QByteArray("a@b\0\0\x01\0\x02xy", 10)},
        {"MCI", "MCDI", QByteArray("\x01\x02\x03\x04", 4)},
        {"REV", "RVRB", QByteArray("\0\x10\0\x20\x01\x02\x03\x04\x05\x06\x07\x08", 12)},
        {"GEO", "GEOB", QByteArray("\0text/plain\0a.txt\0Notiz\0Inhalt", 31)},
    };
    QByteArray frames;
    for (const auto& t : texts) {
        const bool url = t[0][0] == 'W';
        frames += frame22(t[0], url ? QByteArray(t[2]) : latin1Text(t[2]));
    }
    for (const auto& o : others)
        frames += frame22(o.id22, o.fields);
    const QString path = fileWith(tagOf(2, frames), QStringLiteral("v22ids.mp3"));
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2OriginalArtist(), QString("Urinterpret"));
    EXPECT_EQ(tags.ID3V2TextWriter(), QString("Texter"));
    tags.ID3V2Title("Neuer Titel");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    const QByteArray tag = test::id3v2TagBytes(path);
    EXPECT_EQ(int(tag.at(3)), 3);
    for (const auto& t : texts) {
        if (QByteArray(t[1]) == "TIT2")
            continue;
        const bool url = t[1][0] == 'W';
        const QByteArray saved = frame(t[1], url ? QByteArray(t[2]) : latin1Text(t[2]));
        EXPECT_EQ(tag.count(saved), 1) << t[0] << " -> " << t[1] << ": " << tag.toHex().toStdString();
    }
    for (const auto& o : others)
        EXPECT_EQ(tag.count(frame(o.id23, o.fields)), 1) << o.id22 << " -> " << o.id23 << ": " << tag.toHex().toStdString();
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2OriginalArtist(), QString("Urinterpret"));
    EXPECT_EQ(fresh.ID3V2TextWriter(), QString("Texter"));
    EXPECT_EQ(fresh.ID3V2OriginalAlbum(), QString("Uralbum"));
    EXPECT_EQ(fresh.ID3V2OriginalTextwriter(), QString("Urtexter"));
    const QStringList read = test::tagsReadByOthers(path);
    for (const char* line : {"TOPE Urinterpret", "TEXT Texter", "TOAL Uralbum", "TOLY Urtexter"})
        EXPECT_TRUE(read.contains(QString(line))) << line << " in: " << read.join(QStringLiteral("; ")).toStdString();

    // Involved people edited are 2.4's, as in a tag of any other version.
    const QString edited = fileWith(tagOf(2, frame22("IPL", people)), QStringLiteral("v22people.mp3"));
    ASSERT_FALSE(edited.isEmpty());
    clsAudioGenie editing;
    ASSERT_EQ(editing.AUDIOAnalyzeFile(edited), 1);
    editing.ID3V2InvolvedPeopleList("Mischung");
    ASSERT_EQ(editing.ID3V2SaveChangesToFile(edited), 1) << editing.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie again;
    ASSERT_EQ(again.AUDIOAnalyzeFile(edited), 1);
    EXPECT_EQ(again.ID3V2InvolvedPeopleList(), QString("Mischung"));
}

// ffmpeg's own tag (2.4, the date a stamp of the year) and mutagen's stamps: a new year and a cleared one, as
// the other readers read them.
TEST(Id3v2Save, AYearEditOfFfmpegsTagLeavesOneDateOrNone)
{
    for (const char* year : {"1999", ""}) {
        SCOPED_TRACE(year);
        const QString path = test::makeWithFfmpeg(QStringLiteral("ffmpeg%1.mp3").arg(year),
                                                  {"-metadata", "title=Titel", "-metadata", "date=2001"});
        ASSERT_FALSE(path.isEmpty()) << "ffmpeg missing?";
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        ASSERT_EQ(tags.ID3V2Year(), QString("2001"));
        tags.ID3V2Year(year);
        ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(fresh.ID3V2Year(), QString(year));
        EXPECT_EQ(fresh.ID3V2Title(), QString("Titel"));
        EXPECT_TRUE(test::othersReadOneDate(path, year, {"2001"}));
    }
}

// A picture of many MB is held once while the frames a save keeps are walked: each frame's bytes are those
// of the tag read, not a copy.
TEST(Id3v2Save, TheWalkedFramesShareTheBytesOfTheTag)
{
    const QByteArray picture = frame("APIC", QByteArray("\0image/png\0\x03\0", 14) + QByteArray(1 << 20, '\x33'));
    for (const QByteArray& tag : {tagOf(3, frame("TIT2", latin1Text("T")) + picture), tagOf(4, frameV4("TIT2", latin1Text("T")))}) {
        const std::vector<platform::tags::RawId3v2Frame> frames = platform::tags::rawId3v2Frames(tag);
        ASSERT_FALSE(frames.empty());
        for (const platform::tags::RawId3v2Frame& f : frames) {
            EXPECT_GE(f.payload.constData(), tag.constData());
            EXPECT_LE(f.payload.constData() + f.payload.size(), tag.constData() + tag.size());
        }
    }
}

} // namespace
} // namespace sonavi
