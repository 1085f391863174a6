// Format codes, stream information and the common fields of the AUDIO family; unreadable files.
#include "other_formats.h"
#include "tags/clsAudioGenie.h"

#include <QFileInfo>
#include <QProcess>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

namespace sonavi {
namespace {

using test::AudioForm;

// The form serves twice: it tells the encoder what to make, and its sample rate and channel count
// are the values expected back.
struct StreamCase {
    const char* name;
    AudioForm form;
    qint16 format;
    const char* version;
    const char* channelMode;
    qint32 bitrate; // 0: only checked to be plausible (VBR)
    // In seconds; the test multiplies it by 1000 for the millisecond check, so the default allows
    // 2 ms.
    double durationTolerance = 0.002;
};

class StreamInfo : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamInfo, ReadsFormatVersionRateBitrateDurationAndChannelMode)
{
    const StreamCase& c = GetParam();
    const QString path = test::freshCopy(c.form, QString("tone.") + (c.form.ogg ? "ogg" : "mp3"));
    ASSERT_FALSE(path.isEmpty()) << "encoder failed";

    clsAudioGenie tags;
    EXPECT_EQ(tags.AUDIOAnalyzeFile(path), c.format);
    EXPECT_EQ(tags.AUDIOIsValidFormat(), 1);
    EXPECT_EQ(tags.AUDIOGetVersion(), QString(c.version));
    EXPECT_EQ(tags.AUDIOGetChannelMode(), QString(c.channelMode));
    EXPECT_EQ(tags.AUDIOGetSampleRate(), c.form.sampleRate);
    EXPECT_EQ(tags.AUDIOGetChannels(), c.form.channels);
    if (c.bitrate)
        EXPECT_EQ(tags.AUDIOGetBitrate(), c.bitrate);
    else
        EXPECT_GT(tags.AUDIOGetBitrate(), 0);
    // An MPEG-1 frame at 44100 Hz lasts 1152 / 44100 s, about 26 ms, so counting even one frame of
    // padding would break the default tolerance of 2 ms.
    EXPECT_NEAR(tags.AUDIOGetDuration(), 1.0, c.durationTolerance) << "encoder delay and padding are not part of the title";
    EXPECT_NEAR(tags.AUDIOGetDurationMillis(), 1000, c.durationTolerance * 1000);
    EXPECT_EQ(tags.AUDIOGetFileSize(), QFileInfo(path).size());
    EXPECT_EQ(tags.AUDIOGetLastFile(), path);
    EXPECT_EQ(tags.AUDIOGetLastErrorNumber(), 0);
    EXPECT_EQ(tags.AUDIOGetMD5Value(), tags.GetMD5ValueFromFile(path));
    // An MD5 sum has 16 bytes, written as 32 hexadecimal digits.
    EXPECT_EQ(tags.AUDIOGetMD5Value().size(), 32);
}

// The last argument names each run after its case. GoogleTest requires these names to be unique
// and made of letters, digits and underscores, so a new case needs a name without blanks or dots.
INSTANTIATE_TEST_SUITE_P(
    Tags, StreamInfo,
    ::testing::Values(
        StreamCase{"Mpeg1JointStereo", {false, 44100, 2, {"-m", "j", "-b", "128"}}, 1, "MPEG 1.0", "Joint Stereo", 128},
        StreamCase{"Mpeg1Stereo", {false, 48000, 2, {"-m", "s", "-b", "192"}}, 1, "MPEG 1.0", "Stereo", 192},
        StreamCase{"Mpeg1DualChannel", {false, 44100, 2, {"-m", "d", "-b", "160"}}, 1, "MPEG 1.0", "Dual Channel", 160},
        StreamCase{"Mpeg1Vbr", {false, 44100, 2, {"-V", "4"}}, 1, "MPEG 1.0", "Joint Stereo", 0},
        // Without an Info frame the length is estimated from the size, delay and padding included.
        StreamCase{"Mpeg1WithoutInfoFrame", {false, 44100, 2, {"-m", "s", "-b", "128", "-t"}}, 1, "MPEG 1.0", "Stereo", 128, 0.06},
        StreamCase{"Mpeg2Mono", {false, 22050, 1, {"-m", "m", "-b", "64"}}, 1, "MPEG 2.0", "Mono", 64},
        StreamCase{"Mpeg25Mono", {false, 11025, 1, {"-m", "m", "-b", "32"}}, 1, "MPEG 2.5", "Mono", 32},
        StreamCase{"VorbisStereo", {true, 44100, 2, {"-b", "128"}}, 6, "0", "Stereo", 0},
        StreamCase{"VorbisMono", {true, 22050, 1, {"-q", "2"}}, 6, "0", "Mono", 0}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// A crafted frame count in the Info header: durations that do not fit or exceed the size at 8 kbit/s give
// way to the length from the size and the bit rate.
TEST(StreamInfo, AFrameCountBeyondTheFileFallsBackToTheLengthFromSizeAndBitrate)
{
    // Each frame count is tried with the LAME marker present and with it overwritten, since the
    // fallback has to work in both.
    for (const bool lameTag : {true, false}) {
        // The first value is -1 when read as a signed 32-bit number and the second is the largest
        // signed one. The third, 1,048,576 frames, fits easily but would mean over seven hours at
        // about 26 ms a frame, for a file of one second.
        for (const quint32 frames : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00100000u}) {
            SCOPED_TRACE(testing::Message() << "LAME tag " << lameTag << ", frames " << frames);
            const QString path = test::freshMp3();
            ASSERT_FALSE(path.isEmpty());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // The marker is followed by four flag bytes and then, if bit 0 of the last flag byte
            // is set, by the frame count. The flag is therefore tested at offset 7 and the count
            // written at offsets 8 to 11.
            const qsizetype info = bytes.indexOf("Info");
            ASSERT_GT(info, 0);
            ASSERT_TRUE(bytes[info + 7] & 1) << "the header carries a frame count";
            // The count is stored with its highest byte first: 0x00100000 is written as 00 10 00
            // 00, where i = 1 shifts by 16 and yields the 10.
            for (int i = 0; i < 4; ++i)
                bytes[info + 8 + i] = char(frames >> (24 - 8 * i));
            // The replacement has the same length, so the offsets and the file size, from which
            // the fallback takes its length, stay the same.
            if (!lameTag)
                bytes.replace("LAME", "XAME");
            // Reading left the position at the end; without going back, the changed bytes would be
            // appended to the old ones.
            f.seek(0);
            f.write(bytes);
            // Closing flushes the bytes to disk before the file is analysed by its path.
            f.close();

            clsAudioGenie tags;
            ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
            // The estimate from the size includes encoder delay and padding, hence 80 ms of room
            // instead of the 2 ms allowed for an intact header.
            EXPECT_NEAR(tags.AUDIOGetDurationMillis(), 1000, 80);
            EXPECT_NEAR(tags.AUDIOGetDuration(), 1.0, 0.08);
        }
    }
}

// One kind of input that is not audio. With missing set, the test uses a path it does not write
// to, and bytes is ignored.
struct Garbage {
    const char* name;
    QByteArray bytes; // written unless missing
    bool missing;
};

class UnreadableFile : public ::testing::TestWithParam<Garbage> {};

// After a failed analysis the getters have to give zero or empty answers, and edits followed by a
// save have to fail with an error text instead of touching the file.
TEST_P(UnreadableFile, AnswersZeroAndAnErrorTextWithoutCrashing)
{
    const Garbage& g = GetParam();
    const QString path = g.missing ? QDir::homePath() + "/missing.mp3" : test::writeFile("garbage.mp3", g.bytes);
    ASSERT_FALSE(path.isEmpty());

    clsAudioGenie tags;
    EXPECT_EQ(tags.AUDIOAnalyzeFile(path), 0);
    EXPECT_NE(tags.AUDIOGetLastErrorNumber(), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(tags.AUDIOIsValidFormat(), 0);
    EXPECT_EQ(tags.AUDIOGetBitrate(), 0);
    EXPECT_EQ(tags.AUDIOGetSampleRate(), 0);
    EXPECT_EQ(tags.AUDIOGetDuration(), 0.0f);
    EXPECT_EQ(tags.AUDIOGetVersion(), QString());
    EXPECT_EQ(tags.AUDIOGetChannelMode(), QString());
    EXPECT_EQ(tags.ID3V1Title(), QString());
    EXPECT_EQ(tags.ID3V2Album(), QString());
    EXPECT_EQ(tags.ID3V2GetComments(), 0);
    EXPECT_EQ(tags.ID3V2GetLyric(1), QString());
    EXPECT_EQ(tags.ID3V2GetPictureArray(1), QByteArray());

    // These setters return nothing, so the edits themselves report no failure; it shows in the
    // saves below, which return 0.
    tags.ID3V1Title("x");
    tags.ID3V2Title("x");
    EXPECT_EQ(tags.ID3V2AddComment("ENG", "MusicMatch_Preference", "3"), 0);
    EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(tags.ID3V2SaveChangesToFile(path), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    // A missing file has no earlier content to compare with.
    if (!g.missing) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), g.bytes) << "a failed save must leave the file alone";
    }
}

QByteArray id3HeaderThenJunk()
{
    // The length 10 is passed because the text contains zero bytes, at which a plain C string
    // would end. The four size bytes carry 7 bits each, so 7F 7F 7F 7F claims 268,435,455 bytes,
    // while the whole file has 310.
    QByteArray b("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10); // claims a tag far longer than the file
    b += QByteArray(300, 'x');
    return b;
}

INSTANTIATE_TEST_SUITE_P(Tags, UnreadableFile,
                         ::testing::Values(Garbage{"Text", "Dies ist keine Audiodatei.\n", false},
                                           Garbage{"Empty", QByteArray(), false},
                                           Garbage{"Zeros", QByteArray(4096, '\0'), false},
                                           Garbage{"Id3HeaderThenJunk", id3HeaderThenJunk(), false},
                                           Garbage{"Missing", QByteArray(), true}),
                         [](const ::testing::TestParamInfo<Garbage>& info) { return std::string(info.param.name); });

// Covers both directions through the common fields: values placed by TagLib are read, then one
// field is added and one cleared, and a fresh object checks the saved file.
TEST(AudioFields, ReadTheVorbisCommentOfAnOggFileAndWriteItBack)
{
    const QString path = test::freshOgg();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
        c.setTitle(test::tl("Прощание славянки"));
        c.setArtist(test::tl("Jürgen Möller"));
        c.addField("COMPOSER", test::tl("Василий Агапкин"));
        // Year and track are set as numbers but come back as text, 1912 and 7.
        c.setYear(1912);
        c.setTrack(7);
    }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 6);
    EXPECT_EQ(tags.AUDIOTitle(), QString("Прощание славянки"));
    EXPECT_EQ(tags.AUDIOArtist(), QString("Jürgen Möller"));
    EXPECT_EQ(tags.AUDIOComposer(), QString("Василий Агапкин"));
    EXPECT_EQ(tags.AUDIOYear(), QString("1912"));
    EXPECT_EQ(tags.AUDIOTrack(), QString("7"));
    EXPECT_EQ(tags.AUDIOAlbum(), QString());

