#include "mainwindow_fixture.h"

#include "archive/archivecommands.h"
#include "app/MenuControls.h"
#include "cd/AudioCdPlayer.h"
#include "cd/CdState.h"
#include "cd/frmCDRipper.h"
#include "support/events_until.h"
#include "soundtools/frmGain.h"
#include "soundtools/frmKonvertieren.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace sonavi;
using namespace sonavi::test;

// The converter item opens the converter; the ripper item opens the ripper over the main window; the version
// query is built; the archive's loudness command opens the loudness window.
TEST_F(MainWindowTest, SoundToolsAnswerTheProgramMenuAndTheArchive)
{
    load();
    MenuControls& menus = *form->menuControls();
    EXPECT_FALSE(menus.unbuilt().contains(menus.XSONAVI[0]));
    EXPECT_FALSE(menus.unbuilt().contains(menus.XSONAVI[4]));
    form->audioCdPlayer()->state.setDriveSource([] { return audio::CdDriveList {}; });
    menus.XSONAVI[0]->trigger();
    auto* ripper = form->findChild<frmCDRipper*>();
    ASSERT_NE(ripper, nullptr);
    EXPECT_TRUE(ripper->isVisible());
    EXPECT_EQ(ripper->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(processEventsUntil([ripper] { return !ripper->reading(); })) << "the drives listed beside it";
    EXPECT_EQ(fakes.dialogs.texts().last(), QStringLiteral("Kein CD-Laufwerk gefunden"));
    ripper->close();

    ASSERT_TRUE(menus.XSONAVI[2]->isEnabled());
    menus.XSONAVI[2]->trigger();
    auto* converter = form->findChild<frmKonvertieren*>();
    ASSERT_NE(converter, nullptr);
    EXPECT_TRUE(converter->isVisible());

    auto* archive = form->findChild<ArchiveCommands*>();
    ASSERT_NE(archive, nullptr);
    emit archive->loudnessWindowRequested(QStringLiteral("/music/a.mp3"), QStringLiteral("/usr/bin/mp3gain"));
    auto* gain = form->findChild<frmGain*>();
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->lblQuellPfad->text(), QStringLiteral("/music/a.mp3"));
}

// However often the loudness window is asked for, there is one, on the file asked for last; while it
// changes a file it changes nothing else and goes over to the new file when the change has ended.
TEST_F(MainWindowTest, TheLoudnessWindowIsOneAndChangesOneFileAtATime)
{
    load();
    auto* archive = form->findChild<ArchiveCommands*>();
    ASSERT_NE(archive, nullptr);
    const QString mp3gain = QStringLiteral("/usr/bin/mp3gain");
    const QString a = files.path() + QStringLiteral("/a.mp3"), b = files.path() + QStringLiteral("/b.mp3");
    const auto windows = [this] { return form->findChildren<frmGain*>(); };

    emit archive->loudnessWindowRequested(a, mp3gain);
    ASSERT_EQ(windows().size(), 1);
    frmGain* gain = windows()[0];
    gain->Slider1->setValue(3);
    gain->Command1->click();
    // Off the fixed disk, whether another player holds the file is looked at first, beside the window.
    ASSERT_TRUE(test::processEventsUntil([this] { return fakes.processes.calls.size() == 1; }));

    // Asked for again while mp3gain works on a: still one window, and no second change of a starts.
    emit archive->loudnessWindowRequested(a, mp3gain);
    emit archive->loudnessWindowRequested(b, mp3gain);
    EXPECT_EQ(windows().size(), 1);
    for (frmGain* w : windows()) {
        w->Slider1->setValue(3);
        w->Command1_Click();
    }
    EXPECT_EQ(fakes.processes.calls.size(), 1);
    EXPECT_EQ(gain->lblQuellPfad->text(), a) << "the change runs on its file";

    emit fakes.processes.started[0]->finished(0, {});
    EXPECT_EQ(gain->lblQuellPfad->text(), b);
    EXPECT_EQ(gain->Slider1->value(), 0);
    EXPECT_FALSE(gain->Command1->isEnabled()) << "no step of a is applied to b";
    EXPECT_TRUE(gain->cmdAnalyse->isEnabled());

    emit archive->loudnessWindowRequested(a, mp3gain);
    EXPECT_EQ(windows(), QList<frmGain*>({gain}));
    EXPECT_EQ(gain->lblQuellPfad->text(), a);
    EXPECT_TRUE(gain->isVisible());
}

// The loudness window lets go of the decks' files: each deck stops as its Stop button stops it, and shows no
// title at a clock that stands; Play then starts the title again.
TEST_F(MainWindowTest, TheLoudnessWindowsReleaseStopsTheDecks)
{
    load();
    fillForFollowingStarts(20);
    startFirstRowByHand();
    ASSERT_TRUE(player(1).sounds());
    auto* loudness = form->findChild<LoudnessOpener*>();
    ASSERT_NE(loudness, nullptr);
    emit loudness->releaseDecksRequested();
    for (int deck : {1, 2}) {
        EXPECT_FALSE(player(deck).sounds()) << deck;
        EXPECT_EQ(player(deck).status(), "stop") << deck;
        EXPECT_EQ(player(deck).DeckState(), StreamState::Stopped) << deck;
    }
    form->deckTransport()->playButton(1);
    EXPECT_TRUE(waitForTitleLoads(form->deckSet()));
    EXPECT_TRUE(player(1).sounds());
}
