// The length of an MP3 whose first frame tells no frame count: the bit rate of its first frames says little
// of a VBR stream, so its frame headers are walked, on the window's thread no further than a bound; a stream whose
// frames stand where one constant bit rate puts them is measured by its size.
#include "tag_files.h"
#include "platform/audio/decoder.h"
#include "platform/tags/lyrics3tag.h"
#include "platform/tags/mpegstream.h"
#include "support/audio_fixtures.h"
#include "support/events_until.h"
#include "tags/clsAudioGenie.h"

#include <QProcess>
#include <random>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <thread>

namespace sonavi {
namespace {

qint32 durationMillis(const QString& path)
{
    clsAudioGenie tags;
    return tags.AUDIOAnalyzeFile(path) == 1 ? tags.AUDIOGetDurationMillis() : -1;
}

qint32 durationMillisOnAnotherThread(const QString& path)
{
    qint32 ms = -1;
    std::thread([&] { ms = durationMillis(path); }).join();
    return ms;
}

TEST(MpegLength, AVbrStreamWithoutAFrameCountIsAsLongAsItsFrames)
{
    const QString path = QDir::homePath() + QStringLiteral("/vbr.mp3");
    ASSERT_TRUE(test::makeVbrMp3WithoutFrameCount(path));
    // The encoder's delay and padding stay: without its own header the file cannot tell them.
    EXPECT_NEAR(durationMillis(path), 20000, 100);
    EXPECT_NEAR(durationMillisOnAnotherThread(path), 20000, 100);

    // The same stream many times over, longer than the window's thread walks: there the part walked gives
    // the length of the rest; another thread walks it all.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray once = file.readAll();
    ASSERT_FALSE(once.startsWith("ID3"));
    const int copies = int((qint64(48) << 20) / once.size()) + 1;

    // Bytes that break the stream are passed over as a player passes them (the frame they cut is lost), and
    // the tags behind it end it.
    QByteArray id3v1("TAG", 3);
    id3v1 += QByteArray(125, 'x');
    const std::pair<const char*, QByteArray> kept[] = {
        {"junk in the middle", once.left(once.size() / 2) + QByteArray(3000, 'j') + once.mid(once.size() / 2)},
        {"an ID3v1 tag at the end", once + id3v1}};
    for (const auto& [name, bytes] : kept)
        EXPECT_NEAR(durationMillisOnAnotherThread(test::writeFile(QStringLiteral("kept.mp3"), bytes)), 20000, 100)
            << name;

    const QString longPath = test::writeFile(QStringLiteral("long.mp3"), once.repeated(copies));
    ASSERT_FALSE(longPath.isEmpty());
    const qint64 whole = qint64(durationMillisOnAnotherThread(path)) * copies;
    EXPECT_NEAR(durationMillisOnAnotherThread(longPath), whole, copies);
    const qint64 before = test::bytesRead();
    EXPECT_NEAR(durationMillis(longPath), whole, whole / 50);
    EXPECT_LT(test::bytesRead() - before, qint64(once.size()) * copies * 3 / 4) << "the window's thread walked it all";
}

// Seconds of sound ffmpeg decodes from the whole file; -1 when it can't.
double decodedSeconds(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-ac", "1", "-ar", "8000", "-f", "s16le", "-"});
    const int limit = int(test::kGenerousWait.count());
    qint64 bytes = 0;
    while (ffmpeg.waitForReadyRead(limit))
        bytes += ffmpeg.readAllStandardOutput().size();
    const bool ended = ffmpeg.waitForFinished(limit) || ffmpeg.state() == QProcess::NotRunning;
    bytes += ffmpeg.readAllStandardOutput().size();
    return ended && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0 ? double(bytes) / 2 / 8000
                                                                                           : -1;
}

bool insertAt(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray all = file.readAll();
    all.insert(at, bytes);
    return file.seek(0) && file.write(all) == all.size();
}

// Framed: each part keeps lame's Xing or Info frame; Cut: the file cut to its first half, as an interrupted
// download leaves it. Behind the sound: a Lyrics3 tag as the program writes it, an ID3v2 tag with its footer, junk.
enum Tags {
    None = 0, Id3v2 = 1, Id3v1 = 2, Ape = 4, Junk = 8, Framed = 16, Cut = 32, Lyrics3 = 64, EndId3v2 = 128,
    EndJunk = 256
};
enum Kind { Quiet, Silent, Loud };

struct Piece {
    double seconds;
    Kind kind;
    QStringList lame = {}; // encoded on its own with these and joined to the pieces before, as cat joins files
    int rate = 0;          // of such a piece, where it is not the file's
    qint64 tagged = 0;     // bytes of an ID3v2 tag that such a piece brings along in front
    int junk = 0;          // bytes of junk in front of such a piece (and its tag)
};

// An ID3v2 tag of `bytes` bytes: a title and padding, with a footer where asked.
QByteArray id3v2Tag(qint64 bytes, bool footer)
{
    const QByteArray title("TIT2\0\0\0\x0A\0\0\x03Mittendrin", 20);
    const auto n = quint32(bytes - (footer ? 20 : 10));
    const char synchsafe[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
    const QByteArray size(synchsafe, 4);
    const QByteArray flags = footer ? QByteArray("\x04\0\x10", 3) : QByteArray("\x04\0\0", 3);
    return "ID3" + flags + size + title + QByteArray(qsizetype(n) - title.size(), '\0') + (footer ? "3DI" + flags + size : QByteArray());
}

// An MP3 without a Xing, Info or VBRI frame, as older rips and some hardware encoders leave them.
struct Mp3Case {
    const char* name;
    int rate;
    int channels;
    QStringList lame;
    int tags = None;
    std::vector<Piece> sound = {}; // by default quiet seconds before loud ones: VBR's rate differs from the start's
    qint64 gap = 0;   // zero bytes behind the middle frame, as a damaged copy or an unfinished download leaves them
    qint64 cutBy = 0; // a Cut file loses these bytes at its end rather than its second half
};

// Where the frames that follow one another from `first` start, and where the last of them ends.
std::vector<qint64> frameStarts(const QByteArray& bytes, qint64 first)
{
    std::vector<qint64> starts;
    for (qint64 at = first; at + 4 <= bytes.size();) {
        const platform::tags::MpegHeader h = platform::tags::parseMpegHeader(bytes.constData() + at);
        if (!h.valid)
            break;
        starts.push_back(at);
        at += h.frameLength;
    }
    return starts;
}

const QStringList kCbr128 = {"--cbr", "-b", "128"};
const QStringList kCbr256 = {"--cbr", "-b", "256"};
const QStringList kCbr320 = {"--cbr", "-b", "320"};
const QStringList kLowest8kHz = {"--cbr", "-b", "8", "--resample", "8"};
const QStringList kLowest8kHzTagged = kLowest8kHz + QStringList{"--add-id3v2", "--tt", "Teil"};

void makeMp3(const QString& path, const Mp3Case& file)
{
    const QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("titel.wav"));
    const QString part = dir.filePath(QStringLiteral("teil.mp3"));
    const std::vector<Piece> quietThenLoud = {{10, Quiet}, {50, Loud}};
    const std::vector<Piece>& sound = file.sound.empty() ? quietThenLoud : file.sound;
    QByteArray joined;
    for (size_t i = 0; i < sound.size();) {
        const Piece& first = sound[i];
        const QStringList& lame = sound[i].lame.isEmpty() ? file.lame : sound[i].lame;
        const int rate = sound[i].rate ? sound[i].rate : file.rate;
        test::Pcm pcm{rate, file.channels, {}};
        do {
            const Piece& piece = sound[i];
            const test::Pcm more = piece.kind == Loud ? test::wobble(piece.seconds, rate, file.channels)
                                                      : test::sine(piece.seconds, 440, piece.kind == Quiet ? 0.01 : 0,
                                                                   rate, file.channels);
            pcm.samples.insert(pcm.samples.end(), more.samples.begin(), more.samples.end());
        } while (++i < sound.size() && sound[i].lame.isEmpty());
        ASSERT_TRUE(test::writeWav(wav, pcm));
        // -t: no Xing or Info frame.
        const QStringList framing = file.tags & Framed ? QStringList{"--quiet"} : QStringList{"--quiet", "-t"};
        ASSERT_TRUE(test::runTool("lame", framing + lame + QStringList{wav, part}));
        QFile encoded(part);
        ASSERT_TRUE(encoded.open(QIODevice::ReadOnly));
        joined += QByteArray(first.junk, 'j');
        if (first.tagged > 0)
            joined += id3v2Tag(first.tagged, false);
        joined += encoded.readAll();
    }
    if (file.gap > 0) {
        const std::vector<qint64> starts = frameStarts(joined, sound.front().tagged);
        ASSERT_GT(starts.size(), 2u);
        const qint64 at = starts[starts.size() / 2 + 1];
        joined.insert(at, QByteArray(file.gap, '\0'));
    }
    if (file.tags & Cut)
        joined.truncate(file.cutBy > 0 ? joined.size() - file.cutBy : joined.size() / 2);
    if (file.tags & Lyrics3) {
        platform::tags::Lyrics3Tag lyrics;
        lyrics.setField("LYR", QString(2500, u'l'));
        joined += platform::tags::serializeLyrics3(lyrics);
    }
    if (file.tags & EndId3v2)
        joined += id3v2Tag(3000, true);
    if (file.tags & EndJunk)
        joined += QByteArray(3000, 'j');
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(joined) == joined.size());
    }
    if (file.tags & Junk)
        ASSERT_TRUE(insertAt(path, QFileInfo(path).size() / 2, QByteArray(3000, 'j')));
    if (file.tags & Id3v2)
        ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& tag) {
            tag.setTitle(test::tl("Ohne Xing"));
            auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
            picture->setPicture(TagLib::ByteVector(20000, 'p'));
            tag.addFrame(picture);
        }));
    if (file.tags & Ape) {
        TagLib::MPEG::File mpeg(QFile::encodeName(path).constData());
        mpeg.APETag(true)->setTitle(test::tl("Ohne Xing"));
        ASSERT_TRUE(mpeg.save(TagLib::MPEG::File::APE, TagLib::File::StripNone));
    }
    if (file.tags & Id3v1)
        ASSERT_TRUE(test::appendRawId3v1(path, "Ohne Xing", "", "", "", "", 1, 12));
}

