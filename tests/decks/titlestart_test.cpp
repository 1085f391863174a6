/*
 * Starts titles through the transport or as a wish and checks what is left behind: the deck's
 * stream and state, its captions, the charts, the archive stamp and the metadata text. Such a
 * start goes through the loader and answers later, so the tests call settle() before they look,
 * whereas load() and start() on a deck take effect at once. recordHooks() gathers deck signals and
 * start effects in one list, so their order can be compared. Timers and labels often get other
 * values beforehand, so that a check cannot pass on a leftover.
 */
#include "title_fixture.h"

#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"
#include "decks/titlestart.h"
#include "decks/wishstart.h"
#include "support/audio_fixtures.h"

#include <QTimer>
#include <taglib/xiphcomment.h>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class TitleStart : public TitleStartTest {
protected:
    // Call it after the records are added, as both users do, since the pane is refreshed only
    // here. A failed assertion leaves only this helper, not the test that called it.
    void openArchive()
    {
        pane = form->archivePane(); // the main window's own pane
        pane->Data1->setDatabaseName(testSettings().ArchivPfad);
        ASSERT_TRUE(pane->Data1->refresh());
    }
    // Records every hook call as a line, in order.
    void recordHooks()
    {
        // Recording adds receivers and removes none, so the window still reacts to the signals as
        // usual. The deck set is the context of the connections made here, and they end with it.
        DeckSet& d = deckSet();
        for (int deck = 1; deck <= 2; ++deck) {
            QObject::connect(&d.deck(deck), &Deck::titleStarting, &d, [this] { calls << "close headphones"; });
            // The stream handle is read while the signal is being sent, which shows whether the
            // slider was set before or after the new file took the deck.
            QObject::connect(&d.deck(deck), &Deck::pitchSliderSet, &d, [this](int n, int value) {
                calls << QString("pitch %1 = %2, stream %3").arg(n).arg(value).arg(player(n).Stream());
            });
            QObject::connect(&d.deck(deck), &Deck::loaded, &d, [this] { calls << "volumes"; });
        }
        recordStartEffects(calls);
    }

    ArchivePane* pane = nullptr;
    QStringList calls;
};

TEST_F(TitleStart, PlaySelectedPlaysCountsStampsAndAnnounces)
{
    fakes.clock.current = QDateTime(QDate(2026, 2, 1), QTime(18, 30));
    const QString a = makeTitle("a.mp3");
    // The rate differs from 44100, at which BaseSampleRate stands when a file is missing, so the
    // check below proves that this file's rate was taken.
    const QString b = makeTitle("b.mp3", {.album = "Album B", .year = "1999"}, false, 22050);
    addRecord("Other", "X", a);
    const qint64 record = addRecord("B", "Band", b);
    openArchive();
    // Stamping the record of b must not move the pane away from the record it stands on, so its
    // bookmark is compared afterwards.
    const qint64 current = pane->Data1->bookmark();
    lists.rows[2] = {{"A", "Artist A", a}, {"Titel B", "Band", b}};
    lists.selected[2] = 2;
    player(2).load(a);
    const audio::Handle before = player(2).Stream();
    recordHooks();
    calls.clear();
    // A running timer with 12 seconds counted stands for the pending archive count of an earlier
    // title; the start has to drop it.
    form->archivePlayTimer()->Timer3->start();
    form->archivePlayTimer()->GespielteSekunden = 12;

    transport().playSelected(2);
    settle();

    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(audio::ChannelIsActive(player(2).Stream()), audio::kActivePlaying);
    EXPECT_EQ(player(2).Path(), b);
    EXPECT_EQ(player(2).status(), "play");
    EXPECT_EQ(controls->Label15->text(), "play");
    EXPECT_EQ(controls->LArtist[2]->text(), "Band");
    EXPECT_EQ(controls->LArtist[2]->toolTip(), "Band");
    EXPECT_EQ(controls->LSong[2]->text(), "Titel B");
    EXPECT_EQ(controls->LSong[2]->toolTip(), "Titel B");
    EXPECT_EQ(controls->lblFormat[2]->text(), "MP3");
    EXPECT_EQ(controls->lblbitrate[2]->text(), QString::number(TagAccess()->AUDIOGetBitrate()));
    EXPECT_FALSE(controls->analyzer[2]->isHidden());
    EXPECT_EQ(deckSet().BaseSampleRate, 22050);
    EXPECT_FALSE(form->archivePlayTimer()->Timer3->isActive());
    EXPECT_EQ(form->archivePlayTimer()->GespielteSekunden, 0);
    EXPECT_EQ(lists.captions, QList<int>({2}));
    // The order is part of the check: the headphones close and the pitch returns to 100 while the
    // old stream is still there, the volumes follow once the new one is loaded, and cover,
    // screensaver and equalizer come last because they belong to a title that has started.
    EXPECT_EQ(calls, QStringList({
                         "close headphones",
                         QString("pitch 2 = 100, stream %1").arg(before), // still on the old stream
                         "volumes",
                         "cover of " + b,
                         "screensaver Band - Titel B",
                         "equalizer 2 " + b,
                     }));

    // Only b is counted: a was put on the deck with load(), which starts no title.
    auto all = countedCharts();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Pfad, b);
    EXPECT_EQ(all[0].Titel, "Titel B");
    EXPECT_EQ(all[0].Interpret, "Band");
    EXPECT_EQ(all[0].Player2, 1);
    EXPECT_EQ(all[0].Player1, 0);
    EXPECT_EQ(all[0].Gesamt, 1);
    EXPECT_EQ(all[0].ZuletztGespielt, "01.02.2026, 18:30 Uhr");
    EXPECT_EQ(archiveDatabase().record(record).value(Field::Extra2), "01.02.2026, 18:30 Uhr");
    EXPECT_EQ(pane->Data1->bookmark(), current);
    // MetaStatus "1103": title, artist, album.
    EXPECT_EQ(metaDat(), "Titel B - Band - Album B\r\n");

    // The same file started on the other deck adds to its entry and makes no second one: Player1 1
    // and Player2 1 give Gesamt 2.
    lists.selected[1] = 1;
    lists.rows[1] = {{"Titel B", "Band", b}};
    transport().playSelected(1);
    settle();
    all = countedCharts();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Player1, 1);
    EXPECT_EQ(all[0].Player2, 1);
    EXPECT_EQ(all[0].Gesamt, 2);
}

