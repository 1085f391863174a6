// The length the import stores of an MP3 whose first frame tells no frame count: its frames', counted on the
// import's reading threads, not the guess its first frames' bit rate makes; at a constant bit rate, its size's.
#include "import_fixture.h"
#include "archive/importreader.h"
#include "support/audio_fixtures.h"
#include "support/bytes_read.h"
#include "support/tag_fixtures.h"

using namespace sonavi;
using namespace sonavi::test;

TEST_F(ImportTest, AVbrMp3WithoutAFrameCountIsStoredWithItsWholeLength)
{
    const QString path = music + QStringLiteral("vbr.mp3");
    ASSERT_TRUE(makeVbrMp3WithoutFrameCount(path)) << "lame made no MP3 (its report is above)";
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 1);
    ImportReader reader({path});
    ASSERT_TRUE(run.testPath(path));
    ASSERT_EQ(run.addRead(path, reader.take(0)), ImportOutcome::Added);
    run.finish();
    EXPECT_EQ(recordOf(path).value(Field::Zeit), QStringLiteral("00:20"));
}

// A constant bit rate is measured by the stream's size: the import reads the head, a block in the middle and the
// end, not the minute of sound between.
TEST_F(ImportTest, ACbrMp3WithoutAFrameCountIsStoredWithItsLengthReadFromAFewBlocks)
{
    const QString path = music + QStringLiteral("cbr.mp3");
    ASSERT_TRUE(makeMp3(path, 44100, 2, {"--cbr", "-b", "128", "-t"}, 60.0)) << "lame made no MP3 (its report is above)";
    ASSERT_GT(QFileInfo(path).size(), 900000);
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 1);
    const qint64 before = bytesRead();
    {
        ImportReader reader({path});
        ASSERT_TRUE(run.testPath(path));
        ASSERT_EQ(run.addRead(path, reader.take(0)), ImportOutcome::Added);
    }
    EXPECT_LT(bytesRead() - before, 256 << 10);
    run.finish();
    EXPECT_EQ(recordOf(path).value(Field::Zeit), QStringLiteral("01:00"));
}

// Files joined as cat joins them, the second of another sample rate, and a file cut short: the Info frame of
// the first states its own frames only, the import stores the length of all the sound the file holds.
TEST_F(ImportTest, AJoinedAndACutMp3AreStoredWithTheLengthOfTheirSound)
{
    const QString joined = music + QStringLiteral("joined.mp3");
    ASSERT_TRUE(makeJoinedMp3(joined, {{44100, 20.0}, {48000, 40.0}})) << "lame made no MP3 (its report is above)";
    const QString cut = music + QStringLiteral("cut.mp3");
    ASSERT_TRUE(makeMp3(cut, 44100, 2, {"--cbr", "-b", "192"}, 120.0)) << "lame made no MP3 (its report is above)";
    {
        QFile file(cut);
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 2);
    ImportReader reader({joined, cut});
    for (int i = 0; i < 2; ++i) {
        const QString path = i == 0 ? joined : cut;
        ASSERT_TRUE(run.testPath(path));
        ASSERT_EQ(run.addRead(path, reader.take(i)), ImportOutcome::Added);
    }
    run.finish();
    EXPECT_EQ(recordOf(joined).value(Field::Zeit), QStringLiteral("01:00"));
    EXPECT_EQ(recordOf(cut).value(Field::Zeit), QStringLiteral("01:00"));
}
