// Files whose headers claim more than they hold are refused from their heads, or read within the reading's
// budget; pipes never reach the reading; real files with large pictures still read.
#include "platform/tags/blockstream.h"
#include "support/bytes_read.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/hostiletagfiles.h"
#include "support/tag_fixtures.h"
#include "tag_files.h"
#include "tags/clsAudioGenie.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/mpegfile.h>
#include <taglib/xiphcomment.h>

namespace sonavi {
namespace {

// What the reading of a file gave in a child: a read that hangs or walks for ever fails the test at the child's
// limit instead of holding it.
struct Reading {
    qint64 format = 0;
    qint64 error = 0;
    qint64 bytesAnalyzed = 0; // read by AUDIOAnalyzeFile
    qint64 millis = 0;
    qint64 kbps = 0;
    qint64 bytesAll = 0; // read by AUDIOAnalyzeFile and the questions after it
    QString title;       // ID3v2's, else ID3v1's
};

// Reads the file named first and writes what it gave, a line a value in Reading's order.
SONAVI_CHILD_WORK(analyzeFile)
{
    const qint64 before = test::bytesRead();
    clsAudioGenie tags;
    const qint64 format = tags.AUDIOAnalyzeFile(arguments.value(0));
    const qint64 analyzed = test::bytesRead() - before;
    const qint64 error = tags.AUDIOGetLastErrorNumber();
    // Asked after the count: a stream without a frame count is measured by a walk through its frames.
    const qint64 millis = tags.AUDIOGetDurationMillis();
    const qint64 kbps = tags.AUDIOGetBitrate();
    const QString title = tags.ID3V2Title().isEmpty() ? tags.ID3V1Title() : tags.ID3V2Title();
    const qint64 all = test::bytesRead() - before;
    std::printf("%lld\n%lld\n%lld\n%lld\n%lld\n%lld\n%s\n", format, error, analyzed, millis, kbps, all,
                title.toUtf8().constData());
    return 0;
}

// Reads the file named first and saves an ID3v1 title to it; writes the format, the error, what the save gave and
// the error after it.
SONAVI_CHILD_WORK(readAndSavePipe)
{
    const QString path = arguments.value(0);
    clsAudioGenie tags;
    const qint64 format = tags.AUDIOAnalyzeFile(path);
    const qint64 error = tags.AUDIOGetLastErrorNumber();
    tags.ID3V1Title(QStringLiteral("Neu"));
    const qint64 saved = tags.ID3V1SaveChangesToFile(path);
    std::printf("%lld %lld %lld %lld", format, error, saved, qint64(tags.AUDIOGetLastErrorNumber()));
    return 0;
}

std::optional<Reading> analyzeInChild(const QString& path)
{
    test::Child child("analyzeFile", {path});
    const auto output = child.output();
    if (!output)
        return std::nullopt;
    const QList<QByteArray> lines = output->split('\n');
    if (lines.size() < 7)
        return std::nullopt;
    return Reading {lines[0].toLongLong(), lines[1].toLongLong(), lines[2].toLongLong(), lines[3].toLongLong(),
                    lines[4].toLongLong(), lines[5].toLongLong(), QString::fromUtf8(lines[6])};
}

TEST(ClaimedSizes, HeadersThatClaimMoreThanARealFileHoldsAreRefusedFromTheirHeads)
{
    QTemporaryDir dir;
    // The bytes the reading may read: the heads walked, not the file (the long comment's pages are read a
    // block each, and the comment whose field wraps once, where TagLib read it over and over).
    constexpr qint64 MiB = 1 << 20;
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        qint64 mayRead;
    } shapes[] = {
        {"flac-padding-40mb.flac", [](const QString& p) { return test::writeFlacWithEmptyPadding(p, 10'000'000); }, MiB},
        {"flac-padding-8mb.flac", [](const QString& p) { return test::writeFlacWithEmptyPadding(p, 2'000'000); }, MiB},
        {"ape-claims-100mib.mp3", [](const QString& p) { return test::writeMp3WithApeClaimingTheRest(p, 100 * MiB); }, MiB},
        {"opustags-50mb.ogg", [](const QString& p) { return test::writeOggWithLongCommentPacket(p, test::OggCodec::Opus, 50'000'000); }, MiB},
        {"vorbis-comment-32mb.ogg", [](const QString& p) { return test::writeOggWithLongCommentPacket(p, test::OggCodec::Vorbis, 32 * MiB); }, 8 * MiB},
        {"comment-field-wraps.flac", test::writeFlacWithWrappingCommentField, 4 * MiB},
    };
    for (const auto& shape : shapes) {
        const QString path = dir.filePath(QString::fromLatin1(shape.name));
        ASSERT_TRUE(shape.make(path)) << shape.name;
        const auto outcome = analyzeInChild(path);
        if (!outcome) {
            ADD_FAILURE() << shape.name << ": the reading did not end";
            continue;
        }
        EXPECT_EQ(outcome->format, 0) << shape.name;
        EXPECT_LT(outcome->bytesAnalyzed, shape.mayRead) << shape.name;
        QFile::remove(path);
    }
}

// A WAV of a million empty chunks: TagLib walks it eight bytes at a time, three calls a chunk, until the
// budget stops it.
TEST(ClaimedSizes, AFileThatTagLibWalksInTinyStepsIsRefusedAtTheBudget)
{
    QByteArray body = QByteArray("WAVEfmt ") + test::le32(16) + QByteArray("\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0", 16)
                      + QByteArray("data") + test::le32(4) + QByteArray(4, '\0');
    for (int i = 0; i < 1'000'000; ++i)
        body += QByteArray("JUNK\0\0\0\0", 8);
    const QString path = test::writeFile("chunks.wav", QByteArray("RIFF") + test::le32(quint32(body.size())) + body);
    ASSERT_FALSE(path.isEmpty());
    const auto outcome = analyzeInChild(path);
    ASSERT_TRUE(outcome) << "the reading did not end";
    EXPECT_EQ(outcome->format, 0);
    EXPECT_EQ(outcome->error, 2) << "refused as unreadable";
}

TEST(ClaimedSizes, TheStreamGivesNothingOnceItsBudgetIsSpent)
{
    const QString path = test::writeFile("klein.bin", QByteArray(6400, 'x'));
    ASSERT_FALSE(path.isEmpty());
    platform::tags::BlockReadStream stream(QFile::encodeName(path));
    const long calls = platform::tags::BlockReadStream::BaseCalls + 6400 / platform::tags::BlockReadStream::BytesPerCall;
    for (long i = 0; i + 1 < calls; i += 2) {
        stream.seek(0);
        ASSERT_EQ(stream.readBlock(4).size(), 4u) << i;
    }
    EXPECT_FALSE(stream.exhausted());
    stream.seek(0);
    EXPECT_TRUE(stream.readBlock(4).isEmpty());
    EXPECT_TRUE(stream.exhausted());

    // Bytes count too: the file read whole more often than TagLib ever does.
    platform::tags::BlockReadStream bytes(QFile::encodeName(path));
    qint64 read = 0;
    for (int i = 0; i < 2000 && !bytes.exhausted(); ++i) {
        bytes.seek(0);
        read += bytes.readBlock(6400).size();
    }
    EXPECT_TRUE(bytes.exhausted());
    EXPECT_LE(read, platform::tags::BlockReadStream::BaseBytes + 6400 * platform::tags::BlockReadStream::TimesOver);
}

// An MP3 without a frame count ends where its last frame does: TagLib looks for that frame backwards from the
// end of the file. Behind a real file's last frame lie a Lyrics3 tag or some junk, and the tags behind them
// still read; a preallocated or half-downloaded file's long run of zeros is not read through, and the tags at
// the end behind one still read.
TEST(ClaimedSizes, AStreamWithoutAFrameCountEndsAtItsLastFrameHoweverLongTheFileRunsOn)
{
    QTemporaryDir dir;
    constexpr qint64 GiB = qint64(1) << 30;
    const QString junkPath = dir.filePath(QStringLiteral("junk.mp3"));
    // 90 seconds of sound, bytes without a frame, then an ID3v1 tag with the title.
    const auto writeWithId3v1 = [](const QString& path, const QByteArray& between, const char* title) {
        const QString once = path + QStringLiteral(".once");
        if (!test::makeMp3(once, 44100, 2, {"-b", "128", "-t"}, 3.0))
            return false;
        QFile in(once);
        QFile out(path);
        QByteArray id3v1 = QByteArray("TAG") + QByteArray(title).leftJustified(30, '\0');
        id3v1 = id3v1.leftJustified(127, '\0') + char(255);
        return in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)
               && out.write(in.readAll().repeated(30) + between + id3v1) > 0;
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        qint64 millis;
        const char* title;
    } files[] = {
        {"zeros-1g.mp3", [](const QString& p) { return test::writeMp3WithZeroTail(p, GiB); }, 3000, "Nullen"},
        {"zeros-64g.mp3", [](const QString& p) { return test::writeMp3WithZeroTail(p, 64 * GiB); }, 3000, "Nullen"},
        {"junk.mp3", [&](const QString& p) { return writeWithId3v1(p, QByteArray(1 << 20, 'j'), "Junk"); }, 90000,
         "Junk"},
        {"zeros-then-id3v1.mp3",
         [&](const QString& p) { return writeWithId3v1(p, QByteArray(4 << 20, '\0'), "Hinten"); }, 90000, "Hinten"},
    };
    for (const auto& file : files) {
        if (file.name == std::string_view("zeros-64g.mp3") && !test::sparseFilesWork(dir.path()))
            continue;
        const QString path = dir.filePath(QString::fromLatin1(file.name));
        ASSERT_TRUE(file.make(path)) << file.name;
        const auto outcome = analyzeInChild(path);
        ASSERT_TRUE(outcome) << file.name << ": the reading did not end";
        EXPECT_EQ(outcome->format, 1) << file.name;
        EXPECT_NEAR(outcome->millis, file.millis, 100 + file.millis / 50) << file.name;
        EXPECT_EQ(outcome->kbps, 128) << file.name;
        EXPECT_EQ(outcome->title, QLatin1String(file.title)) << file.name << ": the title";
        EXPECT_LT(outcome->bytesAll, qint64(8) << 20) << file.name << ": bytes read";
        QFile::remove(path);
    }
}