    tags.AUDIOAlbum("Märsche");
    // An empty text removes the composer; the title is left alone and has to outlive the save.
    tags.AUDIOComposer("");
    EXPECT_EQ(tags.AUDIOAlbum(), QString("Märsche")) << "reads see the pending edit";
    ASSERT_EQ(tags.AUDIOSaveChanges(), 1);

    clsAudioGenie other;
    ASSERT_EQ(other.AUDIOAnalyzeFile(path), 6);
    EXPECT_EQ(other.AUDIOAlbum(), QString("Märsche"));
    EXPECT_EQ(other.AUDIOComposer(), QString());
    EXPECT_EQ(other.AUDIOTitle(), QString("Прощание славянки"));
    EXPECT_NEAR(other.AUDIOGetDuration(), 1.0, 0.05);
}

TEST(AudioFields, ReadTheId3v2FieldsOfAnMp3File)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& t) {
        t.setTitle(test::tl("Ода к радости"));
        // TCOM is the ID3v2 frame for the composer. The tag takes ownership of the frame in
        // addFrame, so it must not be deleted here.
        auto* composer = new TagLib::ID3v2::TextIdentificationFrame("TCOM", TagLib::String::UTF16);
        composer->setText("Ludwig van Beethoven");
        t.addFrame(composer);
    }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.AUDIOTitle(), QString("Ода к радости"));
    EXPECT_EQ(tags.AUDIOComposer(), QString("Ludwig van Beethoven"));
}

