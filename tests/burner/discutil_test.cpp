// The disc tables and the small file questions of the utility routines.
#include "simfixture.h"
#include "support/pipewatch.h"
#include "util/modMMCUtil.h"

#include <QFile>
#include <QtEndian>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace discwright::sim {
namespace {

// Feeds hand-made CD-Text packs, tables of contents, raw sectors and sound files to the utility
// routines and checks what they read out of them. Two small builders produce the CD-Text replies:
// one lays out a single pack, the other joins packs behind a reply header and hands the bytes to
// the parser. Only the disc tables need the simulated drive; the rest works on buffers in memory
// or on files in a temporary directory.
QByteArray pack(quint8 type, quint8 track, quint8 seq, const QByteArray& text, quint8 block = 0)
{
    // 4 bytes of header, 12 of text and 2 of CRC. The CRC stays zero, so these tests pass only
    // while the parser does not check it.
    QByteArray p(18, '\0');
    p[0] = char(type);
    p[1] = char(track);
    p[2] = char(seq);
    p[3] = char(block);
    for (int i = 0; i < 12 && i < text.size(); ++i)
        p[4 + i] = text[i];
    return p;
}

std::optional<QStringList> parse(const QList<QByteArray>& packs)
{
    // The length in this header stays 0; the parser has to go by the size of the span.
    QByteArray reply(4, '\0');
    for (const QByteArray& p : packs)
        reply += p;
    return ParseCDTextPacks(std::span<const quint8>(reinterpret_cast<const quint8*>(reply.constData()),
                                                    size_t(reply.size())));
}

TEST(CdText, AlbumPerformerAndTracks)
{
    // The lengths are given because the texts contain NULs. Each NUL moves on to the next track,
    // so the pack for track 1 also carries the title of track 2. The last pack belongs to block 1
    // and is left out.
    const auto text = parse({pack(0x80, 0, 0, QByteArray("ALBUM\0", 6)), pack(0x80, 1, 1, QByteArray("One\0Two\0", 8)),
                             pack(0x81, 0, 2, QByteArray("ARTIST\0", 7)),
                             pack(0x80, 3, 3, QByteArray("Skipped\0", 8), 0x10)});
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 102);
    // Album title and performer come first, then the track titles, so track n is at n + 1.
    EXPECT_EQ(text->mid(0, 4), (QStringList {"ALBUM", "ARTIST", "One", "Two"}));
    EXPECT_TRUE(text->at(4).isEmpty());
}

TEST(CdText, TrackOneMayBeginInTheAlbumPackAndNoTextGivesNothing)
{
    const auto text = parse({pack(0x80, 0, 0, QByteArray("ALBUM\0One", 9)), pack(0x80, 1, 1, QByteArray("s\0", 2))});
    ASSERT_TRUE(text);
    EXPECT_EQ(text->at(0), "ALBUM");
    // Text behind the album's NUL already belongs to track 1, and the next pack adds to it: "One"
    // and "s" give "Ones".
    EXPECT_EQ(text->at(2), "Ones");
    EXPECT_FALSE(parse({pack(0x82, 0, 0, "SONGWRITER")}));
    // The first pack must have sequence number 0; with 1 there is no result at all.
    EXPECT_FALSE(parse({pack(0x80, 0, 1, "wrong seq")}));
}

TEST_F(SimDriveTest, TheSimulatedDiscHasNoCdTextAndItsTocIsReadWithinItsSize)
{
    drive.disc = SimDisc::closedCdR(1000);
    modMMC mmc(transport);
    EXPECT_FALSE(HasCDText(mmc, id()));
    const TocTrackList list = ReadTOCTracks(mmc, id());
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].number, 1);
    EXPECT_FALSE(list.entries[0].audio);
    // The end of the last track is the start of the lead-out, one past its last block.
    EXPECT_EQ(list.entries[0].endLBA, 1000);
    // A TOC that claims 99 tracks but holds one descriptor and the lead-out.
    drive.patchNext(0x43, 3, QByteArray(1, char(99)));
    EXPECT_EQ(ReadTOCTracks(mmc, id()).count, 1);
    int last = 0;
    EXPECT_TRUE(GetLastTrackNumber(mmc, id(), last));
    EXPECT_EQ(last, 1);
}

TEST(DiscId, CddbIdAndHelpers)
{
    // Two tracks at 0:02 and 3:00, lead-out at 6:00.
    QByteArray toc(4 + 3 * 8, '\0');
    // The length field does not count its own two bytes: 28 bytes give 26.
    toc[1] = char(toc.size() - 2);
    toc[2] = 1;
    toc[3] = 2;
    const int mins[] {0, 3, 6}, secs[] {2, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Minute and second are bytes 5 and 6 of an 8-byte descriptor; the third descriptor is the
        // lead-out.
        toc[4 + i * 8 + 5] = char(mins[i]);
        toc[4 + i * 8 + 6] = char(secs[i]);
    }
    const auto bytes = std::span<const quint8>(reinterpret_cast<const quint8*>(toc.constData()), size_t(toc.size()));
    // digit sums 2 + (1+8+0) = 11; 358 seconds = 0x166; 2 tracks
    EXPECT_EQ(CddbDiscIdOf(bytes, quint32(toc.size())), "0B016602");
    EXPECT_EQ(CddbDiscIdOf(bytes, 0), "00000000");
    EXPECT_EQ(CddbDigitSum(1234), 10);
    EXPECT_EQ(CddbDigitSum(-5), 0);
    EXPECT_EQ(PadLeft("A1B", 8, "0"), "00000A1B");
    EXPECT_EQ(SectorModeName(5), "");
    EXPECT_EQ(SectorModeName(3), "MODE 2 FORM 1");
    EXPECT_EQ(StripNulChars(QString::fromLatin1("a\0b", 3)), "ab");
}

