/*
 * Tests the archive grid together with the pane, view and current-record object around it: order
 * of rows, stored column layout, text that must fit its cell, selection, and the handing over of
 * titles to the playlists. Each test starts with an empty archive on disk; records are added first
 * and openPane then loads them, while later additions need a refresh of the view to appear.
 * FakePlaylists stands in for the players and notes what it is given, and fakes.dialogs supplies
 * answers and keeps the questions. Layout writes run beside the window, so tests wait for them
 * before reading the files.
 */
#include "archive_fixture.h"

#include "core/settings.h"
#include "core/twips.h"
#include "core/valuelist.h"
#include "archive/archivegrid.h"
#include "archive/archivemodel.h"
#include "archive/archivepane.h"
#include "archive/currentrecord.h"
#include "archive/archiveview.h"
#include "support/data_folder.h"
#include "support/filesizelimit.h"
#include "support/textfit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>

using namespace sonavi;
using namespace sonavi::test;

// Holds a plain widget as the window, the pane inside it and the fake playlists. The pane is not
// built in SetUp, so a test can fill the archive or store settings before the grid first loads.
class ArchiveGridTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
    }

    // Opens the pane on the default query, as the main window's loading does.
    void openPane()
    {
        // The database name and the record source are set before the refresh, which is what loads
        // the rows. The playlists are connected first, so the grid has somewhere to send titles
        // from the start.
        pane = new ArchivePane(&form, archiveDatabase(), settings);
        pane->DataGrid2->setPlaylists(&playlists);
        pane->Data1->setDatabaseName(settings.ArchivPfad);
        pane->Data1->setRecordSource(ArchiveQuery::defaultQuery());
        // An assertion in a helper leaves just the helper; the calling test goes on, with the
        // failure already recorded.
        ASSERT_TRUE(pane->Data1->refresh());
        pane->DataGrid2->resize(800, 400);
    }

    // Joins two columns of each row in display order, reading the text the model shows.
    // shownRows(1, 0) gives "Artist / Title", as column 1 is the artist and column 0 the title.
    QStringList shownRows(int columnA, int columnB)
    {
        QStringList out;
        QAbstractItemModel* model = pane->DataGrid2->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, columnA).data().toString() + QStringLiteral(" / ")
                       + model->index(row, columnB).data().toString();
        return out;
    }

    // Sends the four mouse events that Qt delivers for a real double click, so the current row
    // changes by the same path as under a user's hand.
    void doubleClickRow(int row)
    {
        ArchiveGrid* grid = pane->DataGrid2;
        // The window is shown before the position is taken, so that visualRect works on a grid
        // that has been laid out.
        form.show();
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // On a release the left button is the one reported, but no button is held any more,
            // hence the different state for that type.
            QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers at once, so the click has been dealt with when this function
            // returns.
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    QWidget form;
    // Stays null until openPane has run; tests must call that first.
    ArchivePane* pane = nullptr;
    FakePlaylists playlists;
};

