// MPEG files whose first frame is not right behind one ID3v2 tag: what players take, the binding takes.
#include "other_formats.h"
#include "tag_files.h"
#include "support/bytes_read.h"
#include "platform/audio/decoder.h"
#include "tags/clsAudioGenie.h"

#include <QRandomGenerator>
#include <taglib/id3v2tag.h>
#include <tuple>

namespace sonavi {
namespace {

// An ID3v2.3 tag of one TIT2 frame and the given padding, as a second tag written by hand.
QByteArray handMadeTag(const QByteArray& title, int padding)
{
    QByteArray frame = QByteArray("\0", 1) + title; // Latin-1 text
    QByteArray body = "TIT2";
    for (int shift : {24, 16, 8, 0})
        body += char((frame.size() >> shift) & 0xFF);
    body += QByteArray(2, '\0') + frame + QByteArray(padding, '\0');
    QByteArray tag("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        tag += char((body.size() >> shift) & 0x7F);
    return tag + body;
}

struct StrangeStart {
    const char* name;
    QByteArray before; // bytes before the audio
    const char* title; // the ID3v2 title read, "" without one
};

TEST(MpegStart, FilesWithJunkGapsOrTwoTagsBeforeTheFirstFrameAreMpegAudio)
{
    const QString plain = test::freshMp3("plain.mp3");
    ASSERT_FALSE(plain.isEmpty());
    QFile plainFile(plain);
    ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
    const QByteArray audio = plainFile.readAll();
    ASSERT_FALSE(audio.startsWith("ID3"));

    const QString tagged = test::freshMp3("tagged.mp3");
    ASSERT_TRUE(test::editId3v2(tagged, [](TagLib::ID3v2::Tag& t) { t.setTitle("Erster"); }));
    const QByteArray tag = test::id3v2TagBytes(tagged);
    ASSERT_FALSE(tag.isEmpty());

    const StrangeStart cases[] = {
        {"junk before the first frame", QByteArray(3000, 'j'), ""},
        {"a gap after the tag", tag + QByteArray(3000, '\0'), "Erster"},
        {"two stacked tags", tag + handMadeTag("Zweiter", 3000), "Erster"},
        {"junk and then a tag", QByteArray(463, 'j') + tag, "Erster"},
        {"a second tag right behind the first", tag + handMadeTag("Zweiter", 0), "Erster"},
    };
    for (const StrangeStart& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::writeFile("strange.mp3", c.before + audio);
        ASSERT_FALSE(path.isEmpty());
        clsAudioGenie tags;
        EXPECT_EQ(tags.AUDIOAnalyzeFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
        EXPECT_EQ(tags.ID3V2Title(), QString(c.title));
        EXPECT_EQ(tags.AUDIOGetSampleRate(), 44100);
        EXPECT_EQ(tags.AUDIOGetBitrate(), 128);
        EXPECT_NEAR(tags.AUDIOGetDuration(), 1.0, 0.1);
        EXPECT_NE(audio::openDecoder(path), nullptr) << "the decks play it";
    }
}

// A deck that loads a large file, or a tooltip over it, waits for the tag reading: a file that is no sound
// is refused from its first bytes, not looked through; an MP3 that long is still read.
TEST(MpegStart, ALargeFileThatIsNoSoundIsRefusedFromItsStart)
{
    const qsizetype size = 16 << 20;
    QByteArray noise(size, '\0');
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(noise.data()), size / 4);
    const QString plain = test::freshMp3("plain.mp3");
    ASSERT_FALSE(plain.isEmpty());
    const QByteArray audio = test::fileBytes(plain);
    QByteArray longMp3;
    while (longMp3.size() < size)
        longMp3 += audio;
    // An ID3v2 header that claims 256 MB: no frame can follow a tag that runs past the file's end.
    const QByteArray past("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10);
    const QByteArray pastTheEnd = past + QByteArray(size - 10, '\0');
    // MPEG-1 layer I frames whose second header byte is 0xFF, which TagLib takes for no frame: it looks on
    // for a tag and finds the header 463 bytes in.
    QByteArray layerOne(312, '\0');
    layerOne.replace(0, 4, QByteArray("\xFF\xFF\x90\x00", 4));
    QByteArray framesThenTag = layerOne.repeated(size / layerOne.size() + 1).left(size);
    framesThenTag.replace(463, past.size(), past);
    // A tag that fits, with nothing behind it that TagLib takes for a frame.
    QByteArray fittingTag = QByteArray("ID3\x04\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        fittingTag += char(((size - 2000) >> shift) & 0x7F);
    fittingTag += noise.left(size - fittingTag.size());
    // ID3v2 tags one behind the other, which TagLib takes for one tag and reads whole: small ones, and ones
    // larger than a read.
    const auto stacked = [size](const QByteArray& tag) { return tag.repeated(size / tag.size()); };
    for (const auto& [name, bytes, format] :
         {std::tuple("zeros", QByteArray(size, '\0'), 0), std::tuple("noise", noise, 0),
          std::tuple("small tags one behind the other", stacked(handMadeTag("Zweiter", 0)), 0),
          std::tuple("large tags one behind the other", stacked(handMadeTag("Zweiter", 40000)), 0),
          std::tuple("a tag past the end", pastTheEnd, 0), std::tuple("frames, then a tag past the end", framesThenTag, 0),
          std::tuple("a tag that leaves noise behind it", fittingTag, 0), std::tuple("long MP3", longMp3, 1)}) {
        const QString path = test::writeFile("large.mp3", bytes);
        ASSERT_FALSE(path.isEmpty());
        const qint64 before = test::bytesRead();
        clsAudioGenie tags;
        EXPECT_EQ(tags.AUDIOAnalyzeFile(path), format) << name;
        if (format == 0)
            EXPECT_LT(test::bytesRead() - before, 256 << 10) << name;
    }
}

} // namespace
} // namespace sonavi