struct Measured {
    qint64 millis = 0;
    qint64 bytesRead = 0;
};

// The frames a deck has for the file, from its first frame's count or from its own count, and the frames of sound it
// decodes, at its rate.
struct DeckFrames {
    qint64 length = -1;
    qint64 decoded = -1;
    int rate = 1;
};

DeckFrames deckFrames(const QString& path)
{
    const std::unique_ptr<audio::Decoder> deck = audio::openDecoderToPlay(path);
    if (!deck)
        return {};
    const std::atomic<bool> unstopped{false};
    const qint64 length = deck->lengthKnown() ? deck->frames() : deck->counter()(unstopped);
    std::vector<qint16> block(std::size_t(8192) * std::size_t(deck->channels()));
    qint64 decoded = 0;
    for (int n; (n = deck->read(block.data(), 8192)) > 0;)
        decoded += n;
    return {length, decoded, deck->rate()};
}

std::pair<double, double> deckSeconds(const QString& path)
{
    const DeckFrames deck = deckFrames(path);
    return {double(deck.length) / deck.rate, double(deck.decoded) / deck.rate};
}

// Makes the file at path and reads its length on a thread of its own, as the import reads: the length a decode of
// the whole file finds. A deck has that length and plays all of it.
void expectDecodedLength(const QString& path, const Mp3Case& file, Measured& m)
{
    ASSERT_NO_FATAL_FAILURE(makeMp3(path, file));
    // A longer stretch of zeros than a player passes over ends a stream whose first frame states no count: what a
    // decode of the file up to there finds (ffmpeg looks further).
    const bool endsAtGap = file.gap > platform::tags::kMpegSyncWithin && !(file.tags & Framed);
    double decoded = decodedSeconds(path);
    if (endsAtGap) {
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        const QByteArray bytes = made.readAll();
        const qint64 last = frameStarts(bytes, 0).back();
        const qint64 gap = last + platform::tags::parseMpegHeader(bytes.constData() + last).frameLength;
        const QString before = test::writeFile(QStringLiteral("vorne.mp3"), bytes.left(gap));
        decoded = decodedSeconds(before);
        QFile::remove(before);
    }
    ASSERT_GT(decoded, 5) << "ffmpeg is needed";
    std::thread([&] {
        const qint64 before = test::bytesRead();
        clsAudioGenie tags;
        m.millis = tags.AUDIOAnalyzeFile(path) == 1 ? tags.AUDIOGetDurationMillis() : -1;
        m.bytesRead = test::bytesRead() - before;
    }).join();
    EXPECT_NEAR(double(m.millis), decoded * 1000, 1000);
    const auto [deckLength, deckDecoded] = deckSeconds(path);
    EXPECT_NEAR(deckLength, decoded, 1.0) << "the deck's length";
    EXPECT_NEAR(deckDecoded, decoded, 1.0) << "the deck's sound";
}