TEST_F(TitleStart, NothingStartsWithoutARowToStart)
{
    recordHooks();
    form->archivePlayTimer()->Timer3->start();
    transport().playSelected(1); // empty playlist
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(form->archivePlayTimer()->Timer3->isActive());
    EXPECT_EQ(controls->LSong[1]->text(), "Titel:");

    lists.rows[1] = {{"A", "B", makeTitle("a.mp3")}};
    // Rows count from 1, so 0 means that none is selected.
    lists.selected[1] = 0; // rows, but none selected
    transport().playSelected(1);
    settle();
    EXPECT_EQ(controls->LSong[1]->text(), "Titel:");
    EXPECT_EQ(player(1).Stream(), 0u);
    EXPECT_TRUE(countedCharts().isEmpty());
    EXPECT_FALSE(QFile::exists(chartsPath(testSettings().DataFolder)));
    EXPECT_EQ(player(1).status(), "bereit");
}

TEST_F(TitleStart, AMissingFileIsShownCountedAndStampedButDoesNotPlay)
{
    const QString missing = testSettings().DataFolder + "/Musik/weg.mp3";
    const qint64 record = addRecord("Weg", "W", missing);
    openArchive();
    lists.rows[1] = {{"Weg", "W", missing}};
    lists.selected[1] = 1;

    transport().playSelected(1);
    settle();

    EXPECT_EQ(player(1).Stream(), 0u);
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    // Label and state differ here: playSelected() leaves "play" on the label though the deck is
    // Stopped and has no stream. Whoever needs to know whether a title sounds has to ask the state
    // or the stream.
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(controls->LSong[1]->text(), "Weg");
    EXPECT_EQ(deckSet().BaseSampleRate, 44100);
    ASSERT_EQ(countedCharts().size(), 1);
    EXPECT_EQ(countedCharts()[0].Player1, 1);
    EXPECT_FALSE(archiveDatabase().record(record).value(Field::Extra2).isEmpty());
}

TEST_F(TitleStart, TheFormatFieldFollowsTheFile)
{
    struct Case {
        const char* name;
        int rate;
        const char* format;
    };
    const QString folder = testSettings().DataFolder + "/Musik/";
    QDir().mkpath(folder);
    // No two cases share a rate, so BaseSampleRate must be taken anew from each file; a value left
    // by the case before would fail.
    for (const Case c : {Case {"mpeg1.mp3", 44100, "MP3"}, Case {"mpeg2.mp3", 22050, "MP3"},
                         Case {"vorbis.ogg", 32000, "OGG"}, Case {"pcm.wav", 8000, "WAV"},
                         Case {"lossless.flac", 48000, "FLAC"}}) {
        SCOPED_TRACE(c.name);
        const QString name = c.name;
        QString path = folder + name;
        if (name.endsWith(".wav"))
            ASSERT_TRUE(writeWav(path, sine(1, 440, 0.3, c.rate, 2)));
        else if (name.endsWith(".flac"))
            ASSERT_TRUE(writeFlac(path, sine(1, 440, 0.3, c.rate, 2), false));
        else
            path = makeTitle(name, {}, name.endsWith(".ogg"), c.rate);
        lists.rows[1] = {{"T", "I", path}};
        lists.selected[1] = 1;
        transport().playSelected(1);
        settle();
        EXPECT_EQ(controls->lblFormat[1]->text(), c.format);
        EXPECT_EQ(deckSet().BaseSampleRate, c.rate);
        EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    }
    EXPECT_EQ(formatCaption(0), "MP3"); // unreadable
}

