// The tag editor's "Info - Audio" shows the length of an MP3 whose first frame tells no frame count as its
// frames give it, as the editor's own playing time does.
#include "tageditor_fixture.h"
#include "support/audio_fixtures.h"

namespace sonavi::test {

TEST_F(TagEditorAudioTest, TheInfoShowsTheWholeLengthOfAVbrMp3WithoutAFrameCount)
{
    const QString path = settings.DataFolder + QStringLiteral("/vbr.mp3");
    ASSERT_TRUE(makeVbrMp3WithoutFrameCount(path)) << "lame made no MP3 (its report is above)";
    addRecord(QStringLiteral("VBR"), QStringLiteral("Band"), path);
    openEditor({path});
    ASSERT_GE(editor->List1->count(), 1);
    EXPECT_EQ(editor->List1->item(0)->text(), QStringLiteral("Zeit: 00:20"));
    EXPECT_EQ(editor->txtZeit->text(), QStringLiteral("00:20"));
}

// Two files joined as cat joins them, the second of another sample rate: the first one's Info frame states its
// own frames only; the info shows the length of both.
TEST_F(TagEditorAudioTest, TheInfoShowsTheWholeLengthOfAJoinOfTwoSampleRates)
{
    const QString path = settings.DataFolder + QStringLiteral("/joined.mp3");
    ASSERT_TRUE(makeJoinedMp3(path, {{44100, 20.0}, {48000, 40.0}})) << "lame made no MP3 (its report is above)";
    addRecord(QStringLiteral("Verbunden"), QStringLiteral("Band"), path);
    openEditor({path});
    ASSERT_GE(editor->List1->count(), 1);
    EXPECT_EQ(editor->List1->item(0)->text(), QStringLiteral("Zeit: 01:00"));
    EXPECT_EQ(editor->txtZeit->text(), QStringLiteral("01:00"));
}

} // namespace sonavi::test
