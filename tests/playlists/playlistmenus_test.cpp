/*
 * Drives the two playlists of the main window by mouse and menu, and checks what the mixer, the
 * play timer, the row marks and the popup menus make of it. Handlers such as List_DblClick are
 * called directly or reached through real mouse events, and hooks.calls records in order what they
 * ask of the rest of the program. A double click looks at the file away from the window's thread,
 * so a test waits for looksAnswered() before it judges the start. The last test builds a whole
 * Form1 to show that archive, decks and lists work on the same rows.
 */
#include "playlist_fixture.h"

#include "app/Form1.h"
#include "support/test_settings.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "decks/DeckTransport.h"
#include "decks/deckplaylist.h"
#include "playlists/playlistmenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

using namespace sonavi;
using namespace sonavi::test;

// Gives each test two files of its own, so that rows can point at something that exists. Lists and
// rows count from 1 in both helpers.
class PlaylistMenusTest : public PlaylistTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base's has to be run here, before
        // the files are made.
        PlaylistTest::SetUp();
        song1 = makeFile(QStringLiteral("eins.mp3"));
        song2 = makeFile(QStringLiteral("zwei.mp3"));
    }

    // A real double click with the left button on row n of List(i).
    void doubleClickRow(int i, int n)
    {
        form.show();
        PlaylistView& view = list(i);
        const QPoint at = view.rowRect(n).center();
        // Qt reports a double click as press, release, double click, release: the third event
        // takes the place of a second press. The releases also reach the list's own release
        // handling, which therefore runs in the middle of the start.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // The second button argument holds the buttons still down after the event, so it is
            // empty for a release and the left button for the other two types.
            QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        }
    }

    // Sends a lone release without a press before it, at a fixed point near the top left corner of
    // List(i); the menus react to the release.
    void release(int i, Qt::MouseButton button)
    {
        form.show();
        const QPoint at(5, 5);
        QMouseEvent event(QEvent::MouseButtonRelease, at, list(i).viewport()->mapToGlobal(at), button, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list(i).viewport(), &event);
    }

    QString song1;
    QString song2;
};

TEST_F(PlaylistMenusTest, DoubleClickStartsTheRowOnTheListsDeckAndMarksIt)
{
    playlist(2).append(row(QStringLiteral("Eins"), song1));
    playlist(2).append(row(QStringLiteral("Zwei"), song2));
    // Row 1 carries the mark of an earlier start. The checks at the end need it to show that
    // starting row 2 takes the red colour from row 1 but leaves its mark.
    playlist(2).markPlaying(1);
    // Both decks are muted and the timer is set to 9 so that the start has something to undo; with
    // the values at rest the later checks would pass even if nothing were reset.
    mix().setMuted(1, true);
    mix().setMuted(2, true);
    playTimer.GespielteSekunden = 9;
    hooks.calls.clear();

    doubleClickRow(2, 2);
    ASSERT_TRUE(looksAnswered());

    // The start follows the look at the file, after what the rest of the click did meanwhile.
    const QStringList started {QStringLiteral("setCoverCaption Zwei Artist"), QStringLiteral("PlaySelected 2"),
                               QStringLiteral("startTitleAnimation 2 AktiveListe 2")};
    // indexOf gives -1 for a call that was not made. The first assertion catches that for the
    // reset, and the second for the start, since -1 is not greater than a reset index of 0 or
    // more.
    const qsizetype reset = hooks.calls.indexOf(QStringLiteral("resetMuteButtonColours"));
    const qsizetype at = hooks.calls.indexOf(started[0]);
    ASSERT_GE(reset, 0) << hooks.calls.join(u',').toStdString();
    ASSERT_GT(at, reset) << hooks.calls.join(u',').toStdString();
    // The three calls have to follow one another with nothing between. The last one also records
    // AktiveListe, so the list must already be the active one when the animation starts.
    EXPECT_EQ(hooks.calls.mid(at, started.size()), started);
    EXPECT_EQ(mix().PlayingRow(), 2);
    EXPECT_EQ(controls->AktiveListe, 2);
    EXPECT_EQ(playTimer.GespielteSekunden, 0);
    EXPECT_TRUE(mix().muted(1).isEmpty() && mix().muted(2).isEmpty());
    EXPECT_EQ(playlist(2).mark(1), MarkPlaying);
    EXPECT_EQ(playlist(2).mark(2), MarkPlaying);
    EXPECT_EQ(list(2).rowColor(1), list(2).foreColor());
    EXPECT_EQ(list(2).rowColor(2), QColor(255, 0, 0));
}

