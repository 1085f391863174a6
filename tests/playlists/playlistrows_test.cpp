/*
 * Checks the rows, captions and click handling of the two playlists, working through the controls
 * that the PlaylistTest fixture provides. Rows go in through append, appendAsIs or AddtoList, and
 * the tests read the outcome back from the list model, the view, the captions in Label16 and
 * Label17, and the calls recorded in hooks. The lists count their rows from 1 and answer 0 for no
 * row, while model indexes and columns count from 0. Captions are compared exactly, so the number
 * of blanks in them matters.
 */
#include "playlist_fixture.h"

#include "playlists/playlistrows.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

using namespace sonavi;
using namespace sonavi::test;

TEST(PlaylistCaptions, EveryFormAsTheUserReadsIt)
{
    // The last argument of positionCaption and the argument of audioCdCaption set how many blanks
    // stand between the player and the text. Without that argument positionCaption uses 7, so
    // passing 8 moves "3. von 12" one place to the right.
    struct Case {
        QString caption;
        QString expected;
    };
    const Case cases[] {
        {positionCaption(1, 3, 12, QStringLiteral("Standard")), QStringLiteral("Player 1       3. von 12 in Standard")},
        {positionCaption(2, 1, 1, QStringLiteral("Party")), QStringLiteral("Player 2       1. von 1 in Party")},
        {positionCaption(1, 3, 12, QStringLiteral("Standard"), 8), QStringLiteral("Player 1        3. von 12 in Standard")},
        {startCaption(1, QStringLiteral("Standard")), QStringLiteral("Player 1       Standard")},
        {startCaption(2, QStringLiteral("Standard")), QStringLiteral("Player 2       Standard")},
        {audioCdCaption(7), QStringLiteral("Player 2       Audio CD")},
        {audioCdCaption(8), QStringLiteral("Player 2        Audio CD")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.caption, c.expected);
}

// Only the blank character is cut from both ends. In "\tTitel " the blank at the end goes, but the
// tab in front stays and is part of the result.
TEST(PlaylistText, BlanksAreTrimmedButOtherWhiteSpaceStays)
{
    EXPECT_EQ(trimBlanks(QStringLiteral("  Titel  ")), QStringLiteral("Titel"));
    EXPECT_EQ(trimBlanks(QStringLiteral("\tTitel ")), QStringLiteral("\tTitel"));
    // A null and an empty QString compare equal, so either one passes as the result for a text of
    // blanks alone.
    EXPECT_EQ(trimBlanks(QStringLiteral("   ")), QString());
}

TEST_F(PlaylistTest, ListsHaveTheFiveColumnsWithOnlyTitleAndArtistShown)
{
    for (int n = 1; n <= 2; ++n) {
        PlaylistView& view = list(n);
        EXPECT_EQ(view.objectName(), QStringLiteral("List(%1)").arg(n));
        EXPECT_EQ(view.parentWidget(), n == 1 ? frame1 : frame2);
        EXPECT_EQ(view.geometry(), QRect(5, 133, 297, 124));
        // Stops the test on a wrong column count, since the header and hidden-column checks below
        // rely on columns 0 to 4 being there.
        ASSERT_EQ(view.model()->columnCount(), 5);
        const auto header = [&view](int k) { return view.model()->headerData(k, Qt::Horizontal).toString(); };
        EXPECT_EQ(header(0), QStringLiteral("Titel"));
        EXPECT_EQ(header(1), QStringLiteral("Interpret"));
        // The two lists spell this header differently, with an umlaut in list 1 and with "ue" in
        // list 2, and the test holds both spellings fast.
        EXPECT_EQ(header(3), n == 1 ? QStringLiteral("Sortierschlüssel") : QStringLiteral("Sortierschluessel"));
        EXPECT_FALSE(view.isColumnHidden(0));
        EXPECT_FALSE(view.isColumnHidden(1));
        for (int column = 2; column < 5; ++column)
            EXPECT_TRUE(view.isColumnHidden(column));
        EXPECT_TRUE(controls->txtToolTip[n]->isReadOnly());
        EXPECT_TRUE(controls->txtToolTip[n]->isHidden());
    }
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1"));
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2"));
    // A QLabel left on its default format would guess whether its text is markup. Plain text makes
    // sure a playlist name with tags in it appears as typed.
    EXPECT_EQ(controls->Label16->textFormat(), Qt::PlainText);
}

TEST_F(PlaylistTest, RowLookupsOutsideTheListAnswerNothing)
{
    playlist(1).append(row(QStringLiteral("A"), QStringLiteral("/a.mp3")));
    // With one row in the list only row 1 exists, so these four numbers cover a negative one, the
    // "no row" value 0, the first row past the end and one far past it.
    for (int n : {-1, 0, 2, 100}) {
        EXPECT_TRUE(list(1).rowRect(n).isNull());
        EXPECT_FALSE(playlist(1).entry(n).has_value());
        EXPECT_EQ(playlist(1).path(n), QString());
        EXPECT_EQ(playlist(1).mark(n), NoMark);
        EXPECT_FALSE(playlist(1).removeAt(n));
        // Neither call returns anything to check here. That they left the real row alone shows
        // after the loop, where row 1 must still have no mark.
        playlist(1).setMark(n, MarkNext);
        playlist(1).markPlaying(n);
    }
    EXPECT_EQ(controls->archiveSide().rowPath(1, 5), QString());
    EXPECT_EQ(controls->archiveSide().rowPath(3, 0), QString());
    EXPECT_EQ(controls->archiveSide().rowCount(0), 0);
    EXPECT_EQ(playlist(1).mark(1), NoMark);
    EXPECT_EQ(list(1).selectedRow(), 0);
}

TEST_F(PlaylistTest, StartingARowLeavesOnlyThatRowRedWhileEveryStartedRowKeepsItsMark)
{
    for (const char* t : {"A", "B", "C"})
        playlist(2).append(row(QString::fromLatin1(t), QStringLiteral("/%1.mp3").arg(QLatin1String(t))));
    playlist(2).markPlaying(1);
    // The second start takes the red colour away from row 1 but leaves its mark, so colour tells
    // which row was started last and marks tell which rows were started at all.
    playlist(2).markPlaying(3);
    const QColor red(255, 0, 0);
    EXPECT_EQ(list(2).rowColor(1), list(2).foreColor());
    EXPECT_EQ(list(2).rowColor(2), list(2).foreColor());
    EXPECT_EQ(list(2).rowColor(3), red);
    // Index (2, 4) is row 3 in its last column, which is hidden. The colour therefore belongs to
    // the whole row and not just to the title.
    EXPECT_EQ(playlist(2).data(playlist(2).index(2, 4), Qt::ForegroundRole).value<QBrush>().color(), red);
    EXPECT_EQ(playlist(2).mark(1), MarkPlaying);
    EXPECT_EQ(playlist(2).mark(2), NoMark);
    EXPECT_EQ(playlist(2).mark(3), MarkPlaying);
    EXPECT_FALSE(playlist(2).data(playlist(2).index(2, 0), Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(PlaylistTest, SortKeysSortAsTextWhenTheListSortsOnThem)
{
    // As text these keys sort "1", "10000", "2"; as numbers they would sort 1, 2, 10000. The order
    // appended matches neither, so an unsorted list fails too.
    for (const char* key : {"2", "10000", "1"}) {
        PlaylistEntry e = row(QString::fromLatin1(key), QStringLiteral("/x.mp3"));
        e.Sortierschluessel = QString::fromLatin1(key);
        playlist(1).append(e);
    }
    playlist(1).setSortKey(SubSortierschluessel);
    playlist(1).setSorted(true);
    EXPECT_EQ(playlist(1).subItem(1, SubSortierschluessel), QStringLiteral("1"));
    EXPECT_EQ(playlist(1).subItem(2, SubSortierschluessel), QStringLiteral("10000"));
    EXPECT_EQ(playlist(1).subItem(3, SubSortierschluessel), QStringLiteral("2"));
}

// Charts and wishes: the row goes to the list as it is, with a new sort key; a missing file, or a row the
// list holds already, is taken all the same, and no list but 1 and 2 takes one.
TEST_F(PlaylistTest, ChartsAndWishesAppendTheirRowsAsTheyAre)
{
    controls->appendAsIs(2, QStringLiteral("Wunsch"), QStringLiteral("Band"), QStringLiteral("/nicht/da.mp3"));
    controls->appendAsIs(2, QStringLiteral("Wunsch"), QStringLiteral("Band"), QStringLiteral("/nicht/da.mp3"));
    controls->appendAsIs(3, QStringLiteral("Nirgends"), QString(), QStringLiteral("/x.mp3"));
    ASSERT_EQ(playlist(2).count(), 2);
    EXPECT_EQ(playlist(2).path(2), QStringLiteral("/nicht/da.mp3"));
    EXPECT_EQ(playlist(2).subItem(1, SubInterpret), QStringLiteral("Band"));
    // Only the presence of a key is checked, not its value.
    EXPECT_FALSE(playlist(2).subItem(1, SubSortierschluessel).isEmpty());
    EXPECT_EQ(playlist(1).count(), 0);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(PlaylistTest, ClickSetsCueButtonToolTipActiveListAndCaption)
{
    // The three rows differ in their cue: none, "0" and "12,5". A cue of "0" counts as a cue and
    // switches the button on; only an empty one switches it off.
    playlist(2).append(row(QStringLiteral("Ohne"), QStringLiteral("/o.mp3")));
    playlist(2).append(row(QStringLiteral("Null"), QStringLiteral("/n.mp3"), QStringLiteral("0")));
    playlist(2).append(row(QStringLiteral("Mit"), QStringLiteral("/m.mp3"), QStringLiteral("12,5")));

    struct Case {
        int selected;
        QString hook;
        QString toolTip;
        QString caption;
    };
    const Case cases[] {
        {1, QStringLiteral("setCueButton 2 off"), QStringLiteral("Ohne - Ohne Artist"),
         QStringLiteral("Player 2       1. von 3 in Standard")},
        {2, QStringLiteral("setCueButton 2 on Play ab Cue: 0"), QStringLiteral("Null - Null Artist - Cue: 0"),
         QStringLiteral("Player 2       2. von 3 in Standard")},
        {3, QStringLiteral("setCueButton 2 on Play ab Cue: 12,5"), QStringLiteral("Mit - Mit Artist - Cue: 12,5"),
         QStringLiteral("Player 2       3. von 3 in Standard")},
    };
    for (const Case& c : cases) {
        // Starts from the other list and with no recorded calls, so that the checks below can only
        // be met by this click.
        controls->AktiveListe = 1;
        hooks.calls.clear();
        list(2).selectRow(c.selected);
        List_Click(*controls, 2);
        // Exactly one call is expected, so selectRow on its own must not set the cue button as
        // well.
        EXPECT_EQ(hooks.calls, QStringList {c.hook});
        EXPECT_EQ(list(2).toolTip(), c.toolTip);
        EXPECT_EQ(controls->Label17->text(), c.caption);
        EXPECT_EQ(controls->AktiveListe, 2);
    }
}

TEST_F(PlaylistTest, ClickOnAListWithoutSelectedRowChangesOnlyTheCueButtonAndTheActiveList)
{
    // Caption, tooltip and active list get known values first, because a click that wrongly wrote
    // to them would otherwise go unseen.
    controls->Label16->setText(QStringLiteral("Player 1       Standard"));
    list(1).setToolTip(QStringLiteral("vorher"));
    controls->AktiveListe = 2;
    List_Click(*controls, 1);
    EXPECT_EQ(hooks.calls, QStringList {QStringLiteral("setCueButton 1 off")});
    EXPECT_EQ(list(1).toolTip(), QStringLiteral("vorher"));
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1       Standard"));
    EXPECT_EQ(controls->AktiveListe, 1);
}

TEST_F(PlaylistTest, ClickInAudioCdModeWritesOnlyPlayer2sCdCaption)
{
    audioCd().setOn(true);
    playlist(1).append(row(QStringLiteral("A"), QStringLiteral("/a.mp3")));
    list(1).selectRow(1);
    controls->Label16->setText(QStringLiteral("Player 1       Standard"));
    controls->AktiveListe = 2;
    List_Click(*controls, 1);
    // The click was on list 1, yet the caption of player 2 is written, here with 8 blanks. The
    // display switched on in the next test uses 7.
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2        Audio CD"));
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1       Standard"));
    EXPECT_EQ(controls->AktiveListe, 2);
}

// Opening a menu by its key (Alt and a letter) passes the keys through the list that has the focus.
TEST_F(PlaylistTest, InAudioCdModePlayer2sCaptionStaysTheCdsWhateverElseIsWritten)
{
    controls->showAudioCdDisplay(true);
    audioCd().setOn(true);
    for (const char* track : {"Track 1", "Track 2", "Track 3"})
        playlist(2).append({QString::fromLatin1(track), {}, {}, {}, {}, {}});
    // With row 3 selected there is a position caption that handling the key could write, "3. von
    // 3", so the test would notice it replacing the CD caption.
    list(2).selectRow(3);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent alt(type, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(&list(2), &alt);
    }
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2       Audio CD"));
    // Asks for a row caption directly, without a key or click, to show that this way in respects
    // the CD mode too.
    controls->deckSide().showRowCaption(2, 2);
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2       Audio CD"));

    controls->showAudioCdDisplay(false);
    audioCd().setOn(false);
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2"));
}

TEST_F(PlaylistTest, MarkupInATitleShowsAsText)
{
    playlist(1).append(row(QStringLiteral("<b>Fett</b>"), QStringLiteral("/a.mp3")));
    list(1).selectRow(1);
    List_Click(*controls, 1);
    // The tooltip is read as HTML, as a rich text display would do it. Tags that were not escaped
    // would turn into formatting and be missing from the plain text.
    QTextDocument shown;
    shown.setHtml(list(1).toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>Fett</b> - <b>Fett</b> Artist"));
}

TEST_F(PlaylistTest, AddtoListTakesTheArchivesCurrentRecordAndShowsTheAppendCaption)
{
    openArchive({{QStringLiteral("  Titel mit Blanks  "), QStringLiteral(" Interpret "), QStringLiteral(" 3:20 "),
                  QStringLiteral("/musik/a.mp3")}});
    // Each add takes one value in this order: 0.0 has to give sort key 1 and 0.99999 has to give
    // 10000.
    fakes.random.values = {0.0, 0.99999};
    const ArchiveRecord current = pane->currentRecord->record();
    ArchiveRecord moved = current;
    moved.set(Field::Pfad, QStringLiteral("/anders.mp3"));
    controls->AddtoList(1, current);
    // Selected between the two adds, so the second one has a row whose position it can show: row 1
    // of now 2, with 8 blanks. The click further down writes the same position with 7.
    list(1).selectRow(1);
    controls->AddtoList(1, moved);

    // Fields are title, artist, time, sort key, cue and path. Title and artist lose their outer
    // blanks, while the time " 3:20 " keeps them.
    EXPECT_EQ(rowsOf(playlist(1)),
              (QStringList {QStringLiteral("Titel mit Blanks|Interpret| 3:20 |1||/musik/a.mp3"),
                            QStringLiteral("Titel mit Blanks|Interpret| 3:20 |10000||/anders.mp3")}));
    EXPECT_EQ(playlist(1).mark(1), NoMark);
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1        1. von 2 in Standard"));
    List_Click(*controls, 1);
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1       1. von 2 in Standard"));
}

TEST_F(PlaylistTest, AddtoListWithoutSelectedRowKeepsTheCaption)
{
    openArchive({{QStringLiteral("T"), QStringLiteral("I"), QStringLiteral("1:00"), QStringLiteral("/t.mp3")}});
    // Sets a caption that differs from what an add would show, so that it must still be there
    // afterwards, although the list has grown by a row.
    controls->setCaption(2, {CaptionForm::Start, 7, 0, QStringLiteral("Standard")});
    controls->AddtoList(2, pane->currentRecord->record());
    EXPECT_EQ(playlist(2).count(), 1);
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2       Standard"));
}
