// Player 2's CD mode: entering, playing, the display timer, continuous play, read errors and leaving.
#include "cd_player_fixture.h"
#include "core/statefiles.h"
#include "core/workerloop.h"
#include "platform/cddb/cddbdiscid.h"
#include "support/events_until.h"
#include "support/held_sectors.h"

#include <QFile>
#include <QTimer>

namespace sonavi::test {
namespace {

TEST_F(CdPlayerTest, EnteringListsTheDiscWithItsStoredNamesAndLocksTheDoor)
{
    ASSERT_TRUE(writeCdArchiv(settings.DataFolder, discId(), {{"Intro", "Band"}, {"Zwei", "Gast"}}));
    enter();
    EXPECT_EQ(seams_.dialogs.asked.at(0).window.text,
              "Legen Sie bitte eine Audio-CD ins CD-Laufwerk:\n\n" + drive_->source() +
                  ": Sonavi Testlaufwerk\n\nSoll diese Audio-CD in den Player2 geladen werden?");
    EXPECT_EQ(state_.AudioCdDiscId(), discId());
    EXPECT_EQ(state_.AudioCdTrackCount(), 3);
    const QList<CdTrackRow> rows {{"Intro", "Band"}, {"Zwei", "Gast"}, {"Track 3", ""}};
    EXPECT_EQ(state_.tracks(), rows);
    EXPECT_EQ(drive_->calls, QStringList {"lock"});
    EXPECT_EQ(events_, QStringList({"save", "menu end"}));
    EXPECT_TRUE(player_->Timer8->isActive());
    EXPECT_TRUE(captions_.contains("CD-Rom Laufwerk bereit|ID: " + discId()));
}

// The menu's click lists the drives and reads the disc beside the window: while the read stands still (a drive
// spinning up, an image on a share that pauses) the window answers, and a second click enters no second time.
TEST_F(CdPlayerTest, EnteringReadsTheDiscBesideTheWindow)
{
    drive_->holdReads();
    int ticksWhileHeld = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!drive_->readWaits())
            return;
        player_->AudioCdStarten_Click();
        if (++ticksWhileHeld >= 3)
            drive_->letReadsGo();
    });
    watch.start(5);
    seams_.dialogs.captions.push_back("Ja");
    QTimer::singleShot(0, player_.get(), [this] { player_->AudioCdStarten_Click(); }); // the click is an event
    ASSERT_TRUE(processEventsUntil([this] { return state_.AudioCdMode() || drive_->readOnWindowThread(); }));
    watch.stop();
    EXPECT_FALSE(drive_->readOnWindowThread()) << "the disc was read on the window's thread";
    EXPECT_GE(ticksWhileHeld, 3);
    EXPECT_EQ(seams_.dialogs.asked.size(), 1) << "entered once";
    EXPECT_EQ(state_.AudioCdTrackCount(), 3);
    EXPECT_EQ(drive_->calls, QStringList {"lock"});
}

// Stop or Pause pressed while the track still opens holds: after Stop the track does not start, after Pause it
// stands paused at its start, and shows there, and Play goes on from there.
TEST_F(CdPlayerTest, StopOrPauseWhileTheTrackOpensHolds)
{
    enter();
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "pause");
        HeldSectors held(dir_.filePath("disc.bin"), 150, 155);
        player_->PlayCdTrack(0);
        ASSERT_TRUE(processEventsUntil([&held] { return held.held() || held.readOnWindowThread(); }));
        if (stop)
            player_->stopStream();
        else
            player_->pauseStream();
        held.release();
        if (stop) {
            ASSERT_TRUE(processEventsUntil([] { return WorkerLoop::workers() == 0; }));
            QCoreApplication::processEvents();
            EXPECT_EQ(state_.CdStream(), 0u) << "the track did not start";
            continue;
        }
        ASSERT_TRUE(processEventsUntil([this] { return state_.CdStream() != 0; }));
        const audio::Handle h = state_.CdStream();
        EXPECT_EQ(audio::ChannelIsActive(h), audio::kActivePaused);
        EXPECT_LT(audio::ChannelGetPosition(h), 2352 * 2) << "paused at its start";
        player_->Timer8_Timer();
        EXPECT_EQ(clock_, "00:00/00:02") << "the display shows the track where it stands";
        EXPECT_TRUE(audio::ChannelResume(h)) << "Play goes on";
    }
}