TEST(FileSizes, FormatByteSizeRanges)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    // 1023 is the last value shown in bytes. Negative values and 2147483648, one past the largest
    // signed 32-bit number, give an empty text.
    for (const Case c : {Case {1023, "", "1023 bytes"}, Case {1024, "", "1 KB"}, Case {-1, "", ""},
                         Case {1572864, "", "1.00 MB"}, Case {1023.5, "", ""}, Case {2147483648.0, "", ""},
                         Case {1073741824, "", "1.00 GB"}})
        EXPECT_EQ(FormatByteSize(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.text)) << c.value;
}

TEST(SectorModes, FromTheRawSector)
{
    std::array<quint8, 2352> s {};
    EXPECT_EQ(SectorModeOf(s), 0);
    // The sync pattern is 00, ten times FF, 00; without it the sector has no mode and gives 0.
    std::fill(s.begin() + 1, s.begin() + 11, 0xFF);
    s[15] = 1;
    EXPECT_EQ(SectorModeOf(s), 1);
    s[15] = 2;
    // The submode byte is stored twice, at 18 and 22, and 20h is its form 2 bit. Both copies must
    // carry it for a 4; when they differ, plain mode 2 comes back.
    s[18] = 0x20;
    s[22] = 0x20;
    EXPECT_EQ(SectorModeOf(s), 4);
    s[22] = 0;
    EXPECT_EQ(SectorModeOf(s), 2);
}

TEST(AudioLengths, WavByByteRateAndMp3ByDecoder)
{
    QTemporaryDir tmp;
    const QString wav = tmp.filePath("a.wav");
    QByteArray h(44, '\0');
    h.replace(0, 4, "RIFF");
    h.replace(8, 4, "WAVE");
    // Little-endian 10 B1 02 00 is 0002B110h = 176400. The header has no chunk names yet, so the 3
    // seconds follow from this rate and the amount of data.
    h[28] = char(0x10);
    h[29] = char(0xB1);
    h[30] = 0x02; // 176400 bytes a second
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(h + QByteArray(176400 * 3, '\0'));
    f.close();
    EXPECT_EQ(GetAudioFileDuration(wav), 3);
    EXPECT_EQ(GetAudioFileDuration(tmp.filePath("none.wav")), -1);
    EXPECT_EQ(GetMp3Length(tmp.filePath("none.mp3")), 0);
    // The MP3 reader answers 0 for a file it cannot use, the WAV reader -1.
    EXPECT_EQ(GetMp3Length(wav), 0);

    // 44.1 kHz stereo 16 bit, 3 s of silence, made into an MP3 by lame.
    h[22] = 2;
    h[24] = char(0x44);
    h[25] = char(0xAC);
    h[32] = 4;
    h[34] = 16;
    h.replace(12, 4, "fmt ");
    h[16] = 16;
    h[20] = 1;
    h.replace(36, 4, "data");
    // The data size is 529200; the RIFF size at offset 4 counts the 36 header bytes behind it as
    // well.
    qToLittleEndian<quint32>(176400 * 3, h.data() + 40);
    qToLittleEndian<quint32>(176400 * 3 + 36, h.data() + 4);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(h + QByteArray(176400 * 3, '\0'));
    f.close();
    const QString mp3 = tmp.filePath("a.mp3");
    // An encoder that cannot be started also gives a value other than 0. Only the check below is
    // skipped then; those above have already run.
    if (QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, mp3}) != 0)
        GTEST_SKIP() << "lame is missing";
    EXPECT_EQ(GetMp3Length(mp3), 3);
}

// A named pipe in a burn list is no sound file: neither reader waits for a writer on it.
TEST(AudioLengths, ANamedPipeIsNoSoundFile)
{
    QTemporaryDir tmp;
    const QString wav = tmp.filePath("rohr.wav");
    const QString mp3 = tmp.filePath("rohr.mp3");
    for (const QString& pipe : {wav, mp3})
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    PipeWatch watch({wav, mp3});
    // A pipe gets the same answers as a missing file.
    EXPECT_EQ(GetAudioFileDuration(wav), -1);
    EXPECT_EQ(GetMp3Length(mp3), 0);
    EXPECT_EQ(watch.stop(), QStringList()) << "opened and waited on";
}

} // namespace
} // namespace discwright::sim