// A constant bit rate is measured by the size of the sound and a few frames spread over it, read in a few blocks; a
// variable one by its frames. Either way the length is the one a decode of the whole file finds.
TEST(MpegLength, AStreamWithoutAFrameCountIsAsLongAsItsDecodedSoundAndAConstantOneIsNotReadThrough)
{
    const Mp3Case files[] = {
        {"128 kbit/s stereo, 44.1 kHz", 44100, 2, kCbr128, None},
        {"320 kbit/s stereo, 48 kHz, ID3v2 and ID3v1", 48000, 2, kCbr320, Id3v2 | Id3v1},
        {"64 kbit/s mono, 32 kHz, APE and ID3v1", 32000, 1, {"--cbr", "-b", "64", "-m", "m"}, Ape | Id3v1},
        {"192 kbit/s, junk in the middle, ID3v2", 44100, 2, {"--cbr", "-b", "192"}, Junk | Id3v2},
        {"MPEG 2, 24 kbit/s mono, 16 kHz, all tags", 16000, 1, {"--cbr", "-b", "24", "-m", "m"}, Id3v2 | Ape | Id3v1},
        {"MPEG 2.5, 8 kbit/s mono, 8 kHz", 8000, 1, {"--cbr", "-b", "8", "-m", "m"}, Id3v1},
        {"MPEG 2, 48 kbit/s stereo, 22.05 kHz, junk", 22050, 2, {"--cbr", "-b", "48"}, Junk | Id3v1},
        {"VBR stereo, 44.1 kHz", 44100, 2, {"-V", "2"}, None},
        {"VBR mono, 22.05 kHz, ID3v2 and ID3v1", 22050, 1, {"-V", "6", "-m", "m"}, Id3v2 | Id3v1},
        {"VBR stereo, 48 kHz, APE, junk", 48000, 2, {"-V", "4"}, Ape | Junk},
    };
    QTemporaryDir dir;
    for (const Mp3Case& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = dir.filePath(QStringLiteral("titel.mp3"));
        Measured m;
        ASSERT_NO_FATAL_FAILURE(expectDecodedLength(path, file, m));
        // The tags, the blocks of 16 KiB behind them where a player finds the stream's first frames, one in the
        // middle and the end's. Junk between the frames shifts the ones behind it off a constant rate's places:
        // that stream is counted.
        if (file.lame.first() == QLatin1String("--cbr") && !(file.tags & Junk))
            EXPECT_LE(m.bytesRead, 20000 + (96 << 10)) << "bytes read of " << QFileInfo(path).size();
    }
}

