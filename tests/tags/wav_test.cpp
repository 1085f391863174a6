// The WAV family: the INFO list, the DISP text, the format figures and the broadcast cart chunk.
#include "other_formats.h"
#include "platform/tags/frameid.h"
#include "tags/clsAudioGenie.h"
#include "support/file_bytes.h"

#include <QtEndian>
#include <map>

namespace sonavi {
namespace {

using test::le32;

// Builds one RIFF chunk: id, little-endian 32-bit size, data, and a zero byte when the data length
// is odd. The size counts the data without that pad byte, so "abc" is stored with size 3 but takes
// 8 + 3 + 1 = 12 bytes. Nested lists are made by passing chunks as the data of another chunk.
QByteArray chunk(const QByteArray& id, const QByteArray& data)
{
    return id + le32(quint32(data.size())) + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// The size in the head counts "WAVE" and the chunks but not its own eight bytes, so it equals the
// file length minus 8. The save test checks the same rule on the written file.
QByteArray riff(const QByteArray& chunks) { return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks; }

// The figures have to agree with each other: 2 channels of 16 bits give a block of 4 bytes, and
// 8000 blocks a second give 32000 bytes. The data is 16 bytes long, so no pad byte follows and
// mid(8) yields exactly the data.
QByteArray fmtChunk()
{
    QByteArray fmt;
    fmt += QByteArray::fromHex("0100"); // PCM
    fmt += QByteArray::fromHex("0200"); // stereo
    fmt += le32(8000) + le32(32000);
    fmt += QByteArray::fromHex("0400") + QByteArray::fromHex("1000"); // block align 4, 16 bits
    return chunk("fmt ", fmt);
}

// Lays out the fixed 2048 bytes of a cart chunk, with the free tag text behind them. Each replace
// swaps as many bytes as it inserts; a different length would shift the fields behind it. Unset
// fields stay zero and are expected to read as empty text.
QByteArray cartData(const QByteArray& tagText)
{
    QByteArray cart(2048, '\0');
    cart.replace(0, 4, "0101");
    cart.replace(4, 5, "Titel");
    cart.replace(68, 7, "Kuenstl");
    // The level reference is a signed binary number, not text; the getter is expected to give it
    // as "-12".
    qToLittleEndian<qint32>(-12, cart.data() + 680);
    // A post timer takes 8 bytes, a four-letter name and a 32-bit value, so timer n starts at 684
    // + 8 * n.
    cart.replace(684, 4, "SEG1");
    qToLittleEndian<quint32>(44100, cart.data() + 688);
    cart.replace(1024, 18, "http://example.org");
    return cart + tagText;
}

// id -> data of the top-level chunks, each id once.
std::map<QByteArray, QByteArray> chunksOf(const QByteArray& file)
{
    std::map<QByteArray, QByteArray> out;
    // Skips "RIFF", the size and "WAVE", 12 bytes in all.
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        // A size that runs past the end yields just the bytes that are there, and a repeated id
        // overwrites the earlier entry.
        out[file.mid(at, 4)] = file.mid(at + 8, size);
        // The pad byte is not part of the stored size and has to be stepped over separately, or
        // the next id would be read one byte early.
        at += 8 + size + (size % 2);
    }
    return out;
}

TEST(Wav, ReadsTheInfoListAndFiguresFfmpegWrote)
{
    const QString path = test::makeWithFfmpeg("title.wav", {"-c:a", "pcm_s16le", "-metadata", "title=Nacht",
                                                            "-metadata", "artist=Jürgen Möller"});
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg missing?";
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 13);
    EXPECT_EQ(tags.WAVName(), QString("Nacht"));
    EXPECT_EQ(tags.WAVArtist(), QString("Jürgen Möller"));
    // The frame number is the id read as a big-endian integer: 'I', 'A', 'R', 'T' are 49h, 41h,
    // 52h, 54h, and 49415254h is 1229017684.
    EXPECT_EQ(tags.WAVTextFrame(1229017684), QString("Jürgen Möller")) << "IART";
    EXPECT_TRUE(tags.WAVSoftware().startsWith("Lavf"));
    EXPECT_EQ(tags.WAVGetInfoChunkIDs(), QString("IART,INAM,ISFT"));
    EXPECT_EQ(tags.WAVGetFormatID(), 1);
    EXPECT_EQ(tags.WAVGetFormat(), QString("PCM"));
    // The remaining figures follow from one channel of 16 bits: a block is 2 bytes, and 88200
    // bytes a second means 44100 samples.
    EXPECT_EQ(tags.WAVGetChannels(), 1);
    EXPECT_EQ(tags.WAVGetBitsPerSample(), 16);
    EXPECT_EQ(tags.WAVGetBlockAlign(), 2);
    EXPECT_EQ(tags.WAVGetBytesPerSecond(), 88200);
    const QByteArray bytes = test::fileBytes(path);
    // The header reaches to the first audio byte, so it includes the id and the size of the data
    // chunk.
    EXPECT_EQ(tags.WAVGetHeaderSize(), bytes.indexOf("data") + 8);
    EXPECT_EQ(tags.WAVCartTitle(), QString()) << "no cart chunk";
}

// Puts chunks of unknown ids before and after the audio, changes INFO, cart and DISP in one save,
// then checks the result twice: in the raw bytes, and through a second object that has to read its
// values from the disk.
TEST(Wav, ASaveKeepsTheAudioAndEveryOtherChunkByteForByte)
{
    // 4003 bytes, an odd count, so the audio needs a pad byte that must not end up in its size.
    const QByteArray audio = QByteArray(4000, '\x11') + QByteArray(3, '\x22');
    const QByteArray odd("abc");
    const QByteArray info = "INFO" + chunk("INAM", "Alt\0") + chunk("ICMT", "bleibt\0");
    const QString path = test::writeFile(
        "cart.wav", riff(fmtChunk() + chunk("abcd", odd) + chunk("LIST", info) + chunk("cart", cartData("Zeile 1\r\n"))
                         + chunk("data", audio) + chunk("zzzz", "z")));
    ASSERT_FALSE(path.isEmpty());

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 13);
    EXPECT_EQ(tags.WAVCartVersion(), QString("0101"));
    EXPECT_EQ(tags.WAVCartTitle(), QString("Titel"));
    EXPECT_EQ(tags.WAVCartArtist(), QString("Kuenstl"));
    EXPECT_EQ(tags.WAVCartLevelReference(), QString("-12"));
    EXPECT_EQ(tags.WAVCartPostTimer0(), QString("SEG1 44100"));
    // Entry 16 of the cart table and post timer 0 are two ways to the same field.
    EXPECT_EQ(tags.WAVCartChunkEntry(16), tags.WAVCartPostTimer0());
    EXPECT_EQ(tags.WAVCartPostTimer3(), QString());
    EXPECT_EQ(tags.WAVCartURL(), QString("http://example.org"));
    EXPECT_EQ(tags.WAVCartTagText(), QString("Zeile 1\r\n"));
    EXPECT_EQ(tags.WAVName(), QString("Alt"));

