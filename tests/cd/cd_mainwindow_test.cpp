// The CD mode on the main window: the menu items, Player 2's list and deck, the play button and leaving.
#include "app/Form1.h"
#include "app/MenuControls.h"
#include "support/test_settings.h"
#include "archive/archiveschema.h"
#include "cd/AudioCdPlayer.h"
#include "support/cd_image.h"
#include "core/statefiles.h"
#include "decks/DeckTransport.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/deckplaylist.h"
#include "support/events_until.h"
#include "playlists/Playlist.h"
#include "playlists/PlaylistControls.h"
#include "support/data_folder.h"
#include "support/fake_seams.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// Takes one window through a whole CD session, entering, playing a track and leaving, and checks
// the menu, Player 2's list, its caption and the door lock at each stage.
TEST(CdMainWindowTest, Player2PlaysTheDiscAndGetsItsOwnListBack)
{
    useFreshDataFolder(testSettings());
    QDir().mkpath(testSettings().DataFolder + "/Wiedergabeliste");
    QDir().mkpath(testSettings().DataFolder + "/CdArchiv");
    // The main window's loading makes the playlist database.
    ASSERT_TRUE(createDatabaseFile(defaultPlaylistDatabasePath(testSettings()), DatabaseKind::Playlists));
    ASSERT_TRUE(audio::InitOffline(0));
    QTemporaryDir dir;
    // The sector counts make track 1 two seconds long (150 / 75) and the others one second, so a
    // stream's length tells track 1 from track 2.
    auto drive = std::make_shared<FakeCdDrive>(makeCdImage(dir.path(), {{150}, {75}, {75}}));
    // Declared outside the block, the fakes and the drive outlive the form, whose destructor may
    // still use them.
    FakeSeams seams;
    {
        Form1 form {testSettings()};
        CdDrivesForTest drives(form.audioCdPlayer()->state, {drive});
        MenuControls& menus = *form.menuControls();
        Playlist& list = *form.playlistControls()->playlist(2);
        // A row of Player 2's own, so that leaving the mode has something to bring back.
        list.append({"Eigen", "Künstler", "03:00", "5", "", "/musik/eigen.mp3"});
        EXPECT_TRUE(menus.AudioCdStarten->isEnabled());
        EXPECT_FALSE(menus.AudioCdBeenden->isEnabled());

        // The answer has to be queued before the trigger, because the question comes up during the
        // click.
        seams.dialogs.captions.push_back("Ja");
        menus.AudioCdStarten->trigger();
        EXPECT_FALSE(menus.AudioCdStarten->isEnabled());
        EXPECT_TRUE(menus.AudioCdBeenden->isEnabled());
        EXPECT_TRUE(form.deckSet().deck(2).playsAudioCd());
        EXPECT_EQ(form.playlistControls()->Label17->text(), "Player 2       Audio CD");
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.subItem(2, SubTitel), "Track 2");
        EXPECT_EQ(list.subItem(2, SubSortierschluessel), "2");
        EXPECT_TRUE(drive->locked);

        // Rows count from 1, so row 2 is "Track 2".
        form.deckTransport()->playlists().selectRow(2, 2);
        form.transportControls()->cmdPlay[2]->click();
        ASSERT_TRUE(processEventsUntil([&form] { return form.deckSet().deck(2).cdStream() != 0; }))
            << "the track opens beside the window";
        const audio::Handle cd = form.deckSet().deck(2).cdStream();
        // 75 sectors of 2352 bytes make 176400; track 1 would give 352800.
        EXPECT_EQ(audio::StreamGetLength(cd), 75 * 2352) << "track 2 plays";

        // The mode is left with the track's stream still open, without a stop first.
        menus.AudioCdBeenden->trigger();
        EXPECT_FALSE(form.deckSet().deck(2).playsAudioCd());
        EXPECT_FALSE(drive->locked);
        EXPECT_EQ(form.playlistControls()->Label17->text(), "Player 2");
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.entry(1)->Pfad, "/musik/eigen.mp3");
        EXPECT_EQ(list.entry(1)->Interpret, "Künstler");
        EXPECT_TRUE(menus.AudioCdStarten->isEnabled());
    }
    // Runs after the block has destroyed the form, and repeats until Free reports false, so no
    // initialisation is carried into the next test.
    while (audio::Free()) {
    }
}

} // namespace
} // namespace sonavi::test