// The records go in unsorted. Umlauts must sort with their base letters and case must not count,
// with the title deciding between equal artists.
TEST_F(ArchiveGridTest, ShowsTheArchiveByArtistThenTitleAsAGermanReaderExpects)
{
    addRecord(QStringLiteral("Peaches"), QStringLiteral("Zappa"));
    addRecord(QStringLiteral("Schrei nach Liebe"), QStringLiteral("Die Ärzte"));
    addRecord(QStringLiteral("Männer sind Schweine"), QStringLiteral("Die Ärzte"));
    addRecord(QStringLiteral("Manche mögen's heiß"), QStringLiteral("Die Ärzte"));
    addRecord(QStringLiteral("Ohne Dich"), QStringLiteral("Münchener Freiheit"));
    addRecord(QStringLiteral("Bochum"), QStringLiteral("Grönemeyer"));
    addRecord(QStringLiteral("Alkohol"), QStringLiteral("grönemeyer"));
    addRecord(QStringLiteral("Über den Wolken"), QStringLiteral("Mey"));
    addRecord(QStringLiteral("Udo"), QStringLiteral("Mey"));
    addRecord(QStringLiteral("Ein Stern"), QStringLiteral("DJ Ötzi"));
    addRecord(QStringLiteral("Wonderwall"), QStringLiteral("Oasis"));
    openPane();

    // "Die Ärzte" comes before "DJ Ötzi" because i precedes j regardless of case. The two
    // spellings of Grönemeyer count as one artist, so "Alkohol" precedes "Bochum". "Über" sorts as
    // "uber" and so stands before "Udo"; by plain character code it would come after it.
    EXPECT_EQ(shownRows(1, 0), (QStringList {
                                   QStringLiteral("Die Ärzte / Manche mögen's heiß"),
                                   QStringLiteral("Die Ärzte / Männer sind Schweine"),
                                   QStringLiteral("Die Ärzte / Schrei nach Liebe"),
                                   QStringLiteral("DJ Ötzi / Ein Stern"),
                                   QStringLiteral("grönemeyer / Alkohol"),
                                   QStringLiteral("Grönemeyer / Bochum"),
                                   QStringLiteral("Mey / Über den Wolken"),
                                   QStringLiteral("Mey / Udo"),
                                   QStringLiteral("Münchener Freiheit / Ohne Dich"),
                                   QStringLiteral("Oasis / Wonderwall"),
                                   QStringLiteral("Zappa / Peaches"),
                               }));
    EXPECT_EQ(pane->DataGrid2->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Titel"));
    EXPECT_EQ(pane->DataGrid2->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Kommentar"));
    // Column 8 holds the path, which is loaded but hidden; column 7, the play length, is the last
    // one checked as visible.
    EXPECT_TRUE(pane->DataGrid2->isColumnHidden(8));
    EXPECT_FALSE(pane->DataGrid2->isColumnHidden(7));
}

TEST_F(ArchiveGridTest, TheCurrentRecordObjectFollowsTheCurrentRecord)
{
    addRecord(QStringLiteral("B-Titel"), QStringLiteral("B"), QStringLiteral("/m/b.mp3"));
    // Added second but shown first, since the rows are ordered by artist.
    addRecord(QStringLiteral("A-Titel"), QStringLiteral("A"), QStringLiteral("/m/a.mp3"));
    openPane();
    const CurrentRecord& current = *pane->currentRecord;
    int announced = 0;
    // Connected after the pane is open, so the signals sent while loading are not counted.
    QObject::connect(&current, &CurrentRecord::changed, [&announced] { ++announced; });
    EXPECT_EQ(current.value(Field::Titel), QStringLiteral("A-Titel"));

    pane->Data1->moveNext();
    EXPECT_EQ(current.value(Field::Pfad), QStringLiteral("/m/b.mp3"));
    // Moving the record set must move the grid's current row too; the opposite direction is
    // checked further down.
    EXPECT_EQ(pane->DataGrid2->currentIndex().row(), 1);

    // The change goes through the view, and both the record object and the grid cell must show it
    // without a reload. The artist is untouched and the row is still looked up at position 1.
    pane->Data1->setCurrentField(QStringLiteral("Titel"), QStringLiteral("Neu"));
    EXPECT_EQ(current.value(Field::Titel), QStringLiteral("Neu"));
    EXPECT_EQ(pane->DataGrid2->model()->index(1, 0).data().toString(), QStringLiteral("Neu"));

    // The user's choice of row moves the record set.
    pane->DataGrid2->setCurrentIndex(pane->DataGrid2->model()->index(0, 1));
    EXPECT_EQ(current.value(Field::Titel), QStringLiteral("A-Titel"));
    EXPECT_EQ(current.value(Field::Nr), QString::number(pane->Data1->bookmark()));
    // One signal each for moveNext, the changed title and the newly chosen row. A higher number
    // would mean that grid and record set echo each other's moves.
    EXPECT_EQ(announced, 3);
}

TEST_F(ArchiveGridTest, ColumnResizeWritesTheGridLayoutFileAndSettings)
{
    openPane();
    // A playlist path other than the default one, so the test can see that saving the layout puts
    // the default path back into the settings as well as into the file.
    settings.WiedergabelistePfad = settings.DataFolder + QStringLiteral("/Wiedergabeliste/party.wil");
    pane->DataGrid2->setColumnVisible(2, false);

    // At 15 twips per pixel, 150 pixels are stored as 2250. The resize itself starts the save; the
    // test does not call it.
    pane->DataGrid2->horizontalHeader()->resizeSection(1, 150); // 2250 twips

    ASSERT_TRUE(waitForWritesBeside(kGenerousWait)); // written beside the window
    QFile file(settings.DataFolder + QStringLiteral("/mp3tabelle.dll"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // After the leading 4 come the widths of columns 0 to 7, then the row height 220, then the two
    // quoted paths. Column 2 is hidden but still has its width of 800 in the list.
    const QByteArray expected = "4,3000,2250,800,1000,1000,1000,500,600,220,\"" + settings.ArchivPfad.toUtf8() + "\",\""
                                + settings.DataFolder.toUtf8() + "/Wiedergabeliste/default.mav\"\r\n";
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_EQ(settings.WiedergabelistePfad, settings.DataFolder + QStringLiteral("/Wiedergabeliste/default.mav"));

    // The "?" is returned for a missing key, so a value that was never written cannot be taken for
    // an empty one.
    const auto setting = [this](int column, const char* key) {
        return readSetting(settings, QStringLiteral("MA%1").arg(column), QLatin1String(key), QStringLiteral("?"))
            .value_or(QString());
    };
    EXPECT_EQ(setting(1, "Caption"), QStringLiteral("Interpret"));
    EXPECT_EQ(setting(1, "Width"), QStringLiteral("2250"));
    // Visibility is stored as -1 for shown and 0 for hidden.
    EXPECT_EQ(setting(1, "Visible"), QStringLiteral("-1"));
    EXPECT_EQ(setting(1, "DataField"), QStringLiteral("Interpret"));
    EXPECT_EQ(setting(2, "Visible"), QStringLiteral("0"));
    // The caption of column 3 is "Kommentar" but its field is Extra1, so the two are stored under
    // separate keys.
    EXPECT_EQ(setting(3, "DataField"), QStringLiteral("Extra1"));
    EXPECT_EQ(setting(11, "Caption"), QStringLiteral("BPM"));
    EXPECT_EQ(setting(11, "Visible"), QStringLiteral("0"));
    // the raw file holds the values scrambled
    QFile ini(settings.IniPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("Interpret"));

    // The next start takes the layout from the settings.
    const ArchiveGridLayout layout = readArchiveGridLayout(settings);
    // The settings describe twelve columns, four more than the layout file has widths for.
    ASSERT_EQ(layout.columns.size(), 12);
    EXPECT_EQ(layout.columns[1].width, 2250);
    EXPECT_FALSE(layout.columns[2].visible);
    EXPECT_EQ(layout.columns[9].field, Field::Extra2);
}

// The twelve sections reach the settings file in one save or not at all: a save cut short (here a full
// disk) leaves no column half written, and the settings file is named as not saved.
TEST_F(ArchiveGridTest, TheColumnLayoutIsSavedWholeOrNotAtAll)
{
    openPane();
    // Puts something unrelated into the settings file first, so there is earlier content that a
    // broken save could damage.
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Style"), QStringLiteral("Skin"), QStringLiteral("Light Green")));
    const QByteArray before = fileBytes(settings.IniPath);
    // Empties the list of failures, so what is read below comes from this save.
    takeFailedWrites();
    {
        // The limit allows 200 bytes beyond the present size: enough for a save to begin growing
        // the file, too little for all twelve sections.
        const FileSizeLimit limit(static_cast<rlim_t>(before.size() + 200));
        pane->DataGrid2->SaveArchiveGridLayout();
        // The wait has to stay inside this block. The write runs beside the window, and leaving
        // the block first would lift the limit before the write had met it.
        ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    }
    const QList<FailedWrite> failed = takeFailedWrites();
    // The settings file has to be among the failures by its path; other failed files may be listed
    // too.
    EXPECT_TRUE(std::any_of(failed.begin(), failed.end(), [this](const FailedWrite& f) { return f.path == settings.IniPath; }));
    EXPECT_EQ(fileBytes(settings.IniPath), before);
    // With the limit lifted the same save goes through, so the failure has left nothing behind
    // that blocks later ones.
    EXPECT_TRUE(pane->DataGrid2->SaveArchiveGridLayout());
    EXPECT_EQ(readArchiveGridLayout(settings).columns[11].caption, QStringLiteral("BPM"));
}

TEST_F(ArchiveGridTest, WithoutSettingsTheLayoutComesFromTheGridLayoutFile)
{
    // With neither settings nor a layout file, the built-in width applies.
    EXPECT_EQ(readArchiveGridLayout(settings).columns[0].width, 3000);
    // The same order as the saved file: the eight widths run from 100 to 800, followed by a row
    // height of 0 and two empty paths.
    ASSERT_TRUE(writeValueListFile(gridLayoutPath(settings), {4, 100, 200, 300, 400, 500, 600, 700, 800, 0, "", ""}));
    const ArchiveGridLayout layout = readArchiveGridLayout(settings);
    // The eighth width belongs to column 7, which shows that the leading 4 is not read as a width.
    EXPECT_EQ(layout.columns[7].width, 800);
    // The stored height of 0 is not taken over; the row height falls back to 220.
    EXPECT_EQ(layout.rowHeight, 220);
    // The file has no width for column 8, so its caption and hidden state come from the defaults.
    EXPECT_EQ(layout.columns[8].caption, QStringLiteral("Pfad"));
    EXPECT_FALSE(layout.columns[8].visible);
}

TEST_F(ArchiveGridTest, StoredWidthsThatAreNotFiniteOrDoNotFitTakeTheDefault)
{
    // Gives every column a stored caption, so the layout is read from the settings and not from
    // the layout file.
    for (int i = 0; i < ArchiveGridColumnCount; ++i)
        ASSERT_TRUE(writeSetting(settings, QStringLiteral("MA%1").arg(i), QStringLiteral("Caption"),
                                 QStringLiteral("x")));
    // The first four can be read as floating-point numbers but have no valid integer width: three
    // are not finite, and 1e300 is far too large. The plain 700 shows that a good value is still
    // accepted.
    const char* widths[] = {"nan", "inf", "-inf", "1e300", "700"};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(writeSetting(settings, QStringLiteral("MA%1").arg(i), QStringLiteral("Width"),
                                 QString::fromLatin1(widths[i])));
    const ArchiveGridLayout layout = readArchiveGridLayout(settings);
    // The fallback is 500 for column 0 as well, not the 3000 it has when no settings are stored.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.columns[i].width, 500) << widths[i];
    EXPECT_EQ(layout.columns[4].width, 700);
}

// At the widths a new user starts with, a year and a duration are shown whole, not as "00…".
TEST_F(ArchiveGridTest, YearAndDurationFitTheirColumnsAtTheDefaultWidths)
{
    openPane();
    ArchiveGrid* grid = pane->DataGrid2;
    grid->applyLayout(readArchiveGridLayout(settings));
    const QFontMetrics fm(grid->font());
    // The delegate's text margins on both sides, and the grid line.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    // Column 6 is the year and column 7 the play length. Each text stands for the longest usual
    // value of its column.
    const struct {
        int column;
        const char* widest;
    } cases[] = {{6, "2024"}, {7, "59:59"}};
    // The column must hold the text plus the margins worked out above. With a style margin of 2,
    // for example, that is 2 * (2 + 1) + 1 = 7 pixels on top of the text.
    for (const auto& c : cases)
        EXPECT_GE(grid->columnWidth(c.column), fm.horizontalAdvance(QString::fromLatin1(c.widest)) + margins)
            << c.widest;
}

// "Schriftgröße" sets the grid's font: its rows grow with the text, and a year and a play length stay whole
// at every size; the stored row height is what the layout file keeps.
TEST_F(ArchiveGridTest, AtEveryFontSizeRowsAndYearAndDurationAreShownWhole)
{
    // Fills all eight visible columns, so that no cell passes the check just by being empty.
    FieldValues values;
    for (const auto& [field, text] : {std::pair {Field::Titel, "Alles"}, {Field::Interpret, "Nena"},
                                      {Field::Album, "Feuer"}, {Field::Extra1, "gut"}, {Field::Stil, "Pop"},
                                      {Field::Bewertung, "5"}, {Field::Jahr, "2024"}, {Field::Zeit, "59:59"}})
        values.set(field, QString::fromLatin1(text));
    ASSERT_TRUE(archiveDatabase().append(values).has_value());
    openPane();
    ArchiveGrid* grid = pane->DataGrid2;
    grid->applyLayout(readArchiveGridLayout(settings));
    form.show();
    // Taken before any font change, as the value the rows must come back to.
    const int defaultHeight = grid->rowHeight(0);
    EXPECT_EQ(defaultHeight, twipsToPixels(DefaultRowHeight)) << "the stored height, where the text fits it";
    // Ends at 8 again, because rows that grow with the font must also shrink with it.
    for (const int points : {8, 10, 12, 8}) {
        grid->setFontPointSize(points);
        EXPECT_EQ(clippedCells(grid), "") << points << " pt";
    }
    EXPECT_EQ(grid->rowHeight(0), defaultHeight) << "back at the small size";
    // The height given for storing stays at the default although rows were taller in between.
    // Otherwise a large font would end up in the layout file as the row height.
    EXPECT_EQ(grid->rowHeightTwips(), DefaultRowHeight);
    // Column 6 is back at its stored 500 twips too, so any widening for a larger font was not
    // kept.
    EXPECT_EQ(grid->columnWidth(6), twipsToPixels(500));
}

// A sorted column's caption carries " >" or " <": at the default widths it is read whole.
TEST_F(ArchiveGridTest, SortedCaptionsFitTheirColumnsAtTheDefaultWidths)
{
    openPane();
    ArchiveGrid* grid = pane->DataGrid2;
    grid->applyLayout(readArchiveGridLayout(settings));
    form.show();
    for (const bool descending : {false, true}) {
        // Columns 0 to 7 are the visible ones; the hidden columns have no caption to read.
        for (int column = 0; column < 8; ++column) {
            const QString plain = grid->columnCaption(column);
            grid->setColumnCaption(column, plain + (descending ? QStringLiteral(" <") : QStringLiteral(" >")));
            EXPECT_EQ(clippedCells(grid), "");
            // Restores the caption, so just one column at a time carries the mark, as after a real
            // sort.
            grid->setColumnCaption(column, plain);
        }
    }
}

TEST_F(ArchiveGridTest, DoubleClickHandsTheCurrentTitleToPlayerOne)
{
    // The file has to exist on disk, as a missing one brings up a message and adds nothing.
    const QString path = makeFile(QStringLiteral("a.mp3"));
    addRecord(QStringLiteral("Titel A"), QStringLiteral("A"), path);
    addRecord(QStringLiteral("Titel B"), QStringLiteral("B"), makeFile(QStringLiteral("b.mp3")));
    openPane();

    doubleClickRow(0);

    ASSERT_EQ(playlists.added.size(), 1);
    // The first part of an entry is the player number and the second the path. The artist order
    // puts "Titel A" in row 0, so its path is the one expected.
    EXPECT_EQ(playlists.added[0].first, 1);
    EXPECT_EQ(playlists.added[0].second, path);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(ArchiveGridTest, DoubleClickAsksOncePerPlaylistRowHoldingThePath)
{
    const QString path = makeFile(QStringLiteral("a.mp3"));
    addRecord(QStringLiteral("Titel A"), QStringLiteral("Artist A"), path);
    openPane();
    // Playlist 2 holds the path twice with another title between, so two questions are due. It is
    // the matching rows that count, not the lists.
    playlists.lists[2] = QStringList {path, QStringLiteral("/x.mp3"), path};

    fakes.dialogs.captions = {QStringLiteral("Ja"), QStringLiteral("Ja")};
    pane->DataGrid2->ArchiveGrid_AddToPlaylist();
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[0].window.title, QStringLiteral(" Achtung!"));
    EXPECT_EQ(fakes.dialogs.asked[0].text,
              QStringLiteral("Titel: Artist A - Titel A\nbereits in Wiedergabeliste 2 vorhanden.\n\n"
                             "Soll der Titel trotzdem der Wiedergabeliste hinzugefügt werden?"));
    // Two questions agreed to still add the title once.
    EXPECT_EQ(playlists.added.size(), 1);

    // "Nein", and the window closed without a button (Escape, the close box), refuse at the first question.
    for (const QString& answer : {QStringLiteral("Nein"), QString()}) {
        fakes.dialogs.asked.clear();
        // The spare "Ja" would be taken by a second question. The single entry below shows that
        // the refusal ended the matter, not a lack of answers.
        fakes.dialogs.captions = {answer, QStringLiteral("Ja")};
        pane->DataGrid2->ArchiveGrid_AddToPlaylist();
        EXPECT_EQ(fakes.dialogs.asked.size(), 1);
        // The one entry dates from the accepted round above; the refusals add nothing to it.
        EXPECT_EQ(playlists.added.size(), 1);
    }
}

TEST_F(ArchiveGridTest, DoubleClickOnAMissingFileReportsItAndAddsNothing)
{
    // The path is put in the archive without creating the file, so it points to nothing.
    addRecord(QStringLiteral("Weg"), QStringLiteral("A"), settings.DataFolder + QStringLiteral("/weg.mp3"));
    openPane();

    pane->DataGrid2->ArchiveGrid_AddToPlaylist();

    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].text,
              QStringLiteral("Datei:\n") + settings.DataFolder + QStringLiteral("/weg.mp3\nist nicht mehr vorhanden!"));
    EXPECT_EQ(fakes.dialogs.asked[0].window.captions[0], QStringLiteral("ok"));
    // A message with one button: the second stays hidden, as there is nothing to decide.
    EXPECT_FALSE(fakes.dialogs.asked[0].window.visible[1]);
    EXPECT_TRUE(playlists.added.isEmpty());
}

TEST_F(ArchiveGridTest, DoubleClickInAnEmptyGridDoesNothing)
{
    openPane();
    // There is no current record here, so the call must return without reading a path or reporting
    // a missing file.
    pane->DataGrid2->ArchiveGrid_AddToPlaylist();
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    EXPECT_TRUE(playlists.added.isEmpty());
}

TEST_F(ArchiveGridTest, SelectAllTitlesSelectsEveryRowFromAnyCurrentRow)
{
    for (int i = 0; i < 5; ++i)
        addRecord(QStringLiteral("T%1").arg(i), QStringLiteral("A"));
    openPane();
    // Starting from the last row shows that the selection does not begin at the current record.
    pane->Data1->moveLast();

    pane->DataGrid2->MAAlleTitelAuswaehlen();

    EXPECT_EQ(pane->DataGrid2->AlleTitelAusgewaehlt, 1);
    const QList<qint64> bookmarks = pane->DataGrid2->selectedBookmarks();
    ASSERT_EQ(bookmarks.size(), 5);
    // The bookmarks come back in row order, so they can be compared position by position with the
    // view.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(bookmarks[row], pane->Data1->bookmarkAt(row));
    // The record set is still on the last row (position 4 of 0 to 4), so selecting all titles has
    // not moved it.
    EXPECT_EQ(pane->Data1->absolutePosition(), 4);
}

TEST_F(ArchiveGridTest, TheSelectedRowsAreCountedOnceUpToTheLimit)
{
    for (int i = 0; i < 5; ++i)
        addRecord(QStringLiteral("T%1").arg(i), QStringLiteral("A"));
    openPane();
    ArchiveGrid& grid = *pane->DataGrid2;
    QItemSelectionModel& selection = *grid.selectionModel();
    // The range spans column 0 alone; the Rows flag used with it widens the selection to whole
    // rows.
    const auto rows = [&grid](int top, int bottom) {
        return QItemSelection(grid.model()->index(top, 0), grid.model()->index(bottom, 0));
    };
    // Clears the selection first, so that a row selected by opening the pane does not count.
    selection.clearSelection();
    EXPECT_EQ(grid.selectedRowCount(2), 0);
    selection.select(rows(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedRowCount(2), 1);
    // Two ranges over the same row are still one row.
    selection.select(rows(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedRowCount(2), 1);
    selection.select(rows(0, 3), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 0 to 3 are now selected, with row 1 chosen before as well. A limit of 2 stops the count
    // at 2, and a limit of 10 gives the true number, 4.
    EXPECT_EQ(grid.selectedRowCount(2), 2);
    EXPECT_EQ(grid.selectedRowCount(10), 4);
}

TEST_F(ArchiveGridTest, PropertiesReportTheCountOfTheCurrentQuery)
{
    for (int i = 0; i < 5; ++i)
        addRecord(QStringLiteral("T%1").arg(i), i < 2 ? QStringLiteral("A") : QStringLiteral("B"));
    openPane();
    // Two of the five titles have the artist "A". The query asks for "a", so the comparison must
    // ignore case, and the count covers the current query, not the whole archive.
    pane->Data1->setRecordSource(ArchiveQuery().where(ArchiveCondition::equals(Field::Interpret, QStringLiteral("a"))));
    pane->Data1->refresh();

    EigenschaftenMusikarchiv(*pane->Data1);
    // No artist is called "c", and for an empty result the message is a different sentence, not a
    // count of 0.
    pane->Data1->setRecordSource(ArchiveQuery().where(ArchiveCondition::equals(Field::Interpret, QStringLiteral("c"))));
    pane->Data1->refresh();
    EigenschaftenMusikarchiv(*pane->Data1);

    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[0].text, QStringLiteral("Anzahl Titel im Musikarchiv: 2"));
    EXPECT_EQ(fakes.dialogs.asked[0].window.title, QStringLiteral(" Sonavi"));
    EXPECT_EQ(fakes.dialogs.asked[0].window.captions[1], QStringLiteral("OK"));
    EXPECT_EQ(fakes.dialogs.asked[1].text, QStringLiteral("Keine Titel im Musikarchiv vorhanden"));
}

TEST_F(ArchiveGridTest, ArchiveMenuFollowsTheRecordCount)
{
    openPane();
    QAction suchen, loeschen, drucken, autoDj;
    const QList<QAction*> items {&suchen, &loeschen, &drucken, &autoDj};

    // With 0 records all four entries are switched off.
    musikarchivMenuOpening(*pane->Data1, items);
    EXPECT_FALSE(suchen.isEnabled() || loeschen.isEnabled() || drucken.isEnabled() || autoDj.isEnabled());

    addRecord(QStringLiteral("T"), QStringLiteral("A"));
    // The view counts the new record after this refresh; the menu reads the view's count.
    pane->Data1->refresh();
    musikarchivMenuOpening(*pane->Data1, items);
    EXPECT_TRUE(suchen.isEnabled() && loeschen.isEnabled() && drucken.isEnabled() && autoDj.isEnabled());

    // A closed database gives no count at all, which is not treated like 0: the user gets an error
    // message and the entries stay usable.
    pane->Data1->closeDatabase();
    musikarchivMenuOpening(*pane->Data1, items);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].text,
              QStringLiteral("Fehler im Musikarchiv, bitte stellen Sie unter 'Optionen', 'Musikarchiv' den Standard her!"));
    EXPECT_TRUE(suchen.isEnabled());
}

TEST_F(ArchiveGridTest, DraggingOverTheGridShowsThatNothingCanBeDroppedThere)
{
    openPane();
    QWidget* viewport = pane->DataGrid2->viewport();
    QMimeData mime;
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // The drop offers a move. The handler must turn it into "ignore", since a source told that its
    // data was moved may delete the original.
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // The drop ended the first drag, so a new one has to enter before it can leave.
    QDragEnterEvent again(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &again);
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);

    // Five events lead to three entries: the second enter is not reported as another "over".
    EXPECT_EQ(playlists.dragEvents, (QStringList {"over", "drop", "left"}));
    EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction);
    EXPECT_EQ(pane->Data1->recordCount(), 0);
}

