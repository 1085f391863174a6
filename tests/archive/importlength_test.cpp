// The length the import stores of an MP3 whose first frame tells no frame count: its frames', counted on the
// import's reading threads, not the guess its first frames' bit rate makes.
#include "import_fixture.h"
#include "archive/importreader.h"
#include "support/audio_fixtures.h"

using namespace sonavi;
using namespace sonavi::test;

TEST_F(ImportTest, AVbrMp3WithoutAFrameCountIsStoredWithItsWholeLength)
{
    const QString path = music + QStringLiteral("vbr.mp3");
    ASSERT_TRUE(makeVbrMp3WithoutFrameCount(path)) << "lame is needed";
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 1);
    ImportReader reader({path});
    ASSERT_TRUE(run.testPath(path));
    ASSERT_EQ(run.addRead(path, reader.take(0)), ImportOutcome::Added);
    run.finish();
    EXPECT_EQ(recordOf(path).value(Field::Zeit), QStringLiteral("00:20"));
}