TEST_F(PlaylistMenusTest, DoubleClickOnAMissingFileStopsTheDeckAndShowsFileNotFound)
{
    playlist(1).append(row(QStringLiteral("Weg"), settings.DataFolder + QStringLiteral("/weg.mp3")));
    list(1).selectRow(1);
    // Row 7 does not exist in the list; the number is there to be recognised afterwards, since a
    // failed start must leave the playing row as it was while it stops the deck.
    mix().setPlayingRow(7);
    player(1).setDeckState(StreamState::Playing);
    List_DblClick(*controls, 1);
    ASSERT_TRUE(looksAnswered());
    // The whole record is compared, so an additional PlaySelected 1 would fail the test as well.
    EXPECT_EQ(hooks.calls, (QStringList {QStringLiteral("enablePlayer1PauseAndNext"), QStringLiteral("resetMuteButtonColours"),
                                         QStringLiteral("showFileNotFound 1")}));
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(mix().PlayingRow(), 7);
    EXPECT_EQ(playlist(1).mark(1), NoMark);
    EXPECT_EQ(list(1).rowColor(1), list(1).foreColor());

    // No selected row takes the same way.
    hooks.calls.clear();
    list(1).clearSelection();
    List_DblClick(*controls, 1);
    ASSERT_TRUE(looksAnswered());
    EXPECT_TRUE(hooks.calls.contains(QStringLiteral("showFileNotFound 1")));
}

// The file is looked at beside the window: the double click returns while a share holds the look, the row starts
// once it answers, and a later double click drops the answer to the earlier one.
TEST_F(PlaylistMenusTest, DoubleClickLooksAtTheFileBesideTheWindowAndTheLastChoiceStarts)
{
    playlist(1).append(row(QStringLiteral("Eins"), song1));
    playlist(1).append(row(QStringLiteral("Zwei"), song2));
    HeldLooks share;
    // The look at a file passes through this hook, so it waits there from hold() until letGo().
    fakes.files.before = share.stand();
    share.hold();
    list(1).selectRow(1);
    List_DblClick(*controls, 1);
    list(1).selectRow(2);
    List_DblClick(*controls, 1);
    EXPECT_FALSE(hooks.calls.contains(QStringLiteral("PlaySelected 1"))) << "started before its file answered";
    EXPECT_EQ(playlist(1).mark(1), NoMark);

    share.letGo();
    ASSERT_TRUE(looksAnswered());
    EXPECT_FALSE(share.askedOnWindowThread());
    // The recorded call names the list but not the row, so the count alone could also stand for
    // row 1. The two marks below settle that the single start was row 2's.
    EXPECT_EQ(hooks.calls.count(QStringLiteral("PlaySelected 1")), 1);
    EXPECT_EQ(playlist(1).mark(1), NoMark);
    EXPECT_EQ(playlist(1).mark(2), MarkPlaying);
}

TEST_F(PlaylistMenusTest, DoubleClickInAudioCdModePlaysNothingOnEitherList)
{
    audioCd().setOn(true);
    playlist(1).append(row(QStringLiteral("Eins"), song1));
    list(1).selectRow(1);
    playTimer.GespielteSekunden = 9;
    List_DblClick(*controls, 1);
    ASSERT_TRUE(looksAnswered());
    // With the CD mode on, the double click ends after this one call: no mute reset, no start and
    // no "file not found". The played seconds still go back from 9 to 0.
    EXPECT_EQ(hooks.calls, QStringList {QStringLiteral("enablePlayer1PauseAndNext")});
    EXPECT_EQ(playTimer.GespielteSekunden, 0);
    EXPECT_EQ(playlist(1).mark(1), NoMark);
    EXPECT_EQ(mix().PlayingRow(), 0);
}

