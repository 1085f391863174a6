// The WMA family: attributes of an ASF file, its pictures.
#include "other_formats.h"
#include "support/tag_fixtures.h"
#include "tags/clsAudioGenie.h"

#include <taglib/asffile.h>
#include <taglib/asftag.h>

namespace sonavi {
namespace {

// Encodes a short WMA file with a known title, artist and album. The tests change the title, empty
// the album and leave the artist alone, which covers the three outcomes of a save.
QString taggedWma(const QString& name = "title.wma")
{
    return test::makeWithFfmpeg(name, {"-c:a", "wmav2", "-metadata", "title=Nacht", "-metadata",
                                       "artist=Jürgen Möller", "-metadata", "album=Träume"});
}

TEST(Wma, ReadsWriteAndSavesAttributesAndPictures)
{
    const QString path = taggedWma();
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg missing?";
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 14);
    EXPECT_EQ(tags.WMATitle(), QString("Nacht"));
    EXPECT_EQ(tags.WMAArtist(), QString("Jürgen Möller"));
    EXPECT_EQ(tags.WMAAlbum(), QString("Träume"));
    EXPECT_EQ(tags.WMAAlbumArtist(), QString());
    // Title and author have to come first in the list; the album may stand anywhere behind them.
    EXPECT_TRUE(tags.WMAGetItemKeys().startsWith("WM/Title,WM/Author,")) << tags.WMAGetItemKeys().toStdString();
    EXPECT_TRUE(tags.WMAGetItemKeys().contains(",WM/AlbumTitle")) << tags.WMAGetItemKeys().toStdString();
    EXPECT_EQ(tags.WMAIsVBR(), 0);