    tags.WAVName("Neu");
    tags.WAVTextFrame(platform::tags::frameId("IXYZ"), "eigen");
    tags.WAVCartTitle("Neuer Titel");
    tags.WAVCartLevelReference("32767");
    tags.WAVCartPostTimer3("MRK3 7");
    // The new text has 13 characters against 9 before, so the cart chunk grows and what follows it
    // has to move.
    tags.WAVCartTagText("Längerer Text");
    tags.WAVDisplayText("Anzeige");
    ASSERT_EQ(tags.WAVSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    const QByteArray saved = test::fileBytes(path);
    EXPECT_EQ(qFromLittleEndian<quint32>(saved.constData() + 4), quint32(saved.size() - 8)) << "RIFF size";
    std::map<QByteArray, QByteArray> chunks = chunksOf(saved);
    EXPECT_EQ(chunks["fmt "], fmtChunk().mid(8));
    EXPECT_EQ(chunks["abcd"], odd);
    EXPECT_EQ(chunks["data"], audio);
    EXPECT_EQ(chunks["zzzz"], QByteArray("z"));
    const QByteArray cart = chunks["cart"];
    // Stops here if the fixed part is incomplete, because the reads below use fixed offsets into
    // it.
    ASSERT_GE(cart.size(), 2048);
    EXPECT_EQ(qFromLittleEndian<qint32>(cart.constData() + 680), 32767) << "binary level reference";
    // Timer 3 starts at 684 + 3 * 8 = 708, with its value four bytes further on.
    EXPECT_EQ(cart.mid(708, 4), QByteArray("MRK3"));
    EXPECT_EQ(qFromLittleEndian<quint32>(cart.constData() + 712), 7u);
    EXPECT_EQ(cart.mid(684, 4), QByteArray("SEG1")) << "untouched entries stay";

    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 13);
    EXPECT_EQ(other.WAVName(), QString("Neu"));
    // The comment was not set before the save, so it shows that rewriting the INFO list carries
    // over its other entries.
    EXPECT_EQ(other.WAVComment(), QString("bleibt"));
    EXPECT_EQ(other.WAVTextFrame(platform::tags::frameId("IXYZ")), QString("eigen"));
    EXPECT_EQ(other.WAVCartTitle(), QString("Neuer Titel"));
    EXPECT_EQ(other.WAVCartVersion(), QString("0101"));
    EXPECT_EQ(other.WAVCartTagText(), QString("Längerer Text"));
    EXPECT_EQ(other.WAVCartPostTimer3(), QString("MRK3 7"));
    EXPECT_EQ(other.WAVDisplayText(), QString("Anzeige"));
    EXPECT_EQ(other.WAVGetBlockAlign(), 4);
    EXPECT_EQ(other.WAVGetBytesPerSecond(), 32000);
}