// Streams whose frames at the start, in the middle and at the end share one bit rate but not the whole way: they are
// counted as a variable bit rate is. Files joined one behind the other play as one: a part of another sample rate or
// MPEG version counts on, and a Xing or Info frame states the frames of its own part only, as does one of a file
// cut short.
TEST(MpegLength, JoinedAndCutStreamsAreAsLongAsTheirDecodedSound)
{
    const QStringList kCbr64 = {"--cbr", "-b", "64"};
    const QStringList kCbr192 = {"--cbr", "-b", "192"};
    const Mp3Case files[] = {
        // A show with a jingle joined in.
        {"20 s at 128 kbit/s, 10 s at 320, 60 s at 128, joined", 44100, 2, kCbr128, None,
         {{20, Loud}, {10, Loud, kCbr320}, {60, Loud, kCbr128}}},
        {"20 s at 128 kbit/s, 30 s at 320, 150 s at 128, joined", 44100, 2, kCbr128, None,
         {{20, Loud}, {30, Loud, kCbr320}, {150, Loud, kCbr128}}},
        // Silence at the start, in the middle of the bytes and at the end: there VBR keeps its lowest rate.
        {"VBR, silent where the blocks are looked at", 44100, 2, {"-V", "2"}, None,
         {{10, Silent}, {40, Loud}, {10, Silent}, {40, Loud}, {10, Silent}}},
        {"20 s at 44.1 kHz, 30 s at 48, 150 s at 44.1, joined", 44100, 2, kCbr128, None,
         {{20, Loud}, {30, Loud, kCbr128, 48000}, {150, Loud, kCbr128, 44100}}},
        {"30 s at 128 kbit/s, 20 s at 64 (MPEG 2, 22.05 kHz), 60 s at 128, joined", 44100, 2, kCbr128, None,
         {{30, Loud}, {20, Loud, kCbr64, 22050}, {60, Loud, kCbr128, 44100}}},
        {"20 s at 128 kbit/s and 150 s at 192, two Info files joined", 44100, 2, kCbr128, Framed,
         {{20, Loud}, {150, Loud, kCbr192}}},
        // A player passes over the tag, which holds no frames for longer than it looks for the next one.
        {"20 s at 128 kbit/s and 60 s at 192 behind an ID3v2 tag of 100 KB, two Info files joined", 44100, 2, kCbr128,
         Framed, {{20, Loud}, {60, Loud, kCbr192, 0, 100000}}},
        {"150 s at 192 kbit/s with its Info frame, cut to half", 44100, 2, kCbr192, Framed | Cut, {{150, Loud}}},
        {"150 s of VBR with its Xing frame, cut to half", 44100, 2, {"-V", "2"}, Framed | Cut, {{150, Loud}}},
        // The Info frame's count hides a tail of 4 s at the lowest rate within a few of its own frames' bytes.
        {"60 s at 320 kbit/s with its Info frame and 4 s at 8 kbit/s, 8 kHz, joined", 44100, 2, kCbr320, Framed,
         {{60, Loud}, {4, Loud, {"--cbr", "-b", "8", "-m", "m"}, 8000}}},
        // A tag or a byte of junk between the parts: the grid of a constant bit rate does not end there.
        {"10 s at 320 kbit/s and 10 s at 8 kbit/s, 8 kHz, lame's own ID3v2 tag between", 44100, 2, kCbr320, None,
         {{10, Loud}, {10, Loud, kLowest8kHzTagged, 8000}}},
        {"10 s at 320 kbit/s and 10 s at 8 kbit/s, 8 kHz, a byte of junk between", 44100, 2, kCbr320, None,
         {{10, Loud}, {10, Loud, kLowest8kHz, 8000, 0, 1}}},
        {"10 s at 8 kbit/s, 8 kHz, and 10 s at 256 kbit/s, an ID3v2 tag between", 8000, 2, kLowest8kHzTagged, None,
         {{10, Loud}, {10, Loud, kCbr256, 44100, 1000}}},
        {"10 s at 8 kbit/s, 8 kHz, and 10 s at 256 kbit/s, a byte of junk between", 8000, 2, kLowest8kHz, None,
         {{10, Loud}, {10, Loud, kCbr256, 44100, 0, 1}}},
        // An unfinished download of a file with a large picture in its tag: the stated end lies the tag's size
        // behind the file's, where an encoder that counted from the file's start would put it.
        {"30 s at 128 kbit/s with its Info frame behind an ID3v2 tag of 200,000 bytes, cut by 200,025", 44100, 2,
         kCbr128, Framed | Cut, {{30, Loud, {}, 0, 200000}}, 0, 200025},
    };
    QTemporaryDir dir;
    for (const Mp3Case& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = dir.filePath(QStringLiteral("titel.mp3"));
        Measured m;
        ASSERT_NO_FATAL_FAILURE(expectDecodedLength(path, file, m));
        if (file.tags & Cut) { // nor is the frame count the stated one
            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            EXPECT_NEAR(tags.MPEGGetFrames() * 1152.0 / 44100, double(m.millis) / 1000, 1.0);
        }
    }
}