TEST_F(CdPlayerTest, WithoutARecordFileTheRowsAreNumbered)
{
    enter();
    const QList<CdTrackRow> rows {{"Track 1", ""}, {"Track 2", ""}, {"Track 3", ""}};
    EXPECT_EQ(state_.tracks(), rows);
}

TEST_F(CdPlayerTest, EveryOtherOutcomeOfEnteringLeavesTheNormalMode)
{
    struct Case {
        const char* name;
        audio::CdDriveList drives;
        QString answer;
        QString message;
    };
    const auto noDisc = std::make_shared<FakeCdDrive>(dir_.filePath("leer.cue"));
    const QList<Case> cases {
        {"no drive", {}, "Ja", "Kein CD-Laufwerk gefunden"},
        {"no", {drive_}, "Nein", ""},
        {"closed", {drive_}, "", ""},
        {"no disc", {noDisc}, "Ja", "Keine CD im Laufwerk"},
    };
    for (const Case& c : cases) {
        drives_.reset();
        drives_.emplace(state_, c.drives);
        seams_.dialogs.asked.clear();
        seams_.dialogs.captions = {c.answer};
        events_.clear();
        player_->AudioCdStarten_Click();
        EXPECT_FALSE(state_.AudioCdMode()) << c.name;
        EXPECT_EQ(events_, QStringList {"menu start"}) << c.name;
        EXPECT_FALSE(player_->Timer8->isActive()) << c.name;
        if (!c.message.isEmpty())
            EXPECT_EQ(seams_.dialogs.texts().last(), c.message) << c.name;
    }
    EXPECT_TRUE(drive_->calls.isEmpty());
}

TEST_F(CdPlayerTest, ATrackPlaysAtTheCrossfadersVolumeAndTheClockFollowsIt)
{
    enter();
    for (const auto& [fader, volume] : std::vector<std::pair<int, int>> {{-100, 0}, {-40, 60}, {0, 100}, {70, 100}}) {
        player_->setCrossfader(fader);
        play(0);
        int v = -1;
        audio::ChannelGetAttributes(state_.CdStream(), nullptr, &v, nullptr);
        EXPECT_EQ(v, volume) << fader;
    }
    const audio::Handle first = state_.CdStream();
    play(1);
    EXPECT_NE(state_.CdStream(), first);
    EXPECT_EQ(audio::ChannelIsActive(first), audio::kActiveStopped) << "the replaced stream is freed";
    play(0);
    std::vector<float> out(2 * 44100);
    audio::RenderChannel(state_.CdStream(), out.data(), 44100);
    player_->Timer8_Timer();
    EXPECT_EQ(clock_, "00:01/00:02");
}

TEST_F(CdPlayerTest, ContinuousPlayStartsEachNextTrackOnceAtTheEndOfTheTrack)
{
    // 4.493 s, 4.507 s and 4.533 s: the second and third end less than a tick after their rounded
    // position reaches their rounded length.
    QTemporaryDir disc;
    drive_ = std::make_shared<FakeCdDrive>(makeCdImage(disc.path(), {{337}, {338}, {340}}));
    drives_.reset();
    drives_.emplace(state_, audio::CdDriveList {drive_});
    enter();
    settings.windowState.ContinuousPlay = QStringLiteral("kontinuierlich");
    int track = 0;
    int requests = 0;
    QList<int> started;
    QObject::connect(player_.get(), &AudioCdPlayer::nextTitleRequested, [&] {
        const audio::Handle h = state_.CdStream();
        EXPECT_EQ(audio::ChannelGetPosition(h), audio::StreamGetLength(h)) << "track " << track + 1 << " has ended";
        ++requests;
        if (track + 1 < 3) { // Player 2's next row, when there is one
            player_->PlayCdTrack(++track);
            started << track;
        }
    });
    player_->Timer8->stop(); // the ticks come from the test
    play(0);
    std::vector<float> out(2 * 1764);
    for (int tick = 0; tick < 400; ++tick) { // 16 s in steps of 40 ms
        if (!state_.CdStream()) // the next track opens
            ASSERT_TRUE(processEventsUntil([this] { return state_.CdStream() != 0; }));
        audio::RenderChannel(state_.CdStream(), out.data(), 1764);
        player_->Timer8_Timer();
    }
    EXPECT_EQ(started, QList<int>({1, 2}));
    EXPECT_EQ(requests, 3) << "once per track, the last one's finding no next row";
    EXPECT_EQ(clock_, "00:00/00:00");
    settings.windowState.ContinuousPlay = 0;
}