TEST_F(TitleStart, AnOggTitleIsShownWithItsVorbisComment)
{
    const QString path = makeTitle("Nacht.ogg", {}, true);
    ASSERT_TRUE(editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
        // Without the UTF8 argument TagLib reads the bytes as Latin-1, and the two bytes of ä
        // would come out as two characters.
        c.addField("ALBUM", TagLib::String("Träume", TagLib::String::UTF8));
        c.addField("DATE", "1999");
        c.addField("GENRE", "Ambient");
        c.addField("COMMENT", "ruhig");
        c.addField("MUSICMATCH_PREFERENCE", "gut");
        c.addField("LYRICS", "La la");
    }));
    lists.rows[1] = {{"Nacht", "Band", path}};
    lists.selected[1] = 1;
    transport().playSelected(1);
    settle();

    const StartedTitle& t = player(1).title();
    EXPECT_EQ(t.format, "OGG");
    EXPECT_EQ(t.album, "Träume");
    EXPECT_EQ(t.year, "1999");
    EXPECT_EQ(t.genre, "Ambient");
    EXPECT_EQ(t.comment, "ruhig");
    EXPECT_EQ(t.rating, "gut");
    EXPECT_EQ(t.lyric, "La la");
    EXPECT_EQ(metaDat(), "Nacht - Band - Träume\r\n");
}

TEST_F(TitleStart, PlayFileShowsLoadsAndStartsNothingMore)
{
    const QString b = makeTitle("b.ogg", {}, true);
    lists.rows[1] = {{"A", "Artist A", makeTitle("a.mp3")}, {"B", "Artist B", b}};
    // Row 1 stays selected while row 2 is played, which shows that playFile() follows its argument
    // and not the selection.
    lists.selected[1] = 1;
    recordHooks();
    // The count and the cover that the next title's start sets off are the receivers' of titleStarted
    // (the next-title tests show them); PlayFile alone is watched here.
    QObject::disconnect(&player(1), &Deck::titleStarted, nullptr, nullptr);
    calls.clear();
    controls->lblFormat[1]->setText("MP3"); // an MP3 played before

    EXPECT_TRUE(transport().playFile(1, 2));
    settle();
    EXPECT_EQ(player(1).Path(), b);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(controls->LArtist[1]->text(), "Artist B");
    EXPECT_EQ(controls->LSong[1]->toolTip(), "B");
    EXPECT_EQ(controls->lblFormat[1]->text(), "OGG") << "the format of the title started, not of the one before";
    EXPECT_EQ(controls->lblbitrate[1]->text(), QString::number(*player(1).title().bitrate));
    // There is no headphones line and no pitch line: playFile() alone brings about neither, unlike
    // playSelected().
    EXPECT_EQ(calls, QStringList({"volumes"}));
    EXPECT_TRUE(countedCharts().isEmpty());
    EXPECT_FALSE(QFile::exists(chartsPath(testSettings().DataFolder)));
    EXPECT_TRUE(lists.captions.isEmpty());

    const audio::Handle stream = player(1).Stream();
    // The list holds two rows, so row 3 is refused and the title on the deck keeps its stream and
    // captions.
    EXPECT_FALSE(transport().playFile(1, 3)); // no such row
    settle();
    EXPECT_EQ(player(1).Stream(), stream);
    EXPECT_EQ(controls->LSong[1]->text(), "B");
}

