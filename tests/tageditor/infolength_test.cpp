// The tag editor's "Info - Audio" shows the length of an MP3 whose first frame tells no frame count as its
// frames give it, as the editor's own playing time does.
#include "tageditor_fixture.h"
#include "support/audio_fixtures.h"

namespace sonavi::test {

TEST_F(TagEditorAudioTest, TheInfoShowsTheWholeLengthOfAVbrMp3WithoutAFrameCount)
{
    const QString path = settings.DataFolder + QStringLiteral("/vbr.mp3");
    ASSERT_TRUE(makeVbrMp3WithoutFrameCount(path)) << "lame is needed";
    addRecord(QStringLiteral("VBR"), QStringLiteral("Band"), path);
    openEditor({path});
    ASSERT_GE(editor->List1->count(), 1);
    EXPECT_EQ(editor->List1->item(0)->text(), QStringLiteral("Zeit: 00:20"));
    EXPECT_EQ(editor->txtZeit->text(), QStringLiteral("00:20"));
}

} // namespace sonavi::test