TEST_F(ArchiveGridTest, DraggingTheCurrentTitleTellsThePlaylistsItsTitleAndArtist)
{
    openPane();
    EXPECT_EQ(pane->DataGrid2->ArchiveGrid_StartDrag(), nullptr); // an empty archive drags nothing
    EXPECT_TRUE(playlists.dragEvents.isEmpty());

    addRecord(QStringLiteral("Bochum"), QStringLiteral("Grönemeyer"));
    // The record was added after the pane was opened, so the view has to load it before there is a
    // current title to drag.
    ASSERT_TRUE(pane->Data1->refresh());
    // The caller owns the returned data, as no drag takes it over here.
    std::unique_ptr<QMimeData> data(pane->DataGrid2->ArchiveGrid_StartDrag());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QLatin1String(ArchiveTitleMime)));
    // The whole record travels with the drag; anything else in that format is refused.
    const std::optional<ArchiveRecord> carried = archiveTitleRecord(data->data(QLatin1String(ArchiveTitleMime)));
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(carried->nr, pane->Data1->bookmark());
    EXPECT_EQ(carried->value(Field::Interpret), QStringLiteral("Grönemeyer"));
    // A bare path sent under the same format name must be refused, so a receiver can rely on
    // getting a whole record or nothing.
    EXPECT_FALSE(archiveTitleRecord(QByteArrayLiteral("/m/bochum.mp3")).has_value());
    // There is a single entry although a drag was tried twice: the attempt on the empty archive
    // was not announced.
    EXPECT_EQ(playlists.dragEvents, (QStringList {QStringLiteral("start:Bochum - Grönemeyer")}));
}