// A damaged stream before a gigabyte of zeros and an ID3v1 tag: whatever its frames hold (the marks of a frame
// count where TagLib does not look for them, a Xing frame, junk, flipped bits, frames far back in the zeros), the
// look for its last frame stays within what a real file needs read.
TEST(ClaimedSizes, ADamagedStreamBeforeAGigabyteOfZerosIsReadWithinTheLimit)
{
    QTemporaryDir dir;
    if (!test::sparseFilesWork(dir.path()))
        GTEST_SKIP() << "no sparse files here";
    const QString made = dir.filePath(QStringLiteral("made.mp3"));
    ASSERT_TRUE(test::makeMp3(made, 44100, 2, {"-b", "128", "-t"}, 3.0));
    const QByteArray frames = test::readAll(made).left(15000);
    ASSERT_TRUE(test::makeMp3(made, 44100, 2, {"-V", "2"}, 3.0));
    const QByteArray xingFrames = test::readAll(made).left(15000);
    ASSERT_EQ(frames.size(), 15000);
    ASSERT_EQ(xingFrames.size(), 15000);

    // A frame count's mark with its flags, frames and bytes.
    const auto marked = [&frames](qsizetype at, const QByteArray& mark) {
        QByteArray bytes = frames;
        return bytes.replace(at, mark.size() + 12, mark + QByteArray::fromHex("0000000f000003e8000186a0"));
    };
    QByteArray junk = frames;
    for (qsizetype at = 700; at + 50 < junk.size(); at += 1500)
        junk.replace(at, 50, QByteArray(50, 'j'));
    QByteArray flipped = frames;
    std::mt19937 random(1);
    for (int i = 0; i < 300; ++i)
        flipped[qsizetype(random() % quint32(flipped.size()))] ^= char(1 << (random() % 8));
    QByteArray id3v1 = QByteArray("TAG") + QByteArray("Hinten").leftJustified(30, '\0');
    id3v1 = id3v1.leftJustified(127, '\0') + char(255);
    const std::pair<const char*, QByteArray> heads[] = {
        {"Xing in the second frame", marked(520, "Xing")},
        {"Info in the third frame", marked(1000, "Info")},
        {"VBRI in the fifth frame", marked(2000, "VBRI")},
        {"a Xing frame", xingFrames},
        {"junk every few frames", junk},
        {"flipped bits", flipped},
    };
    const qint64 size = qint64(1) << 30;
    for (const auto& [name, head] : heads) {
        for (const QByteArray& tail : {id3v1, frames.left(4000) + QByteArray(3 << 20, '\0') + id3v1}) {
            const QString path = dir.filePath(QStringLiteral("beschaedigt.mp3"));
            ASSERT_TRUE(test::writeWithZeroTail(path, head, size, tail)) << name;
            const qint64 before = test::bytesRead();
            clsAudioGenie tags;
            const qint16 format = tags.AUDIOAnalyzeFile(path);
            tags.AUDIOGetDurationMillis();
            const QString title = tags.ID3V1Title();
            // The limit of a preallocated file's zero tail.
            EXPECT_LT(test::bytesRead() - before, qint64(8) << 20) << name << ", tail of " << tail.size();
            if (format != 0)
                EXPECT_EQ(title, QStringLiteral("Hinten")) << name;
        }
    }
}

