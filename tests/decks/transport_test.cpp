#include "transport_fixture.h"

#include "support/held_looks.h"
#include "support/late_open.h"

#include "automation/ArchivePlayTimer.h"
#include "decks/DeckTransport.h"

#include <QAction>
#include <QFontDatabase>
#include <QFrame>
#include <QRawFont>
#include <QTimer>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class Transport : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        paths = fillList(1, 3, 6.0);
    }
    // Deck 1 plays row n as Play starts it.
    void playRow(int n)
    {
        lists.selected[1] = n;
        tr->playButton(1);
        settle();
        ASSERT_EQ(player(1).DeckState(), StreamState::Playing);
    }

    QStringList paths;
};

TEST_F(Transport, PlayDecidesByTheDeckStateAndTheStatusLabel)
{
    enum Before { Stopped, Playing, Paused, PausedThenMuted };
    struct Case {
        const char* name;
        Before before;
        int playingPath;    // row whose file plays afterwards
        QList<int> redRows; // afterwards
        bool restarted;     // a new stream from the start
    };
    const Case cases[] = {
        {"stopped starts the selected row", Stopped, 2, {2}, true},
        {"playing restarts the selected row", Playing, 2, {2}, true},
        {"paused resumes whatever row is selected", Paused, 1, {1}, false},
        {"paused and muted resumes and marks the selected row", PausedThenMuted, 1, {2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr->stopButton(1);
        lists.red[1].clear();
        lists.marks[1].clear();
        if (c.before != Stopped) {
            playRow(1);
            if (c.before != Playing)
                tr->pauseButton(1);
            if (c.before == PausedThenMuted)
                player(1).setState(PlayState::Muted);
        }
        const audio::Handle before = player(1).Stream();
        lists.selected[1] = 2;
        form->archivePlayTimer()->Timer3->start();
        form->archivePlayTimer()->GespielteSekunden = 12;
        mix().setMuted(2, true);
        hooks.clear();

        t->cmdPlay[1]->click();
        settle();

        EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
        EXPECT_TRUE(player(1).sounds());
        EXPECT_EQ(player(1).status(), "play");
        EXPECT_EQ(player(1).Path(), paths[c.playingPath - 1]);
        EXPECT_EQ(player(1).Stream() != before, c.restarted);
        EXPECT_LT(positionSeconds(1), 2.0f);
        EXPECT_EQ(lists.redRows(1), c.redRows);
        EXPECT_EQ(lists.mark(1, c.redRows[0]), RowPlaying);
        EXPECT_EQ(mix().PlayingRow(), 2);
        EXPECT_EQ(mix().PlayMode(), "Player");
        EXPECT_EQ(mix().muted(2), "");
        EXPECT_EQ(lists.active, 1);
        EXPECT_FALSE(form->archivePlayTimer()->Timer3->isActive());
        EXPECT_EQ(form->archivePlayTimer()->GespielteSekunden, 0);
        EXPECT_FALSE(controls->analyzer[1]->isHidden());
        EXPECT_TRUE(hooks.contains("mute marks hidden"));
        EXPECT_EQ(hooks.last(), "animation 1");
    }
}

// The rows' files are looked at beside the window: Play and the next title return while a share holds the look,
// the row starts once it answers, and a later press drops the answer to the earlier one.
TEST_F(Transport, TheStartedRowsFileIsLookedAtBesideTheWindow)
{
    const QStringList paths = fillList(1, 3);
    HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    lists.selected[1] = 1;
    tr->playButton(1);
    lists.selected[1] = 2;
    tr->playButton(1);
    ASSERT_TRUE(processEventsUntil([&] { return share.asked().size() == 2; })) << "looked at beside the window";
    EXPECT_TRUE(share.asked().contains(paths[0]) && share.asked().contains(paths[1]));
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_TRUE(player(1).Path().isEmpty()) << "started before its file answered";
    share.letGo();
    settle();
    EXPECT_EQ(player(1).Path(), paths[1]);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);

    share.hold();
    tr->nextTitle(1);
    ASSERT_TRUE(processEventsUntil([&] { return share.asked().size() == 3; }));
    EXPECT_EQ(player(1).Path(), paths[1]);
    share.letGo();
    settle();
    EXPECT_EQ(player(1).Path(), paths[2]);
    EXPECT_FALSE(share.askedOnWindowThread());
}

TEST_F(Transport, PauseAndStopSetTheirStateWhateverTheDeckDid)
{
    playRow(1);
    tr->pauseButton(1);
    EXPECT_EQ(player(1).status(), "pause");
    EXPECT_EQ(player(1).DeckState(), StreamState::Paused);
    EXPECT_EQ(active(1), audio::kActivePaused);

    lists.selected[1] = 3;
    lists.captions.clear();
    mix().setMixStarted(true);
    hooks.clear();
    t->cmdStop[3]->click(); // the large button acts on deck 1
    settle();
    EXPECT_EQ(player(1).status(), "stop");
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(active(1), audio::kActiveStopped); // the stream is gone
    EXPECT_FALSE(mix().MixStarted());
    EXPECT_TRUE(controls->analyzer[1]->isHidden());
    EXPECT_EQ(lists.captions, QList<int>({1}));
    EXPECT_EQ(hooks.filter("clock"), QStringList({"clock 1 00:00/00:06"}));
    // Normal play keeps the captions of the stopped title; the marks stay.
    EXPECT_EQ(controls->LSong[1]->text(), "T1");
    EXPECT_EQ(lists.redRows(1), QList<int>({1}));
    EXPECT_EQ(lists.selected[1], 3);

    tr->pauseButton(1); // a stopped deck
    EXPECT_EQ(player(1).status(), "pause");
    EXPECT_EQ(player(1).DeckState(), StreamState::Paused);
}

// Stop or Pause pressed while the title is on its way (its row's file looked at, or its file still opening) holds:
// after Stop the title does not start and the deck stands stopped; after Pause it stands paused at its start, and
// Play goes on from there. A mix waiting for the deck's next title learns at once that none sounds.
TEST_F(Transport, StopOrPauseWhileTheTitleLoadsHolds)
{
    QStringList started;
    int starting = 0; // the starts asked for on deck 1
    QObject::connect(&player(1), &Deck::titleStarted, &deckSet(), [&started](const StartedTitle& t) { started << t.title; });
    QObject::connect(&player(1), &Deck::titleStarting, &deckSet(), [&starting] { ++starting; });
    const auto press = [this](bool stop) {
        if (stop)
            tr->stopButton(1);
        else
            tr->pauseButton(1);
    };
    for (const bool whileLooking : {true, false}) {
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(QString("%1 while %2").arg(stop ? "stop" : "pause", whileLooking ? "looking" : "opening").toStdString());
            tr->stopButton(1);
            started.clear();
            starting = 0;
            LateOpen late;
            deckSet().loader().setOpen(late.open(), late.deadline());
            HeldLooks share;
            fakes.files.before = share.stand();
            if (whileLooking)
                share.hold();
            lists.selected[1] = 2;
            tr->playButton(1);
            if (whileLooking)
                ASSERT_TRUE(processEventsUntil([&] { return share.asked().size() == 1; }));
            else
                ASSERT_TRUE(processEventsUntil([&] { return starting == 1; })) << "the file opens";
            press(stop);
            share.letGo();
            late.answer();
            settle();
            if (stop) {
                EXPECT_EQ(player(1).status(), "stop");
                EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
                EXPECT_FALSE(player(1).sounds());
                EXPECT_TRUE(started.isEmpty()) << "the title started";
                continue;
            }
            EXPECT_EQ(player(1).status(), "pause");
            EXPECT_EQ(player(1).DeckState(), StreamState::Paused);
            EXPECT_EQ(player(1).Path(), paths[1]);
            EXPECT_EQ(active(1), audio::kActivePaused);
            EXPECT_LT(positionSeconds(1), 1.0f) << "paused at its start";
            EXPECT_EQ(started, QStringList({"T2"}));
            const audio::Handle paused = player(1).Stream();
            tr->playButton(1);
            settle();
            EXPECT_EQ(player(1).status(), "play");
            EXPECT_EQ(player(1).Stream(), paused) << "goes on, not started again";
            EXPECT_TRUE(player(1).sounds());
            EXPECT_EQ(lists.redRows(1), QList<int>({2}));
            EXPECT_EQ(hooks.last(), "animation 1");
        }
    }

    // The mix pressed the deck's next-title button; Stop or Pause while that title opens ends its wait at once: no
    // title sounds there, and the mix presses no further row.
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop before the next title" : "pause before the next title");
        tr->stopButton(1);
        lists.red[1].clear(); // the first row comes next
        starting = 0;
        LateOpen late;
        deckSet().loader().setOpen(late.open(), late.deadline());
        std::optional<bool> tookOver;
        tr->nextSong(2, [&tookOver](bool took) { tookOver = took; });
        ASSERT_TRUE(processEventsUntil([&] { return starting == 1; })) << "the next title opens";
        press(stop);
        EXPECT_EQ(tookOver, std::optional<bool>(false));
        late.answer();
        settle();
        EXPECT_FALSE(player(1).sounds());
        EXPECT_EQ(starting, 1) << "a further row pressed";
    }
}

