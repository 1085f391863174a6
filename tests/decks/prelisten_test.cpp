/*
 * Runs the archive's pre-listening from its start to the title's first sound, or to the message
 * shown when the title can't play. StartArchivePreListening chooses the decks to fade and starts
 * Timer7; each tick lowers the volume by one, and the tick that ends the fade starts the archive's
 * current record on Player 1. Most tests call Timer7_Timer themselves and settle after each call,
 * so that ticks can be counted and a start is finished before it is checked. What reaches the
 * window beyond the decks is read from hooks, the line log shared with ScanTest.
 */
#include "scan_fixture.h"

#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"
#include "decks/crossfader.h"
#include "decks/prelisten.h"
#include "decks/scan.h"
#include "decks/titlestart.h"
#include "decks/DeckTransport.h"
#include "playlists/PlaylistControls.h"
#include "support/held_looks.h"

#include <QAction>
#include <QTemporaryDir>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class PreListen : public ScanTest {
protected:
    // The base comes first because it builds the window and the archive. The record is added
    // before openArchiveAt, which can only set the bookmark on a record that is there.
    void SetUp() override
    {
        ScanTest::SetUp();
        title = makeTitle("probe.mp3");
        record = addRecord("Probe", "Hörer", title);
        openArchiveAt(record);
        // Adds the cover, screensaver and equalizer lines to the log that ScanTest already fills,
        // so that one list holds them all.
        recordStartEffects(hooks);
    }
    // Refreshes before setting the bookmark, so that a record added just before the call can
    // become the current one. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void openArchiveAt(qint64 current)
    {
        ArchiveView* data1 = form->archivePane()->Data1;
        data1->setDatabaseName(testSettings().ArchivPfad);
        ASSERT_TRUE(data1->refresh());
        ASSERT_TRUE(data1->setBookmark(current));
    }
    // The deck plays a title of its playlist, as a playlist start leaves it.
    void playDeck(int deck)
    {
        fillList(deck, 1, 6.0);
        lists.selected[deck] = 1;
        transport().playSelected(deck);
        settle();
        ASSERT_EQ(player(deck).status(), "play");
    }
    // Ticks Timer7 until the fade-out ends; the number of ticks.
    int fadeOut()
    {
        int ticks = 0;
        // The limit keeps a fade that never ends from hanging the test: 1000 would come back,
        // which no caller expects. A full fade takes 100 ticks, a start with nothing playing takes
        // 1.
        while (scan->Timer7->isActive() && ticks < 1000) {
            Timer7_Timer(*scan);
            settle();
            ++ticks;
        }
        return ticks;
    }

    QString title;
    qint64 record = 0;
};