// A track's open probes sectors of the disc's tracks (here the second one's first): a probed sector that stands
// still holds neither Player 2 nor the program's end, and the track plays once it is let go.
TEST_F(CdPlayerTest, AProbedSectorThatStandsStillHoldsNeitherPlayer2NorTheEnd)
{
    enter();
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "ended meanwhile");
        HeldSectors held(dir_.filePath("disc.bin"), 150, 155);
        player_->PlayCdTrack(0);
        ASSERT_TRUE(processEventsUntil([&held] { return held.held() || held.readOnWindowThread(); }));
        EXPECT_FALSE(held.readOnWindowThread()) << "the track opened on the window's thread";
        ASSERT_TRUE(aTimerFires());
        EXPECT_TRUE(held.held()) << "the timer fired while the probe stood still";
        EXPECT_EQ(state_.CdStream(), 0u);
        if (!letGo) {
            player_.reset();
            EXPECT_TRUE(audio::Free()) << "what the program's end waits for";
            EXPECT_TRUE(held.held());
            return; // the held read goes with held, and its worker frees the track
        }
        held.release();
        ASSERT_TRUE(processEventsUntil([this] { return state_.CdStream() != 0; }));
        EXPECT_EQ(audio::ChannelIsActive(state_.CdStream()), audio::kActivePlaying);
    }
}

TEST_F(CdPlayerTest, AReadErrorEndsPlaybackButNotTheMode)
{
    enter();
    play(2);
    QFile::resize(dir_.filePath("disc.bin"), 2352 * 230);
    std::vector<float> out(2 * 44100);
    audio::RenderChannel(state_.CdStream(), out.data(), 44100);
    EXPECT_TRUE(test::processEventsUntil([this] { return state_.CdStream() == 0; }));
    EXPECT_TRUE(state_.tracks().isEmpty());
    EXPECT_EQ(captions_.last(), "Keine CD im Laufwerk|");
    EXPECT_EQ(drive_->calls, QStringList({"lock", "unlock"}));
    EXPECT_TRUE(state_.AudioCdMode());
}

TEST_F(CdPlayerTest, LeavingUnlocksTheDoorAndGivesPlayer2ItsListBack)
{
    // Left while a track plays, and while one still opens: neither plays on.
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "playing" : "opening");
        captions_.clear();
        drive_->calls.clear();
        enter();
        if (opened)
            play(0);
        else
            player_->PlayCdTrack(0);
        events_.clear();
        player_->AudioCdBeenden_Click();
        EXPECT_FALSE(state_.AudioCdMode());
        EXPECT_FALSE(player_->Timer8->isActive());
        EXPECT_EQ(drive_->calls, QStringList({"lock", "unlock"}));
        EXPECT_EQ(events_, QStringList({"menu start", "restore"}));
        EXPECT_EQ(captions_.last(), "Artist:|Song:");
        processEventsUntil([] { return WorkerLoop::workers() == 0; });
        QCoreApplication::processEvents();
        EXPECT_NE(audio::ChannelIsActive(state_.CdStream()), audio::kActivePlaying);
    }
}

} // namespace
} // namespace sonavi::test