// An Ogg file measures its length by its last page: zeros behind it are not read through either.
TEST(ClaimedSizes, AnOggFileFollowedByAGigabyteOfZerosIsAsLongAsItsPages)
{
    const QString path = test::freshOgg(QStringLiteral("nullen.ogg"));
    ASSERT_TRUE(QFile(path).resize(qint64(1) << 30));
    const auto outcome = analyzeInChild(path);
    ASSERT_TRUE(outcome) << "the reading did not end";
    EXPECT_EQ(outcome->format, 6);
    EXPECT_NEAR(outcome->millis, 1000, 50);
    EXPECT_LT(outcome->kbps, 500) << "kbit/s of the pages, not of the zeros";
    EXPECT_LT(outcome->bytesAll, qint64(8) << 20) << "bytes read";
}

// A named pipe called .mp3 reaches neither the reading nor a save: both give what they give for an
// unreadable file, at once, where the open waited for a writer for ever.
TEST(ClaimedSizes, ANamedPipeIsRefusedAsUnreadableWithoutWaiting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titel.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    test::Child child("readAndSavePipe", {path});
    const auto output = child.output();
    ASSERT_TRUE(output) << "the open waited for a writer";
    EXPECT_EQ(*output, "0 2 0 2");
}

QByteArray bigPicture(qsizetype size)
{
    QByteArray bytes = test::makeJpeg();
    for (qsizetype i = bytes.size(); i < size; ++i)
        bytes += char(i * 31 % 251);
    return bytes;
}

