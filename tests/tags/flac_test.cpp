// The FLAC family: the Vorbis comment block, its vendor text, pictures and stream information.
#include "other_formats.h"
#include "support/full_disk.h"
#include "support/tag_fixtures.h"
#include "tags/clsAudioGenie.h"

#include <QBuffer>
#include <QImage>
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

namespace sonavi {
namespace {

// A FLAC file tagged and given a picture by the flac tool itself.
QString taggedFlac(const QString& name = "title.flac")
{
    // The picture argument reads type|MIME|description|dimensions|file. Type 3 is the front cover,
    // and the blank parts leave the flac tool to take MIME type and size from the JPEG. PERFORMER
    // is given twice on purpose, so that a repeated field is covered.
    const QString cover = test::writeFile("cover.jpg", test::makeJpeg());
    return test::makeFlac(name, {"-T", "TITLE=Nacht", "-T", "ARTIST=Jürgen Möller", "-T", "TRACKNUMBER=3",
                                 "-T", "PERFORMER=Eins", "-T", "PERFORMER=Zwei", "--picture=3||Hülle||" + cover});
}

// Reads a file that clsAudioGenie has not written, so the getters are checked against the flac
// tool's output and not against the class's own way of saving.
TEST(Flac, ReadsWhatTheFlacToolWrote)
{
    const QString path = taggedFlac();
    ASSERT_FALSE(path.isEmpty()) << "flac tool missing?";

    clsAudioGenie tags;
    // 11 is the format number a FLAC file is expected to give. An MP3 file gives 1, and a file cut
    // within its first 20 bytes gives 0.
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 11);
    EXPECT_EQ(tags.FLACTitle(), QString("Nacht"));
    EXPECT_EQ(tags.FLACArtist(), QString("Jürgen Möller"));
    EXPECT_EQ(tags.FLACTrack(), QString("3"));
    // A repeated field comes back as one text, its values joined with " / " in file order.
    EXPECT_EQ(tags.FLACPerformer(), QString("Eins / Zwei"));
    // Field names are matched without regard to case: the file holds TITLE, the lookup asks for
    // title.
    EXPECT_EQ(tags.FLACUserItem("title"), QString("Nacht"));
    EXPECT_EQ(tags.FLACUserItem(""), QString());
    EXPECT_EQ(tags.FLACAlbum(), QString());
    // Keys are listed alphabetically and a repeated one once: five comments written in the order
    // TITLE, ARTIST, TRACKNUMBER, PERFORMER, PERFORMER give four keys.
    EXPECT_EQ(tags.FLACGetItemKeys(), QString("ARTIST,PERFORMER,TITLE,TRACKNUMBER"));
    EXPECT_TRUE(tags.FLACVendor().startsWith("reference libFLAC")) << tags.FLACVendor().toStdString();

    EXPECT_EQ(tags.FLACGetBitsPerSample(), 16);
    EXPECT_EQ(tags.FLACGetSamples(), 44100);
    // Equal limits mean a fixed block size. 44100 samples fill ten blocks of 4096 (40960) and
    // leave 3140 for an eleventh, but the stream information does not count the last block in its
    // minimum.
    EXPECT_EQ(tags.FLACGetMinBlockSize(), 4096);
    EXPECT_EQ(tags.FLACGetMaxBlockSize(), 4096);
    EXPECT_GT(tags.FLACGetMinFrameSize(), 0);
    EXPECT_GE(tags.FLACGetMaxFrameSize(), tags.FLACGetMinFrameSize());
    // The ratio is a fraction between 0 and 1, not a percentage.
    EXPECT_GT(tags.FLACGetCompressionRatio(), 0.0f);
    EXPECT_LT(tags.FLACGetCompressionRatio(), 1.0f);

