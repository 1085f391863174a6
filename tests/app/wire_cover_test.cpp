// The screensaver as the title starts of the main window keep it.
#include "mainwindow_fixture.h"

#include "decks/DeckTransport.h"
#include "shell/frmBildschirmschoner.h"

#include <functional>

namespace sonavi::test {

// The now-playing line names the title that has just started, also when continuous play or the automatic
// mix started it.
TEST_F(MainWindowTest, TheScreensaverNamesTheTitleThatPlaysWhoeverStartedIt)
{
    load();
    const auto title = [this](const QString& name) {
        const QString path = files.path() + "/" + name + ".wav";
        EXPECT_TRUE(writeWav(path, sine(20, 440, 0.3, 8000, 1)));
        return path;
    };
    playlist(1)->append({"A", "Eins", "00:20", "", "", title("a")});
    playlist(1)->append({"B", "Eins", "00:20", "", "", title("b")});
    playlist(2)->append({"C", "Zwei", "00:20", "", "", title("c")});
    testSettings().CrossfadeMode = "Fade-CrossOver";
    DeckTransport& transport = *form->deckTransport();
    const struct {
        const char* how;
        const char* line;
        std::function<void()> next;
    } cases[] = {
        {"continuous play", "Eins - B", [this] { player(1).askNextTitle(); }},
        {"automatic mix", "Zwei - C", [&transport] { transport.nextSong(1); }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.how);
        for (int deck : {1, 2})
            transport.stopButton(deck);
        ASSERT_TRUE(list(1)->selectRow(1));
        transport.playButton(1);
        auto* screensaver = form->findChild<frmBildschirmschoner*>();
        ASSERT_NE(screensaver, nullptr);
        EXPECT_EQ(screensaver->Label1->text(), "Eins - A");

        t.next();

        EXPECT_EQ(screensaver->Label1->text(), t.line);
    }
}

} // namespace sonavi::test