TEST(ClaimedSizes, RealFilesWithLargePicturesStillRead)
{
    QTemporaryDir dir;
    const QByteArray picture = bigPicture(6 << 20);

    const QString flac = dir.filePath(QStringLiteral("bild.flac"));
    ASSERT_TRUE(test::makeFlac(flac, 44100, 2, 1.0));
    {
        TagLib::FLAC::File file(QFile::encodeName(flac).constData());
        auto* pic = new TagLib::FLAC::Picture;
        pic->setData(TagLib::ByteVector(picture.constData(), unsigned(picture.size())));
        pic->setMimeType("image/jpeg");
        pic->setType(TagLib::FLAC::Picture::FrontCover);
        file.addPicture(pic);
        file.xiphComment(true)->setTitle(test::tl("Groß"));
        ASSERT_TRUE(file.save());
    }
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(flac), 11);
    EXPECT_EQ(tags.FLACGetPictureSize(1), picture.size());
    EXPECT_EQ(tags.FLACUserItem(QStringLiteral("TITLE")), QStringLiteral("Groß"));

    // In an Ogg Vorbis comment the picture is base64 text: a third larger.
    const QString ogg = test::freshOgg(QStringLiteral("bild.ogg"));
    ASSERT_TRUE(test::editVorbisComment(ogg, [&picture](TagLib::Ogg::XiphComment& c) {
        auto* pic = new TagLib::FLAC::Picture;
        pic->setData(TagLib::ByteVector(picture.constData(), unsigned(picture.size())));
        pic->setMimeType("image/jpeg");
        c.addPicture(pic);
        c.setTitle(test::tl("Groß"));
    }));
    ASSERT_EQ(tags.AUDIOAnalyzeFile(ogg), 6);
    EXPECT_EQ(tags.OGGTitle(), QStringLiteral("Groß"));

    const QString mp3 = test::freshMp3(QStringLiteral("bild.mp3"));
    {
        TagLib::MPEG::File file(QFile::encodeName(mp3).constData());
        TagLib::APE::Tag& ape = *file.APETag(true);
        ape.setTitle(test::tl("Groß"));
        ape.setData("Cover Art (Front)", TagLib::ByteVector("cover.jpg\0", 10)
                                             + TagLib::ByteVector(picture.constData(), 1 << 20));
        ASSERT_TRUE(file.save(TagLib::MPEG::File::APE, TagLib::File::StripNone));
    }
    ASSERT_EQ(tags.AUDIOAnalyzeFile(mp3), 1);
    EXPECT_EQ(tags.APETitle(), QStringLiteral("Groß"));
}

