// The MP4 family: metadata items by atom id, free-form entries, cover pictures and the file type.
#include "other_formats.h"
#include "platform/tags/frameid.h"
#include "support/filesizelimit.h"
#include "support/tag_fixtures.h"
#include "tags/clsAudioGenie.h"

#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>

namespace sonavi {
namespace {

// The tag comes from ffmpeg, so reading is checked against another program's output. The tests
// below rely on these exact values, and on an empty path when ffmpeg could not make the file.
QString taggedMp4(const QString& name = "title.m4a")
{
    return test::makeWithFfmpeg(name, {"-c:a", "aac", "-b:a", "64k", "-metadata", "title=Nacht", "-metadata",
                                       "artist=Jürgen Möller", "-metadata", "track=3/12", "-metadata",
                                       "genre=Ambient", "-metadata", "album=Träume"});
}

TEST(Mp4, ReadsWhatFfmpegWrote)
{
    const QString path = taggedMp4();
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg missing?";
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 12);
    EXPECT_EQ(tags.MP4Title(), QString("Nacht"));
    // The id is the atom's four characters as one big-endian number: A9 is ©, then 6E, 61 and 6D
    // are n, a and m. The cast is needed because the top bit is set.
    EXPECT_EQ(tags.MP4GetTextFrame(qint32(0xA96E616D)), QString("Nacht")) << "©nam";
    EXPECT_EQ(tags.MP4Artist(), QString("Jürgen Möller"));
    EXPECT_EQ(tags.MP4Album(), QString("Träume"));
    EXPECT_EQ(tags.MP4Track(), QString("3/12"));
    EXPECT_EQ(tags.MP4Genre(), QString("Ambient"));
    EXPECT_TRUE(tags.MP4Encoder().startsWith("Lavf")) << tags.MP4Encoder().toStdString();
    EXPECT_EQ(tags.MP4Comment(), QString());
    EXPECT_EQ(tags.MP4GetVersion(), QString("M4A 512"));
    EXPECT_TRUE(tags.MP4GetAllFrameIDs().contains("trkn")) << tags.MP4GetAllFrameIDs().toStdString();
    EXPECT_EQ(tags.MP4GetPictureCount(), 0);
    // Pictures are numbered from 1; asking for one that is not there gives an empty array.
    EXPECT_TRUE(tags.MP4GetPictureArray(1).isEmpty());
}

TEST(Mp4, ItemsFreeFormEntriesAndPicturesRoundTrip)
{
    const QString path = taggedMp4();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray jpeg = test::makeJpeg();
    // A second picture of its own size, so that a mix-up with the first would show in the bytes.
    const QString cover = test::writeFile("cover.jpg", test::makeJpeg(8, 8));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 12);
    tags.MP4Title("Прощание");
    // An empty text removes the item, while the album, which is not touched here, has to survive
    // the save.
    tags.MP4Artist("");
    tags.MP4BeatsPerMinute("128");
    tags.MP4Compilation("1");
    tags.MP4CDSetNumber("2/3");
    tags.MP4Track("4");
    tags.MP4Genre("Trance");
    tags.MP4Warning("laut");
    tags.MP4SetiTuneFrame("MusicMatch_Preference", "gut");
    EXPECT_EQ(tags.MP4AddPictureArray(jpeg, jpeg.size()), 1);
    EXPECT_EQ(tags.MP4AddPictureFile(cover), 1);
    // The array was added first and is number 1, the file is number 2. Once that is deleted only
    // one picture is left, so the same call returns 0.
    EXPECT_EQ(tags.MP4DeletePicture(2), 1);
    EXPECT_EQ(tags.MP4DeletePicture(2), 0);
    ASSERT_EQ(tags.MP4SaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 12);
    EXPECT_EQ(other.MP4Title(), QString("Прощание"));
    EXPECT_EQ(other.MP4Artist(), QString());
    EXPECT_EQ(other.MP4Album(), QString("Träume"));
    EXPECT_EQ(other.MP4BeatsPerMinute(), QString("128"));
    EXPECT_EQ(other.MP4Compilation(), QString("1"));
    EXPECT_EQ(other.MP4CDSetNumber(), QString("2/3"));
    EXPECT_EQ(other.MP4Track(), QString("4"));
    EXPECT_EQ(other.MP4Genre(), QString("Trance"));
    EXPECT_EQ(other.MP4Warning(), QString("laut"));
    EXPECT_EQ(other.MP4GetiTuneFrame("MusicMatch_Preference"), QString("gut"));
    ASSERT_EQ(other.MP4GetPictureCount(), 1);
    EXPECT_EQ(other.MP4GetPictureArray(1), jpeg) << "exactly the picture's bytes";
    EXPECT_EQ(other.MP4GetPictureMime(1), QString("image/jpeg"));
    // The changed tag can shift the audio data; the unchanged duration shows that the stream is
    // still readable.
    EXPECT_NEAR(other.AUDIOGetDuration(), 1.0, 0.1);