TEST_F(PreListen, TheTargetIsTheDeckThatPlays)
{
    struct Case {
        PlayState state1;
        PlayState state2;
        const char* target;
    };
    // Only Playing makes a deck a target. Paused, Stopped, Ready and Starting all count as silent,
    // so Ready with Starting gives "keinplayer".
    const Case cases[] = {
        {PlayState::Playing, PlayState::Playing, "beideplayer"},
        {PlayState::Playing, PlayState::Stopped, "player1"},
        {PlayState::Paused, PlayState::Playing, "player2"},
        {PlayState::Ready, PlayState::Starting, "keinplayer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preListenTargetFor(c.state1, c.state2), c.target)
            << statusText(c.state1).toStdString() << " " << statusText(c.state2).toStdString();

    // The same choice through a real start: Player 2 alone plays, so it becomes the target.
    playDeck(2);
    StartArchivePreListening(*scan);
    settle();
    EXPECT_EQ(scan->PreListenTarget, "player2");
    EXPECT_TRUE(scan->Timer7->isActive());
    EXPECT_EQ(scan->Timer7->interval(), 10);
    EXPECT_TRUE(form->archivePlayTimer()->Timer3->isActive());
}

TEST_F(PreListen, Player2FadesOutInAHundredTicksThenTheCurrentRecordPlaysOnPlayer1)
{
    playDeck(2);
    const QString later = makeTitle("spaeter.mp3");
    const qint64 laterRecord = addRecord("Später", "Andere", later);
    StartArchivePreListening(*scan);
    settle();

    QList<int> volumes;
    // Ticks 1 to 99 leave the volumes 99 down to 1. The hundredth is kept for after the checks,
    // since it ends the fade and starts the title.
    for (int tick = 1; tick < 100; ++tick) {
        Timer7_Timer(*scan);
        settle();
        volumes << volume(2);
        if (tick == 50) // the record current when the fade ends is the one that plays
            openArchiveAt(laterRecord);
    }
    QList<int> expected;
    for (int v = 99; v >= 1; --v)
        expected << v;
    EXPECT_EQ(volumes, expected);
    // Player 1 has no stream yet: nothing is loaded on it while the fade still runs.
    EXPECT_EQ(player(1).Stream(), 0u);
    EXPECT_EQ(player(2).status(), "play");
    EXPECT_EQ(scan->PreListenFadeStep, 99);

    Timer7_Timer(*scan);
    settle();

    EXPECT_FALSE(scan->Timer7->isActive());
    // The step goes back to 0 with the end of the fade, so that the next one starts from the top.
    EXPECT_EQ(scan->PreListenFadeStep, 0);
    EXPECT_EQ(player(1).Path(), later);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(active(1), audio::kActivePlaying);
    EXPECT_EQ(mix().PlayMode(), "Probehoeren");
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(player(2).status(), "stop");
    EXPECT_EQ(player(2).DeckState(), StreamState::Stopped);
    EXPECT_EQ(controls->LSong[1]->text(), "Später");
}

TEST_F(PreListen, ThePreListeningShowsTheRecordAndLocksPlayer1UntilStop)
{
    // A scan runs on Player 2.
    fillList(2, 3);
    lists.active = 2;
    TitelAnspielen_Click(*scan);
    settle();
    // A value other than 0, so that the 0 expected below shows that the start resets the count.
    form->archivePlayTimer()->GespielteSekunden = 5;
    // Drops the lines of the scan's start; those checked below then come from the pre-listening.
    hooks.clear();

    StartArchivePreListening(*scan);
    settle();
    EXPECT_EQ(fadeOut(), 100);

    EXPECT_FALSE(scan->TimerAnspielen->isActive());
    EXPECT_EQ(player(1).Path(), title);
    // The fader goes fully to Player 1's side, which is why its volume is 100 whatever the scan on
    // Player 2 had set (100).
    EXPECT_EQ(t->SFader->value(), -100);
    EXPECT_EQ(volume(1), 100);
    EXPECT_EQ(controls->LSong[1]->text(), "Probe");
    EXPECT_EQ(controls->LSong[1]->toolTip(), "Probe");
    EXPECT_EQ(controls->LArtist[1]->text(), "Hörer");
    EXPECT_EQ(controls->LArtist[1]->toolTip(), "Hörer");
    EXPECT_EQ(form->playlistControls()->Label16->text(), "Player 1       Probehören aus Musikarchiv");
    EXPECT_EQ(controls->lblFormat[1]->text(), "MP3");
    EXPECT_EQ(controls->lblbitrate[1]->text(), QString::number(TagAccess()->AUDIOGetBitrate()));
    EXPECT_FALSE(controls->analyzer[1]->isHidden());
    EXPECT_EQ(lists.activeList(), 1);
    EXPECT_TRUE(form->archivePlayTimer()->Timer3->isActive());
    EXPECT_EQ(form->archivePlayTimer()->GespielteSekunden, 0);
    EXPECT_FALSE(t->cmdPause[1]->isEnabled());
    EXPECT_FALSE(t->Command1->isEnabled());
    for (const QString& line : {QString("Label5 green"), QString("animation 1"), QString("cover caption Hörer"),
                                "cover of " + title, QString("screensaver Hörer - Probe"),
                                "equalizer 1 " + title})
        EXPECT_TRUE(hooks.contains(line)) << line.toStdString();
    // Only the scan's start was counted; the pre-listening counts after 60 s of play.
    for (const ChartRecord& chart : countedCharts())
        EXPECT_NE(chart.Pfad, title);

    // Cleared so that "Label5 colour 0" can only come from the stop button.
    hooks.clear();
    tr->stopButton(1);
    EXPECT_TRUE(hooks.contains("Label5 colour 0"));
    EXPECT_TRUE(t->cmdPause[1]->isEnabled());
}

// The record's file, in a folder of the user's, is looked at beside the window when the fade's last tick comes: the
// tick returns while a share holds the look, and the title starts once it answers.
TEST_F(PreListen, TheRecordsFileIsLookedAtBesideTheWindow)
{
    QTemporaryDir users;
    const QString path = users.filePath("probe.mp3");
    ASSERT_TRUE(QFile::copy(title, path));
    openArchiveAt(addRecord("Probe", "Hörer", path));
    HeldLooks share;
    // Hooked in after the copy and the new record, so that asked() lists just the looks of this
    // start: exactly one, for the record's path.
    fakes.files.before = share.stand();
    share.hold();
    // Here the event loop fires Timer7 instead of a direct call. The wait needs both conditions,
    // as the timer stops before the look has been answered.
    StartArchivePreListening(*scan);
    // Nothing plays: the fade's first tick is its last.
    ASSERT_TRUE(processEventsUntil([&] { return !scan->Timer7->isActive() && !share.asked().isEmpty(); }))
        << "looked at beside the window";
    EXPECT_EQ(share.asked(), QStringList {path});
    EXPECT_EQ(player(1).Stream(), 0u);

    share.letGo();
    settle();
    // Checked after the title has started, so that it covers the looks of the whole start.
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(player(1).Path(), path);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(controls->LSong[1]->text(), "Probe");
}

TEST_F(PreListen, WithNothingPlayingTheTitleStartsOnTheFirstTickAndTheNextFadeIsFullAgain)
{
    StartArchivePreListening(*scan);
    settle();
    EXPECT_EQ(scan->PreListenTarget, "keinplayer");
    EXPECT_EQ(fadeOut(), 1);
    EXPECT_EQ(player(1).Path(), title);

    // The first title now plays on Player 1 and is itself the target. A step left over from the
    // one-tick fade would make this one shorter than 100.
    StartArchivePreListening(*scan);
    settle();
    EXPECT_EQ(scan->PreListenTarget, "player1");
    EXPECT_EQ(fadeOut(), 100);
    EXPECT_EQ(player(1).status(), "play");
}

TEST_F(PreListen, WithBothDecksPlayingOnlyTheLouderSideFades)
{
    struct Case {
        int fader;
        int faded;
    };
    // A fader at 50 fades Player 2, one at -30 Player 1. At 0 neither side leads, and Player 1 is
    // the one that fades.
    for (const Case& c : {Case {50, 2}, Case {0, 1}, Case {-30, 1}}) {
        SCOPED_TRACE(c.fader);
        playDeck(1);
        playDeck(2);
        t->SFader->setValue(c.fader);
        const int other = c.faded == 2 ? 1 : 2;
        // The other deck must keep exactly the volume the crossfader gives it, so the expected
        // value comes from the same function.
        const int otherVolume = other == 1 ? crossfaderVolumes(c.fader).player1 : crossfaderVolumes(c.fader).player2;
        StartArchivePreListening(*scan);
        settle();
        EXPECT_EQ(scan->PreListenTarget, "beideplayer");

        Timer7_Timer(*scan);
        settle();
        EXPECT_EQ(volume(c.faded), 99);
        EXPECT_EQ(volume(other), otherVolume);

        // Each case leaves its fade after one tick. Without stopping the timer and resetting the
        // step, the next case would go on from step 1 instead of starting at 99.
        scan->Timer7->stop();
        scan->PreListenFadeStep = 0;
    }
}

TEST_F(PreListen, AFailedStartShowsFileNotFoundAndGivesPlayer2ItsVolumeBack)
{
    struct Case {
        const char* name;
        QString path;
        bool player2PlaysOn; // the failure comes before Player 2 is stopped
    };
    // An empty path and a missing file are found out before Player 2 is touched. The third file
    // exists, so the failure comes only at loading, when Player 2 has already stopped.
    const Case cases[] = {
        {"empty path", "", true},
        {"missing file", testSettings().DataFolder + "/Musik/weg.mp3", true},
        {"file that will not load", makeFile("kaputt.mp3"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playDeck(2);
        t->SFader->setValue(-30);
        openArchiveAt(addRecord(c.name, "Niemand", c.path));
        // A known mode, so that a start that fails early can be seen not to switch it to
        // "Probehoeren".
        mix().setPlayMode("Player");
        hooks.clear();

        StartArchivePreListening(*scan);
        settle();
        // The fade runs in full even for an empty path; the failure shows only at its end.
        EXPECT_EQ(fadeOut(), 100);

        EXPECT_EQ(controls->LArtist[1]->text(), "Datei nicht gefunden");
        EXPECT_EQ(controls->LSong[1]->text(), "");
        EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
        EXPECT_EQ(hooks.last(), "Label5 colour 0");
        EXPECT_EQ(scan->PreListenFadeStep, 0);
        if (c.player2PlaysOn) {
            EXPECT_EQ(player(2).status(), "play");
            // The fade had taken Player 2 down to its last step, so it must be set back to what
            // the fader at -30 gives.
            EXPECT_EQ(volume(2), crossfaderVolumes(-30).player2);
            EXPECT_EQ(mix().PlayMode(), "Player");
        } else {
            EXPECT_EQ(player(2).DeckState(), StreamState::Stopped);
        }
    }
}

TEST_F(PreListen, TheHeadphoneItemsHandTheTitleToTheHeadphoneWindow)
{
    // Source 0 stands for the archive; for a playlist the source is the deck's number, 2 below.
    TitelMitKopfhoererVorhoeren_Click(*scan);
    EXPECT_EQ(scan->HeadphoneSource, 0);
    EXPECT_EQ(hooks, QStringList({"headphones 0 Probe / Hörer"}));

    fillList(2, 3);
    lists.selected[2] = 2;
    lists.active = 2;
    hooks.clear();
    form->playlistControls()->TitelVorhoerenWL->trigger();
    EXPECT_EQ(scan->HeadphoneSource, 2);
    EXPECT_EQ(hooks, QStringList({"headphones closed", "headphones 2 T2 / A2"}));

    // Without a selected row the window is only closed.
    lists.selected[2] = 0;
    // The step before left 2 here. Set to 0, it shows that closing the window alone does not write
    // a source.
    scan->HeadphoneSource = 0;
    hooks.clear();
    TitelVorhoerenWL_Click(*scan);
    EXPECT_EQ(hooks, QStringList({"headphones closed"}));
    EXPECT_EQ(scan->HeadphoneSource, 0);
}

} // namespace