    const QByteArray jpeg = test::makeJpeg();
    // Pictures are numbered from 1, so index 1 is the only valid one here.
    ASSERT_EQ(tags.FLACGetPictureCount(), 1);
    EXPECT_EQ(tags.FLACGetPictureSize(1), jpeg.size());
    EXPECT_EQ(tags.FLACGetPictureArray(1), jpeg) << "exactly the picture's bytes";
    EXPECT_EQ(tags.FLACGetPictureMime(1), QString("image/jpeg"));
    EXPECT_EQ(tags.FLACGetPictureDescription(1), QString("Hülle"));
    EXPECT_EQ(tags.FLACGetPictureType(1), 3);
    EXPECT_EQ(tags.FLACGetPictureTypeText(1), QString("Front Cover"));
    const QString out = QDir::homePath() + "/out.jpg";
    EXPECT_EQ(tags.FLACGetPictureFile(out, 1), 1);
    EXPECT_EQ(test::fileBytes(out), jpeg);
    // Just below the range, just above it, and negative: each gives empty bytes and size 0 rather
    // than a neighbouring picture.
    for (const qint16 index : {qint16(0), qint16(2), qint16(-1)}) {
        EXPECT_TRUE(tags.FLACGetPictureArray(index).isEmpty()) << index;
        EXPECT_EQ(tags.FLACGetPictureSize(index), 0) << index;
    }
}

// A picture saved into a file of a name that stands already replaces it whole or not at all: a full disk keeps
// the earlier file. The picture is noise, so that it is larger than what a cut earlier file would free.
TEST(Flac, APictureFileThatDoesNotFitKeepsTheEarlierFile)
{
    test::FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    QImage noise(160, 160, QImage::Format_RGB32);
    // The colours are computed, so each run gets the same picture, yet neighbours differ too much
    // to compress well: red moves by 7919 % 256 = 239 per column and by 104729 % 256 = 25 per row,
    // modulo 256.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y * 31 + 17) % 256, (x ^ y) * 13 % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(noise.save(&buffer, "JPG", 100));
    // If the picture fitted into the space left, the saves in the loop would succeed and the test
    // would show nothing about a full disk.
    ASSERT_GT(jpeg.size(), 3 * test::bytesLeft(test::SpaceLeft::ALittle));
    const QString flac
        = test::makeFlac("bild.flac", {"--picture=3||Hülle||" + test::writeFile("rauschen.jpg", jpeg)});
    ASSERT_FALSE(flac.isEmpty()) << "flac tool missing?";
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(flac), 11);
    const QString out = disk.path() + "/bild.jpg";
    const QByteArray earlier("ein früheres Bild");
    QFile earlierFile(out);
    ASSERT_TRUE(earlierFile.open(QIODevice::WriteOnly));
    earlierFile.write(earlier);
    // Closing flushes QFile's buffer. The earlier picture has to be on the disk before the loop
    // uses up the space.
    earlierFile.close();
    // With nothing left a write fails at once; with a little left it can begin and then run out,
    // which is where a half-written file could take the earlier one's place.
    for (const test::SpaceLeft left : {test::SpaceLeft::Nothing, test::SpaceLeft::ALittle}) {
        SCOPED_TRACE(test::spaceLeftName(left));
        disk.fill(test::bytesLeft(left));
        EXPECT_EQ(tags.FLACGetPictureFile(out, 1), 0);
        EXPECT_EQ(test::fileBytes(out), earlier);
        // Hidden files are listed too, so a temporary file left behind by the failed save would
        // show up here.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "bild.jpg"}));
    }
    // The same object saves the same picture once there is room, so the two failures have not
    // spoiled its state.
    disk.release();
    EXPECT_EQ(tags.FLACGetPictureFile(out, 1), 1);
    EXPECT_EQ(test::fileBytes(out), jpeg);
}

