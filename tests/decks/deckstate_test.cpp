/*
 * Checks what the rest of the program shows when a deck changes its state: the now-playing file,
 * the lyrics window, the ticker tags and the status label. The first tests build the line and
 * write the file directly, with no deck involved. The later ones start playlist rows through the
 * transport, let the loads settle and then look at what the deck's signals left behind. Both decks
 * share the one file, so its content depends on the two states together.
 */
#include "title_fixture.h"

#include "decks/deckstate.h"
#include "decks/metadat.h"
#include "decks/titlestart.h"
#include "app/MenuControls.h"
#include "shell/frmLyrics.h"

#include <QPlainTextEdit>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// Each character picks a field by its position. In the first place 0 to 4 mean artist, title,
// album, year and alternative text; in the later places 0 means nothing and 1 to 5 mean artist,
// title, album, year and alternative text. The first three places add " - " after their field, the
// fourth does not.
TEST(MetaPlayLine, FieldsFollowTheStatusCharacters)
{
    struct Case {
        const char* status;
        const char* line;
    };
    // "1103" gives title, artist, nothing, album. In "5555" the first 5 is out of range and adds
    // nothing, so only three texts appear. Short strings stop early, and unknown characters are
    // skipped along with their separator.
    const Case cases[] = {
        {"0000", "Artist - "},
        {"1103", "Title - Artist - Album"},
        {"0234", "Artist - Title - Album - 1999"},
        {"4100", "Alt - Artist - "},
        {"5555", "Alt - Alt - Alt"},
        {"3440", "1999 - 1999 - 1999 - "},
        {"01", "Artist - Artist - "},
        {"2", "Album - "},
        {"", ""},
        {"x9 3", "Album"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(metaPlayLine(c.status, "Alt", "Title", "Artist", "Album", "1999"), c.line);
    }
    // Empty fields keep their separators.
    EXPECT_EQ(metaPlayLine("0340", "Alt", "T", "A", "", "2001"), "A -  - 2001 - ");
}

class MetaDat : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        settings.MetaDatPath = useFreshDataFolder(settings) + "/meta.dat";
        // Title, artist and album, in that order; the year passed by the tests never shows.
        settings.MetaStatus = "1103";
        settings.MetaAlternativ = "Alt";
        settings.MetaStop = "Gleich geht's weiter";
    }
};

TEST_F(MetaDat, EachEventReplacesTheOneLine)
{
    struct Case {
        const char* event;
        QByteArray bytes;
    };
    // The cases share one file and depend on their order: the last one passes because the text of
    // "Beendet" is still there. The names are case-sensitive, and the bytes show that the file is
    // UTF-8 with a CR LF end.
    const Case cases[] = {
        {"Start", "+++ Sonavi ist bereit... +++\r\n"},
        {"Play", "T\xC3\xBC - A - B\r\n"},
        {"Stop", "Gleich geht's weiter\r\n"},
        {"Beendet", "+++ Sonavi wurde beendet... +++\r\n"},
        {"play", "+++ Sonavi wurde beendet... +++\r\n"}, // unknown events write nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        WriteMetaDat(settings, c.event, "Tü", "A", "B", "Y");
        EXPECT_EQ(fileBytes(settings.MetaDatPath), c.bytes);
    }
    settings.MetaStop.clear();
    WriteMetaDat(settings, "Stop", "", "", "", "");
    // An empty stop text still replaces the old line, leaving just the line end.
    EXPECT_EQ(fileBytes(settings.MetaDatPath), "\r\n");
}

TEST_F(MetaDat, TagTextsCannotBreakTheLine)
{
    WriteMetaDat(settings, "Play", "Zeile 1\r\nZeile 2", "Art\nist", "Al\rbum", "");
    // Line breaks are removed, not replaced by a space, so "Zeile 1" and "Zeile 2" run together.
    EXPECT_EQ(fileBytes(settings.MetaDatPath), "Zeile 1Zeile 2 - Artist - Album\r\n");
}