// The reading of an ordinary file of a few minutes takes its head, its tags and the end where its last frame or
// page lies: the sound between is never read, however long the file.
TEST(ClaimedSizes, AnOrdinaryFileIsReadAtItsHeadItsTagsAndItsEndOnly)
{
    QTemporaryDir dir;
    const QByteArray picture = bigPicture(100 << 10);
    const auto flacPicture = [&picture] {
        auto* pic = new TagLib::FLAC::Picture;
        pic->setData(TagLib::ByteVector(picture.constData(), unsigned(picture.size())));
        pic->setMimeType("image/jpeg");
        pic->setType(TagLib::FLAC::Picture::FrontCover);
        return pic;
    };
    constexpr double seconds = 180;
    const auto tagMp3 = [&picture](const QString& p) {
        return test::editId3v2(p,
                               [&picture](TagLib::ID3v2::Tag& tag) {
                                   tag.setTitle(test::tl("Lied"));
                                   auto* pic = new TagLib::ID3v2::AttachedPictureFrame;
                                   pic->setMimeType("image/jpeg");
                                   pic->setPicture(TagLib::ByteVector(picture.constData(), unsigned(picture.size())));
                                   tag.addFrame(pic);
                               })
               && test::appendRawId3v1(p, "Lied", "Kapelle", "Album", "1999", "", 1, 12);
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        std::function<bool(const QString&)> tag;
        qint64 format;
    } files[] = {
        {"lied.mp3", [](const QString& p) { return test::makeMp3(p, 44100, 2, {"-b", "128"}, seconds); }, tagMp3, 1},
        // Without a first frame that states the frames, the length comes from the last frame.
        {"ohne-xing.mp3", [](const QString& p) { return test::makeMp3(p, 44100, 2, {"-b", "128", "-t"}, seconds); },
         tagMp3, 1},
        // A tone packs tight: at the highest quality three minutes take as many bytes as music does.
        {"lied.ogg", [](const QString& p) { return test::makeOgg(p, 44100, 2, {"-q", "10"}, seconds); },
         [&flacPicture](const QString& p) {
             return test::editVorbisComment(p, [&flacPicture](TagLib::Ogg::XiphComment& c) {
                 c.setTitle(test::tl("Lied"));
                 c.addPicture(flacPicture());
             });
         },
         6},
        {"lied.flac", [](const QString& p) { return test::makeFlac(p, 44100, 2, seconds); },
         [&flacPicture](const QString& p) {
             TagLib::FLAC::File file(QFile::encodeName(p).constData());
             file.xiphComment(true)->setTitle(test::tl("Lied"));
             file.addPicture(flacPicture());
             return file.save();
         },
         11},
    };
    for (const auto& file : files) {
        const QString path = dir.filePath(QString::fromLatin1(file.name));
        ASSERT_TRUE(file.make(path)) << file.name;
        const qint64 plain = QFileInfo(path).size();
        // Longer than the end's longest look, which only a long stretch without frames or pages needs.
        ASSERT_GT(plain, qint64(2) << 20) << file.name;
        ASSERT_TRUE(file.tag(path)) << file.name;
        const qint64 tags = QFileInfo(path).size() - plain;
        const auto outcome = analyzeInChild(path);
        ASSERT_TRUE(outcome) << file.name << ": the reading did not end";
        EXPECT_EQ(outcome->format, file.format) << file.name;
        EXPECT_NEAR(outcome->millis, seconds * 1000, 100) << file.name;
        // The head: the first 64 KiB and three frames behind the tags, where a player looks for the stream, or
        // the header pages or blocks, in the reading's blocks of 16 KiB.
        EXPECT_LE(outcome->bytesAnalyzed, tags + (128 << 10) + (64 << 10)) << file.name << ": bytes read";
    }
}

} // namespace
} // namespace sonavi