// Edits go through one object and are checked through a second one, which can know them only from
// the file. The flac tool and TagLib then look at the result without clsAudioGenie.
TEST(Flac, ItemsVendorAndPicturesRoundTripAndOtherBlocksStay)
{
    const QString path = taggedFlac();
    ASSERT_FALSE(path.isEmpty());
    // A PNG where the fixture had a JPEG: FLACAddPictureArray is given no MIME type, so the
    // image/png read back later shows that it comes from the bytes.
    const QByteArray png = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 11);
    // Noted before the save, to show afterwards that rewriting the metadata left the stream
    // information alone.
    const qint32 maxFrame = tags.FLACGetMaxFrameSize();
    tags.FLACAlbum("Träume");
    tags.FLACUserItem("ALBUM", "Träume 2");
    // An empty text clears the field, here both of its values.
    tags.FLACPerformer("");
    tags.FLACUserItem("MusicMatch_Preference", "gut");
    tags.FLACVendor("Sonavi-Test äöü");
    EXPECT_EQ(tags.FLACAlbum(), QString("Träume 2")) << "one field behind both";
    // Deleting takes effect on the pending state at once. The old cover must go first for the new
    // picture to become number 1.
    EXPECT_EQ(tags.FLACDeletePicture(1), 1);
    EXPECT_EQ(tags.FLACDeletePicture(1), 0) << "none left";
    EXPECT_EQ(tags.FLACAddPictureArray(png, png.size(), "Rückseite", 4), 1);
    ASSERT_EQ(tags.FLACSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 11);
    EXPECT_EQ(other.FLACAlbum(), QString("Träume 2"));
    EXPECT_EQ(other.FLACTitle(), QString("Nacht"));
    EXPECT_EQ(other.FLACPerformer(), QString());
    EXPECT_EQ(other.FLACUserItem("musicmatch_preference"), QString("gut"));
    EXPECT_EQ(other.FLACVendor(), QString("Sonavi-Test äöü"));
    ASSERT_EQ(other.FLACGetPictureCount(), 1);
    EXPECT_EQ(other.FLACGetPictureArray(1), png);
    EXPECT_EQ(other.FLACGetPictureMime(1), QString("image/png"));
    EXPECT_EQ(other.FLACGetPictureDescription(1), QString("Rückseite"));
    EXPECT_EQ(other.FLACGetPictureType(1), 4);
    EXPECT_EQ(other.FLACGetSamples(), 44100);
    EXPECT_EQ(other.FLACGetMaxFrameSize(), maxFrame);

    // The flac tool's own check of the audio, and its seek table, survive.
    EXPECT_TRUE(test::runTool("flac", {"--silent", "-t", path}));
    TagLib::FLAC::File check(QFile::encodeName(path).constData());
    ASSERT_TRUE(check.isValid());
    EXPECT_EQ(check.xiphComment()->vendorID(), test::tl("Sonavi-Test äöü"));
    EXPECT_TRUE(test::runTool("metaflac", {"--list", "--block-type=SEEKTABLE", path}));
}

TEST(Flac, RefusesWhatDoesNotFit)
{
    const QString path = taggedFlac();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 11);

    const QByteArray jpeg = test::makeJpeg();
    // One byte more than the array holds, and a negative length. Both must be refused with an
    // error text instead of reading past the data, and the picture count checked below stays at 1.
    for (const qint32 maxLen : {qint32(jpeg.size() + 1), qint32(-1)}) {
        EXPECT_EQ(tags.FLACAddPictureArray(jpeg, maxLen, "zu lang", 3), 0) << maxLen;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    }
    EXPECT_EQ(tags.FLACAddPictureFile(QDir::homePath() + "/fehlt.jpg", "", 3, 0), 0);
    EXPECT_EQ(tags.FLACGetPictureCount(), 1);

    // Another file's name is saved into only when it is a FLAC file too.
    tags.FLACTitle("Neu");
    const QString ogg = test::freshOgg();
    // Compared after the refused save: the Ogg file must keep every byte.
    const QByteArray oggBefore = test::fileBytes(ogg);
    EXPECT_EQ(tags.FLACSaveChangesToFile(ogg), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(test::fileBytes(ogg), oggBefore);

    // An MP3 file takes no FLAC field.
    clsAudioGenie mp3;
    ASSERT_EQ(mp3.AUDIOAnalyzeFile(test::freshMp3()), 1);
    // The setter returns nothing, so the refusal shows only in the empty getter and the failed
    // save.
    mp3.FLACTitle("x");
    EXPECT_EQ(mp3.FLACTitle(), QString());
    EXPECT_EQ(mp3.FLACSaveChanges(), 0);
}

