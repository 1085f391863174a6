/*
 * Emits the playlists' click signals by hand and reads the result on the deck controls, so a lost
 * connection between the two shows up here. List rows count from 1, and a row is selected before
 * its signal is emitted.
 */
#include "mainwindow_fixture.h"
#include "support/held_looks.h"

#include "decks/DeckControls.h"
#include "decks/TransportControls.h"

#include <QLabel>
#include <QPushButton>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// The main window's composition root carries the playlists' signals to the decks.
class PlaylistWiring : public MainWindowTest {
protected:
    PlaylistControls& playlists() { return *form->playlistControls(); }
};

TEST_F(PlaylistWiring, DoubleClickOnAMissingFileReachesTheDeckDisplay)
{
    DeckControls& decks = *form->deckControls();
    decks.showTitle(1, QStringLiteral("Alt"));
    // No such file is created, so the look at it must fail. The old title "Alt" shown before
    // proves that the display is really cleared.
    playlist(1)->append({QStringLiteral("Weg"), QStringLiteral("Niemand"), {}, {}, {}, files.path() + QStringLiteral("/fehlt.mp3")});
    list(1)->selectRow(1);
    emit list(1)->DblClick(1);
    ASSERT_TRUE(test::looksAnswered());
    EXPECT_EQ(decks.LSong[1]->text(), QString());
    EXPECT_EQ(decks.LArtist[1]->text(), QStringLiteral("Datei nicht gefunden"));
}

TEST_F(PlaylistWiring, ClickOnARowSetsTheDecksCueButton)
{
    QPushButton* cue = form->transportControls()->Command7[2];
    playlist(2)->append({QStringLiteral("A"), {}, {}, {}, QStringLiteral("12"), QStringLiteral("/a.mp3")});
    playlist(2)->append({QStringLiteral("B"), {}, {}, {}, {}, QStringLiteral("/b.mp3")});
    list(2)->selectRow(1);
    emit list(2)->Click(2);
    EXPECT_TRUE(cue->isEnabled());
    EXPECT_EQ(cue->toolTip(), QStringLiteral("Play ab Cue: 12"));
    // The second row has no cue: the button is disabled, but its tooltip keeps the 12 of the row
    // before.
    list(2)->selectRow(2);
    emit list(2)->Click(2);
    EXPECT_FALSE(cue->isEnabled());
    EXPECT_EQ(cue->toolTip(), QStringLiteral("Play ab Cue: 12"));
}

} // namespace