    // TagLib, reading on its own, finds the disc number where players look for it.
    TagLib::MP4::File check(QFile::encodeName(path).constData());
    ASSERT_TRUE(check.isValid());
    // The text 2/3 must be stored as a pair of numbers, with the disc first and the total second.
    EXPECT_EQ(check.tag()->item("disk").toIntPair().first, 2);

    // Removes the items but keeps the cover, and like the setters it reaches the file only with
    // the save.
    other.MP4DeleteEntries();
    ASSERT_EQ(other.MP4SaveChanges(), 1);
    clsAudioGenie third;
    ASSERT_EQ(third.AUDIOAnalyzeFile(path), 12);
    EXPECT_EQ(third.MP4Title(), QString());
    EXPECT_EQ(third.MP4GetPictureCount(), 1) << "pictures are no entries";
}

TEST(Mp4, RefusesWhatDoesNotFit)
{
    const QString path = taggedMp4();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 12);
    const QByteArray jpeg = test::makeJpeg();
    // The stated length is one byte more than the array holds, so it has to be refused before
    // anything is read past the end.
    EXPECT_EQ(tags.MP4AddPictureArray(jpeg, jpeg.size() + 1), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(tags.MP4AddPictureArray(QByteArray(), 0), 0);
    EXPECT_EQ(tags.MP4GetPictureCount(), 0);

    tags.MP4Title("Neu");
    const QString flac = test::makeFlac("other.flac");
    const QByteArray before = test::fileBytes(flac);
    // The pending title belongs to an MP4 tag, so saving it into a FLAC file has to fail without
    // touching that file.
    EXPECT_EQ(tags.MP4SaveChangesToFile(flac), 0);
    EXPECT_EQ(test::fileBytes(flac), before);
}

TEST(Mp4, ATruncatedFileIsRefusedOrReadWithinItsBounds)
{
    const QString path = taggedMp4();
    ASSERT_FALSE(path.isEmpty());
    const qsizetype size = test::fileBytes(path).size();
    // The casts give the list one element type. The first three cuts leave hardly more than the
    // file's opening bytes, the last one takes off a single byte.
    for (const qsizetype cut : {qsizetype(8), qsizetype(20), qsizetype(40), size / 2, size - 1}) {
        const QString cutPath = test::truncatedCopy(path, cut, "cut.m4a");
        clsAudioGenie tags;
        const qint16 format = tags.AUDIOAnalyzeFile(cutPath);
        // Only the short cuts have a fixed outcome; for the longer ones either answer is allowed.
        if (cut <= 40)
            EXPECT_EQ(format, 0) << cut;
        // These results are not checked: the calls only have to return, even after an analysis
        // that gave 0.
        tags.MP4GetVersion();
        tags.MP4GetPictureArray(1);
        tags.MP4Title("x");
        tags.MP4SaveChanges();
    }
}

// A chunk-offset table that claims four billion entries in a few bytes: TagLib would write an offset for
// each when the tag grows. The save is refused at once and leaves the file as it was.
TEST(Mp4, AnOffsetTableWithoutEndStopsTheSave)
{
    const QString made = test::makeWithFfmpeg("crafted.m4a", {"-c:a", "aac", "-b:a", "8k", "-t", "0.1"});
    ASSERT_FALSE(made.isEmpty()) << "ffmpeg missing?";
    QByteArray bytes = test::fileBytes(made);
    const qsizetype stco = bytes.indexOf("stco");
    // This also rules out -1, the answer when the table is not found, before the position is used.
    ASSERT_GT(stco, 4);
    // After the four characters of the type come four bytes of version and flags, hence the 8.
    // Four bytes replace four, so the other boxes keep their sizes and places.
    bytes.replace(stco + 8, 4, QByteArray("\xFF\xFF\xFF\xF0", 4)); // the entry count
    const QString path = test::writeFile("crafted.m4a", bytes);

    clsAudioGenie tags;
    ASSERT_NE(tags.AUDIOAnalyzeFile(path), 0);
    // 68 characters, so that the tag needs more room than before.
    tags.MP4Title(QString("Länger als zuvor ").repeated(4));
    {
        // A save that did follow the table would hit this cap, 4 MiB above the file's size, and
        // not fill the disk. The block ends the limit before the file is read again.
        const test::FileSizeLimit disk(rlim_t(bytes.size() + 4 * 1024 * 1024));
        EXPECT_EQ(tags.MP4SaveChangesToFile(path), 0);
    }
    // Compared inside EXPECT_TRUE so that a failure does not print both files in full.
    EXPECT_TRUE(test::fileBytes(path) == bytes);
}

} // namespace
} // namespace sonavi