// flac -t, ffprobe and other readers take a FLAC stream behind an ID3v2 tag, as MP3 files have them.
TEST(Flac, AFileThatStartsWithAnId3v2TagIsReadAndSaved)
{
    const QString plain = test::makeFlac("plain.flac", {"-T", "TITLE=Flac-Titel"});
    ASSERT_FALSE(plain.isEmpty());
    // One TIT2 frame: 4 bytes of id, 4 of size (6), 2 of flags, then an encoding byte and "Id3v2",
    // 16 bytes together.
    const QByteArray body = QByteArray("TIT2") + QByteArray::fromHex("0000000600 00") + QByteArray("\0Id3v2", 6);
    // The first nine bytes are the id, version, flags and three zero size bytes; the last size
    // byte is 16 + 20 = 36. ID3v2 sizes carry seven bits per byte, so this shortcut holds only up
    // to 127.
    QByteArray id3 = QByteArray("ID3\x03\0\0\0\0\0", 9) + char(body.size() + 20) + body + QByteArray(20, '\0');
    const QString path = test::writeFile("id3.flac", id3 + test::fileBytes(plain));
    ASSERT_TRUE(test::runTool("flac", {"-t", "--silent", path})) << "the fixture is a file flac takes";

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 11);
    // The title is that of the Vorbis comment, not the "Id3v2" of the tag in front.
    EXPECT_EQ(tags.FLACTitle(), QString("Flac-Titel"));
    EXPECT_EQ(tags.AUDIOGetSampleRate(), 44100);
    tags.FLACArtist("Künstler");
    ASSERT_EQ(tags.FLACSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    EXPECT_TRUE(test::runTool("flac", {"-t", "--silent", path}));
    EXPECT_TRUE(test::fileBytes(path).startsWith("ID3")) << "the ID3v2 tag stays in front";
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 11);
    EXPECT_EQ(fresh.FLACArtist(), QString("Künstler"));
    EXPECT_EQ(fresh.FLACTitle(), QString("Flac-Titel"));
}

TEST(Flac, ATruncatedFileIsRefusedOrReadWithinItsBounds)
{
    const QString path = taggedFlac();
    ASSERT_FALSE(path.isEmpty());
    const qsizetype size = test::fileBytes(path).size();
    // The 4-byte cut leaves just the fLaC marker and 20 ends inside the stream information, which
    // reaches to byte 42. 60 and 300 lie behind it, and the last two cut near the middle and one
    // byte before the end.
    for (const qsizetype cut : {qsizetype(4), qsizetype(20), qsizetype(60), qsizetype(300), size / 2, size - 1}) {
        const QString cutPath = test::truncatedCopy(path, cut, "cut.flac");
        clsAudioGenie tags;
        const qint16 format = tags.AUDIOAnalyzeFile(cutPath);
        if (cut <= 20)
            EXPECT_EQ(format, 0) << cut;
        // Results are ignored from here on: a damaged file may be taken or refused, but each call
        // has to return without reading out of bounds, also when the analysis gave 0.
        tags.FLACGetMaxFrameSize();
        tags.FLACGetPictureArray(1);
        tags.FLACVendor("v");
        tags.FLACTitle("x");
        tags.FLACSaveChanges();
    }
}

} // namespace
} // namespace sonavi
