// Saves of damaged or unusual ID3v2 tags: frames TagLib cannot write back as they came, a tag that does not
// start the file, and edits that TagLib drops without saying so.
#include "tag_files.h"
#include "platform/tags/frameid.h"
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
// byte goes), an encrypted one its bytes, moved into the other version's layout where the save changes it.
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

// Encoding bytes no encoding has (a fuzzer found 39 and 110) never reach TagLib's enum of encodings: the
// frames are saved as UTF-16, the first setter and the save run clean under the sanitizers.
TEST(Id3v2Save, FramesWithAnEncodingByteBeyondTheKnownOnesAreSavedAsUtf16)
{
    const QByteArray frames = frame("TIT2", QByteArray("\x27Ti", 3)) + frame("TPE1", QByteArray("\x6EKu", 3))
                              + frame("COMM", QByteArray("\x6E" "eng" "d\0t", 8)) + frame("TYER", latin1Text("1999"))
                              + frame("APIC", QByteArray("\x6E" "image/png\0" "\x03" "d\0" "PNGDATA", 21))
                              + QByteArray(32, '\0');
    const auto n = quint32(frames.size());
    const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
    const QString path = fileWith(QByteArray("ID3\x03\x00\x00", 6) + QByteArray(size, 4) + frames, "encoding.mp3");
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Album("Album");
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
    const QByteArray tag = test::id3v2TagBytes(path);
    for (const char* id : {"TIT2", "TPE1", "COMM", "APIC"}) {
        const qsizetype at = tag.indexOf(id);
        ASSERT_GE(at, 0) << id;
        EXPECT_EQ(int(tag.at(at + 10)), 1) << id << " is UTF-16 now";
    }
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2Album(), QString("Album"));
    EXPECT_EQ(fresh.ID3V2Year(), QString("1999"));
    EXPECT_TRUE(tag.contains("PNGDATA"));
}

} // namespace
} // namespace sonavi