TEST_F(PlaylistMenusTest, PopupItemsAreEnabledAndShownByTheListAndTheModes)
{
    struct Case {
        const char* name;
        int list;
        bool rows;
        bool continuous;
        bool autoDj;
        bool audioCd;
        // True needs rows and at least one of the two modes, continuous play or automatic mixer.
        // In the last case both modes are on, but without rows the items stay disabled.
        bool next;      // TitelAlsNaechstes(1) and (2) enabled
        bool showMove1; // TitelzurWL1hinzufuegen visible
        bool showMove2;
    };
    // The order of the cases matters, because they share one set of menu items. The empty list 1
    // expects the first move item shown and the second hidden just because the case before it
    // opened the menu over list 2.
    const Case cases[] {
        {"list 1, plain", 1, true, false, false, false, false, false, true},
        {"list 1, continuous play", 1, true, true, false, false, true, false, true},
        {"list 1, automatic mixer", 1, true, false, true, false, true, false, true},
        {"list 1, audio CD", 1, true, false, false, true, false, false, false},
        {"list 2, plain", 2, true, true, true, false, true, true, false},
        // An empty list leaves the move items as they were shown last time.
        {"list 1, empty", 1, false, true, true, false, false, true, false},
    };
    PlaylistControls& c = *controls;
    // These items follow one rule: enabled when the list under the mouse has rows, disabled when
    // it is empty.
    const QList<QAction*> rowItems {c.TitelVorhoerenWL, c.MarkiertenTitelAusWiedergabelisteLoeschen,
                                    c.AlleTitelAusWiedergabelisteLoeschen, c.Shuffle, c.m3uSpeichern, c.WLDrucken,
                                    c.TitelExportieren, c.WLGain, c.AbspielbarkeitPruefen, c.TitelAnspielen,
                                    c.EigenschaftenWiedergabeliste, c.TitelzurWL1hinzufuegen, c.TitelzurWL2hinzufuegen};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        playlist(1).clear();
        playlist(2).clear();
        if (k.rows)
            playlist(k.list).append(row(QStringLiteral("T"), song1));
        hooks.continuous = k.continuous;
        hooks.autoDj = k.autoDj;
        audioCd().setOn(k.audioCd);
        // The mouse movement over the list comes first and makes it the active one.
        List_MouseMove(c, k.list, QPoint(3, 3));
        // Cleared for each case, or the menu popped up by the case before would satisfy the
        // assertion.
        hooks.popped = nullptr;
        List_MouseUp(c, k.list, Qt::RightButton);
        ASSERT_EQ(hooks.popped, c.MenWiedergabeliste);
        // The menu's name is set just while it is open, so the hook notes it at that moment; after
        // the handler returns it is empty again.
        EXPECT_EQ(hooks.popupNameWhileOpen, QStringLiteral("xMenWiedergabeliste"));
        EXPECT_EQ(controls->PopupMenuName, QString());
        // (A hidden action reports itself disabled.)
        for (QAction* item : rowItems) {
            if (item->isVisible())
                EXPECT_EQ(item->isEnabled(), k.rows) << item->objectName().toStdString();
        }
        EXPECT_EQ(c.TitelAlsNaechstes[1]->isEnabled(), k.next);
        EXPECT_EQ(c.TitelAlsNaechstes[2]->isEnabled(), k.next);
        EXPECT_TRUE(c.m3uHinzufuegen->isEnabled());
        EXPECT_EQ(c.TitelzurWL1hinzufuegen->isVisible(), k.showMove1);
        EXPECT_EQ(c.TitelzurWL2hinzufuegen->isVisible(), k.showMove2);
        EXPECT_EQ(controls->AktiveListe, k.list);
    }
}

TEST_F(PlaylistMenusTest, MouseButtonsOverTheListsPopUpTheRightMenuOrNone)
{
    playlist(2).append(row(QStringLiteral("Track 1"), QString()));
    audioCd().setOn(true);
    release(2, Qt::RightButton);
    EXPECT_EQ(hooks.popped, controls->MenCD);
    // A release ends a drag before it opens a menu, and as the left button shows below, it does so
    // without a menu too.
    EXPECT_EQ(hooks.calls.first(), QStringLiteral("endDrag"));

    hooks.popped = nullptr;
    hooks.calls.clear();
    release(1, Qt::LeftButton);
    EXPECT_EQ(hooks.popped, nullptr);
    EXPECT_TRUE(hooks.calls.contains(QStringLiteral("endDrag")));

    audioCd().setOn(false);
    release(2, Qt::RightButton);
    EXPECT_EQ(hooks.popped, controls->MenWiedergabeliste);
    // The hidden menu's entry on the menu bar stays hidden while it pops up, and after.
    EXPECT_FALSE(hooks.barEntryShownWhileOpen);
    EXPECT_FALSE(controls->MenWiedergabeliste->menuAction()->isVisible());
    // The bitmaps are set twice: under the menu's name when it opens, and under the empty name
    // once it has closed. The CD menu's calls are not in the record, which was cleared after it.
    EXPECT_EQ(hooks.calls.filter(QStringLiteral("SetMenuBitmaps")),
              (QStringList {QStringLiteral("SetMenuBitmaps xMenWiedergabeliste"), QStringLiteral("SetMenuBitmaps ")}));

    MenWiedergabeliste_Click(*controls);
    EXPECT_EQ(controls->WLGain->text(), QStringLiteral("Lautstärke des Titel anpassen"));
}