TEST_F(TitleStart, NextSongAimsTheFaderAndPressesTheOtherDecksNextTitle)
{
    struct Case {
        const char* mode;
        qint16 ending;
        int direction;
        int pressed; // 0: none
    };
    // When deck 1 ends, deck 2 is pressed and the direction is positive; when deck 2 ends, it is
    // the reverse. "Fade-CrossOver" gives 1 or -1, "No Fading" gives 100 or -100 and treats an
    // ending of 7 like 2. Capitals count in the mode, so "no fading" presses nothing and leaves
    // the direction at 0, as an empty mode does.
    const Case cases[] = {
        {"Fade-CrossOver", 1, 1, 2}, {"Fade-CrossOver", 2, -1, 1}, {"No Fading", 1, 100, 2},
        {"No Fading", 2, -100, 1},   {"No Fading", 7, -100, 1},    {"no fading", 1, 0, 0},
        {"", 2, 0, 0},
    };
    const QString next = makeTitle("next.mp3");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.ending));
        testSettings().CrossfadeMode = c.mode;
        mix().setFadeDirection(0);
        int pressed = 0;
        // The pressed button starts a title that sounds.
        for (int deck = 1; deck <= 2; ++deck) {
            // This removes the window's receiver and also the one connected in the previous pass,
            // which refers to a local variable that is gone by now.
            QObject::disconnect(&player(deck), &Deck::nextTitleAsked, nullptr, nullptr);
            QObject::connect(&player(deck), &Deck::nextTitleAsked, &deckSet(), [&](int n) {
                pressed = n;
                player(n).load(next);
                player(n).start();
            });
        }
        // The pending archive count is dropped in every case of the table, also where the mode
        // presses no deck.
        form->archivePlayTimer()->Timer3->start();
        form->archivePlayTimer()->GespielteSekunden = 30;
        transport().nextSong(c.ending);
        settle();
        EXPECT_EQ(mix().FadeDirection(), c.direction);
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_FALSE(form->archivePlayTimer()->Timer3->isActive());
        EXPECT_EQ(form->archivePlayTimer()->GespielteSekunden, 0);
    }
}

TEST_F(TitleStart, NextSongStartsTheNextRowOfPlayer2)
{
    const QString second = makeTitle("2.mp3");
    lists.rows[2] = {{"Eins", "E", makeTitle("1.mp3")}, {"Zwei", "Z", second}};
    mix().setPlayingRow(1);
    // Player 2's next-title button as far as a start goes: the row after the playing one.
    QObject::disconnect(&player(2), &Deck::nextTitleAsked, nullptr, nullptr);
    QObject::connect(&player(2), &Deck::nextTitleAsked, &deckSet(), [this](int deck) {
        // The playing row moves on before playFile() reads it: 1 becomes 2, the row "Zwei".
        mix().setPlayingRow(mix().PlayingRow() + 1);
        player(deck).announcePlay();
        transport().playFile(deck, mix().PlayingRow());
        settle();
    });
    testSettings().CrossfadeMode = "Fade-CrossOver";

    transport().nextSong(1);
    settle();

    EXPECT_EQ(mix().FadeDirection(), 1);
    EXPECT_EQ(player(2).Path(), second);
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(controls->LSong[2]->text(), "Zwei");
    // An empty album leaves its separator standing.
    EXPECT_EQ(metaDat(), "Zwei - Z - \r\n");
}

// A wish: both decks stop, the fader opens Player 1 and the wish plays there as a wish-list start, timed
// for its archive count; without one the decks are made ready and a pending archive count is dropped.
TEST_F(TitleStart, AWishPlaysOnPlayer1AndIsTimedForTheArchiveCount)
{
    ArchivePlayTimer& timing = *form->archivePlayTimer();
    // Deck 2 plays, the analyzer of deck 1 is hidden and a count is pending, so the stop, the
    // shown analyzer and the dropped count below are real changes.
    player(2).load(makeTitle("other.mp3"));
    player(2).start();
    controls->analyzer[1]->hide();
    timing.Timer3->start();
    timing.GespielteSekunden = 30;

    playWishOnPlayer1(*controls, &timing, std::nullopt);
    settle();
    EXPECT_NE(player(2).DeckState(), StreamState::Playing);
    EXPECT_FALSE(controls->analyzer[1]->isHidden());
    EXPECT_EQ(mix().crossfader(), -100);
    EXPECT_EQ(mix().PlayingRow(), 1);
    EXPECT_FALSE(timing.Timer3->isActive());
    EXPECT_EQ(timing.GespielteSekunden, 0);

    QList<StartedTitle> started;
    QObject::connect(&player(1), &Deck::titleStarted, [&started](const StartedTitle& t) { started << t; });
    const QString wish = makeTitle("wish.mp3");
    // Set again because the call without a wish has put it to 0; the 0 checked at the end must
    // come from the wish's own start.
    timing.GespielteSekunden = 30;
    playWishOnPlayer1(*controls, &timing, WishPlay {"Anna", "Artist W", "Wunsch", wish});
    settle();
    EXPECT_EQ(player(1).Path(), wish);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].by, StartedBy::WishList);
    EXPECT_EQ(started[0].deck, 1);
    EXPECT_EQ(controls->LArtist[1]->text(), "Artist W");
    // With a wish the timer runs from 0; without one it was left stopped.
    EXPECT_TRUE(timing.Timer3->isActive());
    EXPECT_EQ(timing.GespielteSekunden, 0);
}

} // namespace