TEST_F(Transport, PlayNeverShowsSilenceAsPlaying)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"deleted file while another title plays",
         [this] {
             playRow(1);
             QFile::remove(paths[1]);
             lists.selected[1] = 2;
         }},
        {"a file the engine refuses",
         [this] {
             QFile bad(paths[1]);
             ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
             bad.write("no sound in here");
             bad.close();
             lists.selected[1] = 2;
         }},
        {"paused after Stop freed the stream",
         [this] {
             playRow(1);
             tr->stopButton(1);
             tr->pauseButton(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paths = fillList(1, 3, 6.0);
        c.arrange();
        tr->playButton(1);
        settle();
        EXPECT_EQ(player(1).status(), "Fehler!");
        EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
        EXPECT_FALSE(player(1).sounds());
        EXPECT_EQ(controls->LArtist[1]->text(), "Datei nicht gefunden");
        EXPECT_EQ(controls->LSong[1]->text(), "");
        EXPECT_EQ(mix().PlayMode(), "Player");
        tr->stopButton(1);
    }
}

TEST_F(Transport, PlayWithoutARowToStartChangesNothing)
{
    lists.selected[1] = 0;
    tr->playButton(1);
    settle();
    lists.rows[1].clear();
    lists.selected[1] = 1;
    tr->playButton(1);
    settle();
    EXPECT_EQ(player(1).status(), "bereit");
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(player(1).Stream(), 0u);
    EXPECT_TRUE(hooks.isEmpty());
}

TEST_F(Transport, TheLargePlayButtonAndTheAutomaticMixBlendToTheStartedDeck)
{
    fillList(2, 2);
    lists.selected[2] = 2;
    mix().setAutoMix(true);
    form->show();
    form->activateWindow();

    t->cmdPlay[4]->click();
    settle();

    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(player(2).status(), "play");
    EXPECT_EQ(lists.active, 2);
    EXPECT_EQ(mix().FadeDirection(), 1);
    EXPECT_EQ(form->focusWidget(), t->Command6);

    playRow(1);
    EXPECT_EQ(mix().FadeDirection(), -1);
}

TEST_F(Transport, StopLiftsTheLocksOfScanAndPreListening)
{
    playRow(1);
    lists.active = 2;
    for (QWidget* w : {static_cast<QWidget*>(t->cmdPlay[2]), static_cast<QWidget*>(t->cmdPause[2]),
                       static_cast<QWidget*>(t->cmdPause[1]), static_cast<QWidget*>(t->Command1),
                       static_cast<QWidget*>(t->Command2), static_cast<QWidget*>(t->Command3),
                       static_cast<QWidget*>(t->Command4), static_cast<QWidget*>(form->Frame2)})
        w->setEnabled(false);
    mix().setPlayMode("Probehoeren");
    controls->lblFormat[1]->setText("MP3");
    hooks.clear();
    lists.captions.clear();

    tr->stopButton(2);

    for (QWidget* w : {static_cast<QWidget*>(t->cmdPlay[2]), static_cast<QWidget*>(t->cmdPause[2]),
                       static_cast<QWidget*>(t->cmdPause[1]), static_cast<QWidget*>(t->Command1),
                       static_cast<QWidget*>(t->Command2), static_cast<QWidget*>(t->Command3),
                       static_cast<QWidget*>(t->Command4), static_cast<QWidget*>(form->Frame2)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(hooks, QStringList({"scan ended", "archive play button released", "animation off",
                                  "clock 2 00:00/00:00"}));
    // Pre-listening on Player 1: its captions go back to their design texts.
    EXPECT_EQ(controls->LArtist[1]->text(), "Interpret:");
    EXPECT_EQ(controls->LSong[1]->text(), "Titel:");
    EXPECT_EQ(controls->lblFormat[1]->text(), "");
    EXPECT_EQ(player(2).status(), "stop");
    EXPECT_TRUE(lists.captions.isEmpty()); // Player 2's caption is not touched
    EXPECT_EQ(mix().PlayMode(), "Probehoeren");
}

TEST_F(Transport, PlayFromCueJumpsOnAPlayingAndOnAPausedDeck)
{
    lists.rows[1][1].cue = "3";
    lists.rows[1][2].cue = "2.5";

    // Playing: the selected row restarts at its cue point.
    playRow(1);
    lists.selected[1] = 2;
    t->Command7[1]->setEnabled(true);
    t->Command7[1]->click();
    settle();
    EXPECT_EQ(player(1).Path(), paths[1]);
    EXPECT_GE(positionSeconds(1), 2.95f);
    EXPECT_LT(positionSeconds(1), 4.5f);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(mix().PlayingRow(), 1);                     // unchanged
    EXPECT_EQ(lists.redRows(1), QList<int>({1})); // no colour change
    EXPECT_EQ(lists.mark(1, 2), RowPlaying);

    // Paused: the paused title goes on from the selected row's cue point.
    tr->pauseButton(1);
    lists.selected[1] = 3;
    tr->playFromCue(1);
    settle();
    EXPECT_EQ(player(1).Path(), paths[1]);
    EXPECT_GE(positionSeconds(1), 2.45f);
    EXPECT_LT(positionSeconds(1), 4.0f);
    EXPECT_TRUE(player(1).sounds());
    EXPECT_EQ(lists.mark(1, 3), RowPlaying);

    // A cue that is no number or lies beyond any title starts without a jump; a cue of 0 at the beginning.
    for (const char* cue : {"bald", "0", "1e20", "1e9", "inf", "nan"}) {
        SCOPED_TRACE(cue);
        tr->stopButton(1);
        lists.rows[1][0].cue = cue;
        lists.selected[1] = 1;
        tr->playFromCue(1);
        settle();
        EXPECT_EQ(player(1).Path(), paths[0]);
        EXPECT_LT(positionSeconds(1), 1.5f);
    }

    // No selected row: the failure of Play.
    lists.selected[1] = 0;
    tr->playFromCue(1);
    settle();
    EXPECT_EQ(player(1).status(), "Fehler!");
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
}

TEST_F(Transport, Player2OnAnAudioCdDrivesTheCdStream)
{
    fillList(2, 3, 4.0);
    cd = audio::StreamCreateFile(false, makeWav("cd.wav", 4.0), 0, 0, 0);
    setCdStream(cd);
    ASSERT_NE(cd, 0u);
    audioCd().setOn(true);
    lists.selected[2] = 3;

    tr->playButton(2); // not paused: the selected row's track
    settle();
    EXPECT_EQ(hooks, QStringList({"cd track 2"}));
    EXPECT_EQ(controls->LSong[2]->text(), "T3");
    EXPECT_EQ(controls->LArtist[2]->toolTip(), "A3");
    EXPECT_EQ(controls->lblbitrate[2]->text(), "1411");
    EXPECT_EQ(lists.mark(2, 3), RowPlaying);
    EXPECT_EQ(player(2).status(), "bereit");

    // Pause and Stop go to the CD player, which pauses or stops its track (or holds the press while it opens).
    ASSERT_TRUE(audio::StreamPlay(cd, false, 0));
    hooks.clear();
    tr->pauseButton(2);
    EXPECT_EQ(player(2).status(), "pause");
    EXPECT_EQ(hooks, QStringList({"cd pause"}));
    ASSERT_TRUE(audio::ChannelPause(cd)); // what the CD player does

    hooks.clear();
    tr->playButton(2); // paused: goes on
    settle();
    EXPECT_TRUE(hooks.isEmpty());
    EXPECT_NE(audio::ChannelIsActive(cd), audio::kActivePaused);

    player(2).setDeckState(StreamState::Paused);
    tr->stopButton(2);
    EXPECT_EQ(player(2).status(), "CD Audio");
    EXPECT_EQ(hooks, QStringList({"cd stop"}));
    EXPECT_EQ(player(2).DeckState(), StreamState::Paused);
    audio::StreamFree(cd);
}

// An installed font has a glyph for c (Qt then finds it by its fallback); else the button shows an empty box.
bool someFontDraws(char32_t c)
{
    for (const QString& family : QFontDatabase::families())
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(c))
            return true;
    return false;
}

TEST_F(Transport, EveryButtonSymbolHasAGlyphInTheInstalledFonts)
{
    QList<QPushButton*> buttons {t->Command1, t->Command3, t->Command5, t->Command6};
    for (int index = 1; index <= 4; ++index)
        buttons << t->cmdPlay[index] << t->cmdStop[index];
    for (int deck = 1; deck <= 2; ++deck)
        buttons << t->cmdPause[deck];
    for (QPushButton* button : buttons)
        for (const char32_t c : button->text().toStdU32String())
            EXPECT_TRUE(someFontDraws(c)) << button->objectName().toStdString() << " U+" << std::hex << int(c);
}

// The options dialog starts from the marked fade speed: none gives "", of several the fastest counts.
TEST_F(Transport, TheMarkedFadeSpeedIsTheFastestMarkedItem)
{
    for (QAction* item : t->fadeSpeedItems)
        item->setChecked(false);
    EXPECT_EQ(t->markedFadeSpeed(), "");
    t->fadeSpeedItems[3]->setChecked(true);
    t->fadeSpeedItems[1]->setChecked(true);
    EXPECT_EQ(t->markedFadeSpeed(), "schnell");
    t->fadeSpeedItems[1]->setChecked(false);
    EXPECT_EQ(t->markedFadeSpeed(), "langsam");
}

} // namespace
