// The screensaver as the title starts of the main window keep it.
#include "mainwindow_fixture.h"

#include "shell/frmBildschirmschoner.h"

namespace sonavi::test {

// The now-playing line names the title that has just started, also when continuous play or the automatic
// mix started it.
TEST_F(MainWindowTest, TheScreensaverNamesTheTitleThatPlaysWhoeverStartedIt)
{
    load();
    for (const FollowingStart& t : fillForFollowingStarts(20)) {
        SCOPED_TRACE(t.how);
        startFirstRowByHand();
        auto* screensaver = form->findChild<frmBildschirmschoner*>();
        ASSERT_NE(screensaver, nullptr);
        EXPECT_EQ(screensaver->Label1->text(), "Eins - A");

        t.press();

        EXPECT_EQ(screensaver->Label1->text(), t.line);
    }
}

} // namespace sonavi::test