// A save touches only the chunks it changes: the INFO list stays where it stood, before the audio, byte for
// byte when only the cart chunk changes.
TEST(Wav, AnInfoListStaysInItsPlace)
{
    // IART stands before INAM here, so a save that rebuilt the list in another order would show in
    // the byte comparison.
    const QByteArray info = "INFO" + chunk("IART", "Zweite\0") + chunk("INAM", "Erste\0");
    const QByteArray audio(1000, '\x33');
    const QString path = test::writeFile("info.wav", riff(fmtChunk() + chunk("LIST", info) + chunk("data", audio)));
    ASSERT_FALSE(path.isEmpty());
    const qsizetype infoAt = test::fileBytes(path).indexOf("LIST");

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 13);
    // The first save changes no INFO field, so the list must come through unaltered.
    tags.WAVCartTitle("Nur der Cart-Chunk");
    ASSERT_EQ(tags.WAVSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    QByteArray saved = test::fileBytes(path);
    EXPECT_EQ(saved.indexOf("LIST"), infoAt);
    EXPECT_EQ(saved.mid(infoAt + 8, info.size()), info) << "untouched, in its order";
    EXPECT_EQ(chunksOf(saved)["data"], audio);

    // The second save goes through the same object and makes the name longer, from "Erste" to
    // "Geändert". The list changes its size, yet must keep its start and leave the audio intact.
    tags.WAVName("Geändert");
    ASSERT_EQ(tags.WAVSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    saved = test::fileBytes(path);
    EXPECT_EQ(saved.indexOf("LIST"), infoAt) << "a changed list stays before the audio";
    EXPECT_LT(saved.indexOf("LIST"), saved.indexOf("data"));
    EXPECT_EQ(chunksOf(saved)["data"], audio);
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 13);
    EXPECT_EQ(fresh.WAVName(), QString("Geändert"));
    EXPECT_EQ(fresh.WAVArtist(), QString("Zweite"));
    EXPECT_EQ(fresh.WAVCartTitle(), QString("Nur der Cart-Chunk"));
}

// A recording cut short (or one whose data chunk claims FFFFFFFFh bytes) is saved with the length it has:
// nothing written after the audio becomes part of it.
TEST(Wav, ALastChunkThatClaimsMoreThanTheFileIsSavedWithItsRealLength)
{
    const QByteArray audio(700, '\x44');
    // The audio has 700 bytes; the chunk claims 800 in the first round and FFFFFFFFh in the
    // second.
    for (const quint32 claimed : {quint32(audio.size() + 100), quint32(0xFFFFFFFF)}) {
        QByteArray bytes = riff(fmtChunk() + chunk("data", audio));
        // Overwrites the size field, which follows the four letters of the id.
        qToLittleEndian<quint32>(claimed, bytes.data() + bytes.indexOf("data") + 4);
        const QString path = test::writeFile("short.wav", bytes);
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 13) << claimed;
        tags.WAVCartTitle("Gerettet");
        tags.WAVDisplayText("Anzeige");
        ASSERT_EQ(tags.WAVSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

        const QByteArray saved = test::fileBytes(path);
        std::map<QByteArray, QByteArray> chunks = chunksOf(saved);
        // chunksOf goes by the stored sizes, so an uncorrected claim would return the chunks added
        // behind the audio as part of it.
        EXPECT_EQ(chunks["data"], audio) << claimed << ": no chunk became audio";
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 13);
        EXPECT_EQ(fresh.WAVCartTitle(), QString("Gerettet")) << claimed;
        EXPECT_EQ(fresh.WAVDisplayText(), QString("Anzeige")) << claimed;
    }
}