    const QByteArray jpeg = test::makeJpeg();
    tags.WMATitle("Прощание");
    tags.WMAAlbumArtist("Viele");
    tags.WMAComment("ruhig");
    // This setter and the getter WMAEncodingSettings have different names but share one value,
    // which is readable before the save. WMAPartOf and WMAPartOfSet pair up in the same way.
    tags.WMAEncodingtings("q=5");
    tags.WMAPartOf("1/2");
    // Setting an empty text clears the attribute; it reads back as empty after the save.
    tags.WMAAlbum("");
    tags.WMAUserItem("MusicMatch_Preference", "gut");
    EXPECT_EQ(tags.WMAEncodingSettings(), QString("q=5"));
    EXPECT_EQ(tags.WMAAddPictureArray(jpeg, jpeg.size(), "Hülle", 3, 1), 1);
    // A length greater than the array is refused with 0 and an error text. The save below still
    // succeeds and stores one picture, the valid one.
    EXPECT_EQ(tags.WMAAddPictureArray(jpeg, jpeg.size() + 1, "zu lang", 3, 1), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    ASSERT_EQ(tags.WMASaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 14);
    EXPECT_EQ(other.WMATitle(), QString("Прощание"));
    EXPECT_EQ(other.WMAArtist(), QString("Jürgen Möller"));
    EXPECT_EQ(other.WMAAlbumArtist(), QString("Viele"));
    EXPECT_EQ(other.WMAComment(), QString("ruhig"));
    // Reads the file with TagLib directly, so the comment is shown to be where other readers look
    // for it and not just where this class does.
    TagLib::ASF::File check(QFile::encodeName(path).constData());
    EXPECT_EQ(check.tag()->comment(), test::tl("ruhig")) << "the description of the content";
    EXPECT_EQ(other.WMAEncodingSettings(), QString("q=5"));
    EXPECT_EQ(other.WMAPartOfSet(), QString("1/2"));
    EXPECT_EQ(other.WMAAlbum(), QString());
    EXPECT_EQ(other.WMAUserItem("MusicMatch_Preference"), QString("gut"));
    ASSERT_EQ(other.WMAGetPictureCount(), 1);
    EXPECT_EQ(other.WMAGetPictureArray(1), jpeg) << "exactly the picture's bytes";
    EXPECT_EQ(other.WMAGetPictureMime(1), QString("image/jpeg"));
    EXPECT_EQ(other.WMAGetPictureDescription(1), QString("Hülle"));
    EXPECT_EQ(other.WMAGetPictureType(1), 3);
    // Pictures are numbered from 1, so 2 is already past the end.
    EXPECT_TRUE(other.WMAGetPictureArray(2).isEmpty());
    EXPECT_NEAR(other.AUDIOGetDuration(), 1.0, 0.2);

    EXPECT_EQ(other.WMADeletePicture(1), 1);
    // The deletion takes effect before the save, so the same number no longer names a picture.
    EXPECT_EQ(other.WMADeletePicture(1), 0);
    ASSERT_EQ(other.WMASaveChanges(), 1);
    clsAudioGenie third;
    ASSERT_EQ(third.AUDIOAnalyzeFile(path), 14);
    EXPECT_EQ(third.WMAGetPictureCount(), 0);

    // Another file's name is saved into only when it is a WMA file too.
    third.WMATitle("x");
    const QString ogg = test::freshOgg();
    const QByteArray before = test::fileBytes(ogg);
    EXPECT_EQ(third.WMASaveChangesToFile(ogg), 0);
    EXPECT_EQ(test::fileBytes(ogg), before);
}

TEST(Wma, ATruncatedFileIsRefusedOrReadWithinItsBounds)
{
    const QString path = taggedWma();
    ASSERT_FALSE(path.isEmpty());
    const qsizetype size = test::fileBytes(path).size();
    // 16 bytes hold just the id of the header and 30 its complete head without any object, so both
    // must be refused. For the longer cuts either result is accepted, and the calls that follow
    // merely have to return.
    for (const qsizetype cut : {qsizetype(16), qsizetype(30), qsizetype(200), size / 2, size - 1}) {
        const QString cutPath = test::truncatedCopy(path, cut, "cut.wma");
        clsAudioGenie tags;
        const qint16 format = tags.AUDIOAnalyzeFile(cutPath);
        if (cut <= 30)
            EXPECT_EQ(format, 0) << cut;
        tags.WMATitle();
        tags.WMAGetPictureArray(1);
        tags.WMATitle("x");
        tags.WMASaveChanges();
    }
}

// An ASF header whose objects claim more than holds them: TagLib would read them by their sizes, the whole
// file, and refuse it at the end. It is refused from the objects' heads.
TEST(Wma, AHeaderWhoseObjectsClaimTheWholeFileIsRefusedFromItsStart)
{
    // The length is given because the id contains zero bytes, at which a plain literal would end.
    const QByteArray asfHeader("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    const QByteArray anyName("0123456789abcdef", 16);
    // Writes a number low byte first in the given width: le(1, 4) gives 01 00 00 00.
    const auto le = [](quint64 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    const qint64 size = 16 << 20;
    const auto file = [&](quint64 headerSize, const QByteArray& objects) {
        // The head is 16 + 8 + 4 + 2 = 30 bytes: id, header size, object count and two more bytes.
        // An object's own head adds 24, its name and its size.
        const QByteArray start = asfHeader + le(headerSize, 8) + le(1, 4) + QByteArray(2, '\0') + objects;
        return start + QByteArray(size - start.size(), '\0');
    };
    // An object starting at 30 and claiming size - 30 ends exactly at the end of the file. The
    // second header claims just 154 bytes, fewer than its object, and the last two cases overrun
    // the file by 30 bytes and by 1.
    const std::pair<const char*, QByteArray> cases[] = {
        {"header and object claim the file", file(size, anyName + le(size - 30, 8))},
        {"a small header, its object claims the file", file(30 + 24 + 100, anyName + le(size - 30, 8))},
        {"an object past the end", file(size, anyName + le(size, 8))},
        {"a header past the end", file(size + 1, anyName + le(size - 30, 8))},
    };
    for (const auto& [name, bytes] : cases) {
        const QString path = test::writeFile("large.wma", bytes);
        ASSERT_FALSE(path.isEmpty());
        const qint64 before = test::bytesRead();
        clsAudioGenie tags;
        EXPECT_EQ(tags.AUDIOAnalyzeFile(path), 0) << name;
        // The limit is 256 KiB of a 16 MiB file, one part in 64, so a reader that followed the
        // claimed sizes would exceed it even if it refused the file in the end.
        EXPECT_LT(test::bytesRead() - before, 256 << 10) << name;
    }
}

} // namespace
} // namespace sonavi