// Bad bytes between the frames, as a damaged copy holds them: a stretch of up to 64 KiB is passed over, a longer one
// ends the stream, unless the first frame states a count that the frames behind it make up.
TEST(MpegLength, StretchesOfZerosMidStreamArePassedUpToABound)
{
    const Mp3Case files[] = {
        {"30 s, 65,535 zero bytes behind the middle frame", 44100, 2, kCbr128, None, {{30, Loud}}, 65535},
        {"30 s, 65,536 zero bytes", 44100, 2, kCbr128, None, {{30, Loud}}, 65536},
        {"30 s, 65,537 zero bytes: the stream ends there", 44100, 2, kCbr128, None, {{30, Loud}}, 65537},
        {"30 s with its Info frame, 65,536 zero bytes", 44100, 2, kCbr128, Framed, {{30, Loud}}, 65536},
        {"30 s with its Info frame, 65,537 zero bytes", 44100, 2, kCbr128, Framed, {{30, Loud}}, 65537},
        // Longer than a deck counts when it opens the file.
        {"90 s, 100 KiB of zeros: the stream ends there", 44100, 2, kCbr128, None, {{90, Loud}}, 102400},
        {"90 s with its Info frame, 100 KiB of zeros", 44100, 2, kCbr128, Framed, {{90, Loud}}, 102400},
        {"90 s of VBR with its Xing frame, 100 KiB of zeros", 44100, 2, {"-V", "2"}, Framed, {{90, Loud}}, 102400},
    };
    QTemporaryDir dir;
    for (const Mp3Case& file : files) {
        SCOPED_TRACE(file.name);
        Measured m;
        ASSERT_NO_FATAL_FAILURE(expectDecodedLength(dir.filePath(QStringLiteral("titel.mp3")), file, m));
    }
}