// The common fields of every format the library reads, written by ffmpeg, read here, written here and read
// back by ffprobe.
struct FormatCase {
    const char* name;
    // The file extension decides which container ffmpeg writes, so it has to suit the codec
    // arguments.
    const char* file;
    QStringList codec;
    // The code expected from AUDIOAnalyzeFile, both before and after the tags are rewritten.
    qint16 format;
};

class CommonFields : public ::testing::TestWithParam<FormatCase> {};

// Asks ffprobe for one tag and returns its bare value: the output options drop the section lines
// and the key, and trimming removes the line end. If the tool fails, the check inside records it
// and the function still returns what was printed.
QString ffprobeTag(const QString& path, const char* key)
{
    QProcess probe;
    // Ogg files hold their tags in the stream, the others in the container.
    probe.start("ffprobe", {"-v", "error", "-show_entries", QString("format_tags=%1:stream_tags=%1").arg(key), "-of",
                            "default=noprint_wrappers=1:nokey=1", path});
    EXPECT_TRUE(test::toolEnded(probe));
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

TEST_P(CommonFields, AreReadAndWrittenInEveryFormat)
{
    const FormatCase& c = GetParam();
    // The codec arguments come first and the tags are appended, so each format starts with the
    // same title and artist.
    const QString path = test::makeWithFfmpeg(c.file, c.codec + QStringList{"-metadata", "title=Nacht", "-metadata",
                                                                           "artist=Jürgen Möller"});
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg missing?";
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), c.format);
    EXPECT_EQ(tags.AUDIOTitle(), QString("Nacht"));
    EXPECT_EQ(tags.AUDIOArtist(), QString("Jürgen Möller"));

    // The artist is deliberately not set, so that the read below shows whether a save keeps fields
    // nobody changed.
    tags.AUDIOTitle("Morgen");
    tags.AUDIOAlbum("Grüße");
    tags.AUDIOYear("2001");
    ASSERT_EQ(tags.AUDIOSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), c.format);
    EXPECT_EQ(fresh.AUDIOTitle(), QString("Morgen"));
    EXPECT_EQ(fresh.AUDIOArtist(), QString("Jürgen Möller"));
    EXPECT_EQ(fresh.AUDIOAlbum(), QString("Grüße"));
    EXPECT_EQ(fresh.AUDIOYear(), QString("2001"));
    EXPECT_NEAR(fresh.AUDIOGetDuration(), 1.0, 0.1);
    // A reader independent of the class under test confirms the album, which rules out a value
    // that only its own writer can read back.
    EXPECT_EQ(ffprobeTag(path, "album"), QString("Grüße"));
}

