// The CD state keeps the mode and the stream in the decks' audio CD source, so the decks read no copy;
// Player 2's list follows the mode.
#include "archive/archiveschema.h"
#include "cd/CdState.h"
#include "cd/cdplaylist.h"
#include "core/config.h"
#include "playlists/Playlist.h"
#include "playlists/playlistdatabase.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// Each setter is called twice with the same value and the lists collect what is signalled, so a
// repeated value that signalled again would show as a second entry.
TEST(CdStateTest, ModeAndStreamLiveInTheSourceAndEachChangeIsAnnouncedOnce)
{
    AudioCdSource source;
    CdState state(source);
    QList<bool> modes;
    QList<audio::Handle> streams;
    QObject::connect(&state, &CdState::audioCdModeChanged, [&modes](bool on) { modes << on; });
    QObject::connect(&state, &CdState::cdStreamChanged, [&streams](audio::Handle s) { streams << s; });

    state.setAudioCdMode(true);
    state.setAudioCdMode(true);
    state.setCdStream(7);
    state.setCdStream(7);
    EXPECT_TRUE(source.on());
    EXPECT_EQ(source.stream(), 7u);
    EXPECT_EQ(modes, QList<bool> {true});
    EXPECT_EQ(streams, QList<audio::Handle> {7});

    // What the source holds is what the state answers.
    source.setOn(false);
    // The source is changed directly, past the state's setters: a copy kept in CdState would still
    // answer true and 7 here.
    source.setStream(0);
    EXPECT_FALSE(state.AudioCdMode());
    EXPECT_EQ(state.CdStream(), 0u);
}

// Runs one list through three stages: outside the mode, in the mode, and after its own rows are
// restored.
TEST(CdPlaylistTest, Player2sListShowsTheDiscOnlyInTheModeAndGetsItsOwnRowsBack)
{
    Config settings;
    useFreshDataFolder(settings);
    settings.WiedergabelistePfad = settings.DataFolder + "/default.mav";
    const PlaylistEntry own {"Eigen", "Künstler", "03:00", "5", "", "/musik/eigen.mp3"};
    Playlist stored(2);
    stored.append(own);
    ASSERT_TRUE(createDatabaseFile(settings.WiedergabelistePfad, DatabaseKind::Playlists));
    // Player 2's own row is written to the playlist file as well as appended to the list below, so
    // both hold the same entry before the disc's tracks come.
    ASSERT_TRUE(writePlaylists(settings.WiedergabelistePfad, nullptr, &stored, false));

    AudioCdSource source;
    CdState state(source);
    Playlist list(2);
    list.append(own);
    CdPlaylist cdList(state, list, settings);
    cdList.showTracks({{"Track 1", ""}});
    cdList.showTrack(1, {"Eins", "Band"});
    // Both calls above came with the mode off and must have changed nothing, neither adding a row
    // nor renaming the first.
    EXPECT_EQ(list.entries(), QList<PlaylistEntry> {own}) << "outside the mode the list is Player 2's own";

    state.setAudioCdMode(true);
    cdList.showTracks({{"Track 1", ""}, {"Track 2", ""}});
    // Two rows, not three: the disc's tracks replace the own row instead of following it.
    ASSERT_EQ(list.count(), 2);
    // Rows count from 1, so row 2 is the second track, and its sort key is that number as text.
    EXPECT_EQ(list.subItem(2, SubTitel), "Track 2");
    EXPECT_EQ(list.subItem(2, SubSortierschluessel), "2");
    cdList.showTrack(2, {"Zwei", "Band"});
    EXPECT_EQ(list.subItem(2, SubTitel), "Zwei");
    EXPECT_EQ(list.subItem(2, SubInterpret), "Band");

    // The mode is still on here; the restore alone brings the two disc rows back to the single own
    // one.
    cdList.restoreOwnRows();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.subItem(1, SubTitel), "Eigen");
}

} // namespace
} // namespace sonavi::test