// TagLib stops reading a WAV file at a chunk with an unreadable id or a size past the end; an INFO list written
// behind such a chunk would be lost to every reader. Such a save fails and leaves the file as it was.
TEST(Wav, AnInfoFieldSavedWhereNoReaderFindsItIsAFailedSave)
{
    const QByteArray garbage = QByteArray("\xff\xff\xff\xff", 4) + le32(6) + "xxxxxx";
    // A LIST chunk of another type, which must not be taken for an INFO list.
    const QByteArray notInfo = chunk("LIST", "adtl" + chunk("labl", "1234"));
    // The broken chunk stands before the audio in the first file and at the very end, behind the
    // other list, in the second.
    for (const QByteArray& body : {fmtChunk() + garbage + chunk("data", QByteArray(400, '\1')),
                                   fmtChunk() + chunk("data", QByteArray(400, '\1')) + notInfo + garbage}) {
        const QString path = test::writeFile("unlesbar.wav", riff(body));
        const QByteArray before = test::fileBytes(path);
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 13);
        tags.WAVName("Neuer Name");
        const qint16 saved = tags.WAVSaveChanges();
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 13);
        // Whichever way the save ends, its result has to match the file: success means a new
        // reader finds the name, failure means the bytes are unchanged. The last check then
        // demands the failure.
        if (saved)
            EXPECT_EQ(fresh.WAVName(), QString("Neuer Name")) << "a save reported as done is readable";
        else
            EXPECT_EQ(test::fileBytes(path), before) << "a failed save changes nothing";
        EXPECT_EQ(saved, 0) << "TagLib cannot read a list behind the broken chunk";
    }
}

TEST(Wav, CartEntriesOutsideTheTableAndShortChunks)
{
    // 100 bytes end inside the artist field, which starts at 68, so its 7 letters are still there
    // while the level reference at 680 is not.
    const QByteArray shortCart = cartData("").left(100);
    const QString path = test::writeFile("short.wav", riff(fmtChunk() + chunk("cart", shortCart)
                                                           + chunk("data", QByteArray(400, '\0'))));
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 13);
    EXPECT_EQ(tags.WAVCartTitle(), QString("Titel"));
    EXPECT_EQ(tags.WAVCartArtist(), QString("Kuenstl")) << "cut at the end of the chunk";
    EXPECT_EQ(tags.WAVCartLevelReference(), QString());
    EXPECT_EQ(tags.WAVCartTagText(), QString());
    // Valid entries run from 0 to 26, so 27 is the first one past the table; 40000 and -70000 do
    // not even fit into 16 bits.
    for (const qint32 index : {27, -1, 32767, 40000, -70000})
        EXPECT_EQ(tags.WAVCartChunkEntry(index), QString()) << index;

    // The setter returns nothing here, so the refusal surfaces at the next save, which fails once.
    // The save after it succeeds again.
    tags.WAVCartChunkEntry(27, "zu weit");
    EXPECT_EQ(tags.WAVSaveChanges(), 0) << "the refused write is not forgotten";
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    tags.WAVCartURL("http://x");
    ASSERT_EQ(tags.WAVSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 13);
    EXPECT_EQ(other.WAVCartURL(), QString("http://x"));
    EXPECT_EQ(other.WAVCartTitle(), QString("Titel"));
    EXPECT_EQ(chunksOf(test::fileBytes(path))["cart"].size(), 2048) << "the fixed part is whole now";

    // Another file's name is saved into only when it is a WAV file too.
    tags.WAVName("x");
    const QString mp3 = test::freshMp3();
    const QByteArray before = test::fileBytes(mp3);
    EXPECT_EQ(tags.WAVSaveChangesToFile(mp3), 0);
    EXPECT_EQ(test::fileBytes(mp3), before);
}

TEST(Wav, ATruncatedFileIsRefusedOrReadWithinItsBounds)
{
    const QByteArray whole = riff(fmtChunk() + chunk("cart", cartData("Text")) + chunk("data", QByteArray(800, '\1')));
    // The cuts fall behind the RIFF head, inside the format data, in the cart's early text fields,
    // in its later fixed part, and one byte before the end.
    for (const qsizetype cut : {qsizetype(12), qsizetype(30), qsizetype(100), qsizetype(1500), whole.size() - 1}) {
        const QString path = test::writeFile("cut.wav", whole.left(cut));
        clsAudioGenie tags;
        // The result is ignored on purpose: the calls below have to cope with a refused file as
        // well as a partly read one. The test has no expectations and passes if it runs to its
        // end.
        tags.AUDIOAnalyzeFile(path);
        for (int i = 0; i < 27; ++i)
            tags.WAVCartChunkEntry(i);
        tags.WAVGetBlockAlign();
        tags.WAVGetHeaderSize();
        tags.WAVCartTagText("x");
        tags.WAVSaveChanges();
    }
}

} // namespace
} // namespace sonavi