TEST_F(PlaylistMenusTest, MouseMovementMakesTheListActiveAndStopsItsSorting)
{
    playlist(2).setSorted(true);
    List_MouseMove(*controls, 2, QPoint(4, 4));
    EXPECT_EQ(controls->AktiveListe, 2);
    EXPECT_FALSE(playlist(2).sorted());
    EXPECT_FALSE(hooks.calls.contains(QStringLiteral("ShowPlaylistToolTip 2")));

    // The same movement asks for the tooltip just while this setting is on; the call for list 2
    // above came without it.
    settings.TagTooltips = true;
    List_MouseMove(*controls, 1, QPoint(4, 4));
    EXPECT_EQ(controls->AktiveListe, 1);
    EXPECT_TRUE(hooks.calls.contains(QStringLiteral("ShowPlaylistToolTip 1")));
}

TEST_F(PlaylistMenusTest, SaveIsOfferedWhileAListHasRowsAndNoCdPlays)
{
    struct Case {
        bool rows1;
        bool rows2;
        bool audioCd;
        bool before;
        bool after;
    };
    // In the cases where the menu has to act, before is the opposite of after. The CD mode
    // protects the item's state just while there are rows: with both lists empty it is switched
    // off all the same.
    const Case cases[] {
        {false, false, false, true, false},
        {true, false, false, false, true},
        {false, true, false, false, true},
        {true, true, true, false, false}, // the CD mode's own state stays
        {false, false, true, true, false},
    };
    for (const Case& k : cases) {
        playlist(1).clear();
        playlist(2).clear();
        if (k.rows1)
            playlist(1).append(row(QStringLiteral("A"), song1));
        if (k.rows2)
            playlist(2).append(row(QStringLiteral("B"), song2));
        audioCd().setOn(k.audioCd);
        controls->WiedergabelisteSpeichern->setEnabled(k.before);
        // Sends the signal that opening the menu would send, so the handler runs without a menu on
        // the screen.
        emit controls->Wiedergabeliste->aboutToShow();
        EXPECT_EQ(controls->WiedergabelisteSpeichern->isEnabled(), k.after);
    }
}

TEST(PlaylistsOnTheMainWindow, Form1HoldsTheListsInItsDeckFramesAndAnswersTheArchive)
{
    // Declared before the form, so the fakes are in place while the window is built and are
    // destroyed after it.
    FakeSeams fakes;
    Form1 form {testSettings()};
    PlaylistControls* controls = form.playlistControls();
    ASSERT_NE(controls, nullptr);
    for (int n = 1; n <= 2; ++n) {
        auto* view = form.findChild<PlaylistView*>(QStringLiteral("List(%1)").arg(n));
        ASSERT_EQ(view, controls->List[n]);
        EXPECT_EQ(view->parentWidget(), form.deckFrame(n));
        EXPECT_NE(form.deckFrame(n)->findChild<QWidget*>(QStringLiteral("txtToolTip(%1)").arg(n)), nullptr);
    }
    EXPECT_EQ(controls->Label16->parentWidget(), form.Frame1);
    EXPECT_EQ(controls->Label17->parentWidget(), form.Frame2);
    controls->playlist(2)->append({QStringLiteral("T"), {}, {}, {}, {}, QStringLiteral("/a.mp3")});
    EXPECT_EQ(form.archivePane()->DataGrid2->playlists().rowCount(2), 1);
    // The archive counts rows from 0, so its row 0 is the row that the decks call 1.
    EXPECT_EQ(form.archivePane()->DataGrid2->playlists().rowPath(2, 0), QStringLiteral("/a.mp3"));

    // The decks read the same rows, counted from 1.
    DeckPlaylist& decks = form.deckTransport()->playlists();
    EXPECT_EQ(decks.rowCount(2), 1);
    // Counting from 1 leaves 0 free to mean that no row is selected. With one row in the list, 0
    // and 2 lie just outside the range and give no value.
    EXPECT_EQ(decks.selectedRow(2), 0);
    EXPECT_FALSE(decks.row(2, 0).has_value());
    EXPECT_FALSE(decks.row(2, 2).has_value());
    controls->List[2]->selectRow(1);
    EXPECT_EQ(decks.selectedRow(2), 1);
    ASSERT_TRUE(decks.row(2, 1).has_value());
    EXPECT_EQ(decks.row(2, 1)->title, QStringLiteral("T"));
    EXPECT_EQ(decks.row(2, 1)->path, QStringLiteral("/a.mp3"));
    controls->WiedergabelisteName = QStringLiteral("Party");
    decks.showPositionCaption(2);
    // The caption is put together from the selected row, the row count and the playlist's name.
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2       1. von 1 in Party"));
    // AktiveListe is the playlists' own, read and set by the decks.
    controls->AktiveListe = 2;
    EXPECT_EQ(decks.activeList(), 2);
    decks.setActiveList(1);
    EXPECT_EQ(controls->AktiveListe, 1);
}