TEST_F(MetaDat, AnUnwritablePlaceIsIgnored)
{
    // The parent folder does not exist and is not created, so the write fails without an error
    // reaching the caller.
    settings.MetaDatPath = settings.DataFolder + "/missing/folder/meta.dat";
    WriteMetaDat(settings, "Start", "", "", "", "");
    EXPECT_FALSE(QFile::exists(settings.MetaDatPath));
}

class DeckState : public TitleStartTest {
protected:
    // Starts row n of the deck's playlist as the Play button does.
    void start(int deck, int n)
    {
        // Rows count from 1: n = 1 is the first entry of lists.rows[deck].
        lists.selected[deck] = n;
        mix().setPlayingRow(static_cast<qint16>(n));
        transport().playSelected(deck);
        // Waits for the load to finish, so that the checks after start() see the deck already
        // playing.
        settle();
    }
    // Every status change leaves the now-playing file's content here.
    void traceMetaDat()
    {
        for (int deck = 1; deck <= 2; ++deck)
            QObject::connect(&player(deck), &Deck::stateChanged, &deckSet(), [this](int n) {
                // Reads the file inside the signal, so an entry shows what it held at that very
                // change. chopped(2) cuts off the CR LF.
                trace << QString("%1:%2 -> %3").arg(n).arg(player(n).status(), metaDat().chopped(2));
            });
    }
    QStringList trace;
};

TEST_F(DeckState, TheNowPlayingFileFollowsBothDecks)
{
    lists.rows[1] = {{"Eins", "Erster", makeTitle("1.mp3", {.album = "Alpha"})}};
    lists.rows[2] = {{"Zwei", "Zweiter", makeTitle("2.mp3", {.album = "Beta"})}};
    traceMetaDat();

    start(1, 1);
    start(2, 1);
    player(1).setState(PlayState::Paused);  // Pause of Player 1 while Player 2 plays
    player(2).setState(PlayState::Stopped); // Stop of Player 2: nothing plays any more
    player(1).announcePlay();               // Play resumes Player 1
    player(1).setState(PlayState::Stopped);

    // A start or resume gives two entries, first the empty text and then "play". The stop text
    // "Pause" appears only when neither deck plays: Player 2's empty text leaves "Eins" in the
    // file, and pausing Player 1 leaves "Zwei".
    EXPECT_EQ(trace, QStringList({
                         "1: -> Pause",
                         "1:play -> Eins - Erster - Alpha",
                         "2: -> Eins - Erster - Alpha",
                         "2:play -> Zwei - Zweiter - Beta",
                         "1:pause -> Zwei - Zweiter - Beta",
                         "2:stop -> Pause",
                         "1: -> Pause",
                         "1:play -> Eins - Erster - Alpha",
                         "1:stop -> Pause",
                     }));
}