// The number closing each case is its format code, which differs for every container listed.
INSTANTIATE_TEST_SUITE_P(Tags, CommonFields,
                         ::testing::Values(FormatCase{"Mp3", "t.mp3", {"-c:a", "libmp3lame"}, 1},
                                           FormatCase{"Ogg", "t.ogg", {"-c:a", "libvorbis"}, 6},
                                           FormatCase{"Flac", "t.flac", {"-c:a", "flac"}, 11},
                                           FormatCase{"Mp4", "t.m4a", {"-c:a", "aac"}, 12},
                                           FormatCase{"Wav", "t.wav", {"-c:a", "pcm_s16le"}, 13},
                                           FormatCase{"Wma", "t.wma", {"-c:a", "wmav2"}, 14}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Two values of one field are told apart from one value holding both words.
TEST(AudioFields, SeveralValuesOfAFieldAreJoinedBySlashes)
{
    const QString mp3 = test::freshMp3();
    ASSERT_TRUE(test::editId3v2(mp3, [](TagLib::ID3v2::Tag& t) {
        // UTF-8 text and several separate values in one text frame belong to ID3v2.4.
        auto* artists = new TagLib::ID3v2::TextIdentificationFrame("TPE1", TagLib::String::UTF8);
        artists->setText(TagLib::StringList().append("A").append("B"));
        t.addFrame(artists);
        auto* genres = new TagLib::ID3v2::TextIdentificationFrame("TCON", TagLib::String::UTF8);
        // 17 is the ID3v1 genre number for Rock. It has to be translated while the free text Pop
        // is kept, giving "Rock / Pop".
        genres->setText(TagLib::StringList().append("17").append("Pop"));
        t.addFrame(genres);
    }, 4));
    const QString ogg = test::freshOgg();
    ASSERT_TRUE(test::editVorbisComment(ogg, [](TagLib::Ogg::XiphComment& c) {
        // With false the field is added beside existing ones of the same name; by default B would
        // replace A and nothing would be left to join.
        c.addField("ARTIST", "A", false);
        c.addField("ARTIST", "B", false);
    }));

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(mp3), 1);
    EXPECT_EQ(tags.ID3V2Artist(), QString("A / B"));
    EXPECT_EQ(tags.AUDIOArtist(), QString("A / B"));
    EXPECT_EQ(tags.ID3V2Genre(), QString("Rock / Pop"));
    EXPECT_EQ(tags.AUDIOGenre(), QString("Rock / Pop"));
    ASSERT_EQ(tags.AUDIOAnalyzeFile(ogg), 6);
    EXPECT_EQ(tags.AUDIOArtist(), QString("A / B"));
}

} // namespace
} // namespace sonavi