// A few kilobytes of frames at the lowest rate among random bytes, which hold headers of other layers and rates by
// chance: the deck's count passes over the bad bytes where its decoding does, and counts what it decodes.
TEST(MpegLength, ADeckCountsWhatItDecodesOfFramesAmongBadBytes)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("titel.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("titel.mp3"));
    ASSERT_TRUE(test::writeWav(wav, test::wobble(10, 8000, 1)));
    ASSERT_TRUE(test::runTool("lame", QStringList{"--quiet", "-t", "-m", "m"} + kLowest8kHz + QStringList{wav, mp3}));
    QFile encoded(mp3);
    ASSERT_TRUE(encoded.open(QIODevice::ReadOnly));
    const QByteArray frames = encoded.readAll();
    const int frameBytes = platform::tags::parseMpegHeader(frames.constData()).frameLength;
    ASSERT_GT(frameBytes, 0);
    const QString path = dir.filePath(QStringLiteral("beschädigt.mp3"));
    for (quint32 seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto between = [&random](qint64 least, qint64 most) { return least + qint64(random() % (most - least + 1)); };
        const auto junk = [&](qint64 least, qint64 most) {
            QByteArray bytes(between(least, most), '\0');
            for (char& c : bytes)
                c = char(random());
            return bytes;
        };
        QByteArray damaged = random() % 2 ? junk(1, 3000) : QByteArray();
        for (qint64 parts = between(1, 4); parts > 0; --parts) {
            // Frames, or a slice that starts and ends within frames.
            const qint64 slice = between(1, 15) * frameBytes;
            const qint64 at = between(0, frames.size() - slice);
            damaged += frames.mid(random() % 2 ? at / frameBytes * frameBytes : at, slice) + junk(20, 2000);
        }
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(damaged) == damaged.size());
        out.close();
        const DeckFrames deck = deckFrames(path);
        if (deck.length < 0)
            continue; // no three frames where a player looks for them
        EXPECT_NEAR(deck.length, deck.decoded, 576) << "counted " << deck.length << ", decoded " << deck.decoded;
    }
}

// The tags behind the sound and bytes that hold no frames are no sound: a file whose Info frame states its frames
// reads no more with them than without.
TEST(MpegLength, TailsThatHoldNoSoundLeaveAStatedCountStanding)
{
    const Mp3Case files[] = {
        {"150 s at 128 kbit/s with its Info frame", 44100, 2, kCbr128, Framed, {{150, Loud}}},
        {"and a Lyrics3 tag of 2.5 KB", 44100, 2, kCbr128, Framed | Lyrics3, {{150, Loud}}},
        {"and a Lyrics3 tag before an ID3v1 tag", 44100, 2, kCbr128, Framed | Lyrics3 | Id3v1, {{150, Loud}}},
        {"and an ID3v2 tag at the end", 44100, 2, kCbr128, Framed | EndId3v2, {{150, Loud}}},
        {"and 3 KB of junk", 44100, 2, kCbr128, Framed | EndJunk, {{150, Loud}}},
    };
    QTemporaryDir dir;
    qint64 plain = -1;
    for (const Mp3Case& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = dir.filePath(QStringLiteral("titel.mp3"));
        Measured m;
        ASSERT_NO_FATAL_FAILURE(expectDecodedLength(path, file, m));
        if (plain < 0)
            plain = m.bytesRead;
        // The file's blocks of 16 KiB fall otherwise past the tail's bytes.
        EXPECT_LE(m.bytesRead, plain + (16 << 10)) << "the plain file's " << plain;
    }
}

} // namespace
} // namespace sonavi