TEST_F(DeckState, APlayingDeckShowsItsTagsEverywhere)
{
    QString lyricsText, lyricsCaption;
    // What the lyrics window shows once a deck plays.
    for (int deck = 1; deck <= 2; ++deck)
        QObject::connect(&player(deck), &Deck::playing, &deckSet(), [&] {
            // Looked up at each signal rather than kept, since the window need not exist before a
            // deck plays.
            const frmLyrics* window = form->menuControls()->lyricsWindow.get();
            ASSERT_NE(window, nullptr);
            lyricsText = window->Text1->toPlainText();
            lyricsCaption = window->windowTitle();
        });
    const TitleTags tags {.album = "Album", .year = "2004", .genre = "Jazz", .v1comment = "v1 comment",
                          .lyric = "la la la", .ratings = {"3", "5"}};
    lists.rows[2] = {{"Song", "Singer", makeTitle("tags.mp3", tags)}, {"Bare", "Nobody", makeTitle("bare.mp3")}};
    // A value other than 0, so that the reset by the start can be seen.
    meters().TickerCount = 77;

    start(2, 1);
    EXPECT_EQ(lyricsText, "la la la");
    EXPECT_EQ(lyricsCaption, " Lyrics | Singer - Song");
    const TickerTag& t = meters().TickerTags[2];
    EXPECT_EQ(t.Album, "Album");
    EXPECT_EQ(t.Jahr, "2004");
    EXPECT_EQ(t.Stil, "Jazz");
    EXPECT_EQ(t.Kommentar, "v1 comment");
    EXPECT_EQ(t.Bewertung, "5"); // the last rating frame wins
    EXPECT_EQ(meters().TickerCount, 0);  // the passing text restarted the ticker
    EXPECT_EQ(controls->lblbitrate[2]->text(), QString::number(TagAccess()->AUDIOGetBitrate()));

    start(2, 2);
    EXPECT_EQ(lyricsText, "keine Lyrics vorhanden...");
    // The second title has no such tags, so the fields must be emptied; otherwise the rating and
    // album of "Song" would stay on show.
    EXPECT_EQ(meters().TickerTags[2].Bewertung, "");
    EXPECT_EQ(meters().TickerTags[2].Album, "");
}

TEST_F(DeckState, ADeckReadsTheTagsOfTheFileItHasLoaded)
{
    lists.rows[1] = {{"Eins", "E", makeTitle("1.mp3", {.album = "Loaded"})},
                     {"Zwei", "Z", makeTitle("2.mp3", {.album = "Selected"})}};
    start(1, 1);
    // The user selects another row and another deck's start moves mix().PlayingRow(); then Player 1 resumes.
    lists.selected[1] = 2;
    mix().setPlayingRow(2);
    player(1).setState(PlayState::Paused);
    player(1).announcePlay();
    // Both the selection and the playing row now point to row 2, so "Selected" here would mean
    // that the tags came from the list and not from the loaded file.
    EXPECT_EQ(meters().TickerTags[1].Album, "Loaded");
    EXPECT_EQ(metaDat(), "Eins - E - Loaded\r\n");
}

TEST_F(DeckState, Player2PlayingACdCountsAsNotPlaying)
{
    lists.rows[1] = {{"Eins", "E", makeTitle("1.mp3", {.album = "Alpha"})}};
    start(1, 1);
    player(1).setState(PlayState::Stopped);
    // Puts a known line into the file after Player 1 has stopped, so any later write by Player 2
    // would show.
    WriteMetaDat(testSettings(), "Start", "", "", "", "");
    audioCd().setOn(true);
    meters().TickerCount = 9;
    // Marks the old tags, so that a read of tags for the CD would overwrite the mark.
    meters().TickerTags[2].Album = "vorher";

    player(2).setState(PlayState::Playing);

    EXPECT_EQ(meters().TickerCount, 0);
    EXPECT_EQ(meters().TickerTags[2].Album, "vorher"); // no tags were read
    EXPECT_EQ(metaDat(), "+++ Sonavi ist bereit... +++\r\n"); // Player 2's text is "play": no stop text
}

TEST_F(DeckState, OnlyARealChangeOfAStatusTextSignals)
{
    int changes = 0;
    for (int deck = 1; deck <= 2; ++deck)
        QObject::connect(&player(deck), &Deck::stateChanged, &deckSet(), [&] { ++changes; });
    EXPECT_EQ(controls->Label14->text(), "bereit");
    EXPECT_EQ(controls->Label14->toolTip(), "Player Status");
    EXPECT_TRUE(controls->Label14->isHidden());
    player(1).setState(PlayState::Stopped);
    player(1).setState(PlayState::Stopped);
    player(2).setState(PlayState::Ready);
    // Only the first call counts, from "bereit" to "stop". The second repeats "stop", and Player 2
    // is already at the Ready text.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controls->Label14->text(), "stop");
    EXPECT_EQ(metaDat(), "Pause\r\n");
}

} // namespace
