// The search controls on an archive pane: quick search, value picker, header click, category tree,
// frmExplorer and the search window.
#include "archive_fixture.h"

#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"
#include "archive/categoryfiles.h"
#include "archive/categorytree.h"
#include "archive/frmExplorer.h"
#include "archive/frmSuchen.h"
#include "core/twips.h"
#include "support/events_until.h"
#include "support/filesizelimit.h"
#include "support/held_flush.h"
#include "support/textfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <thread>

using namespace sonavi;
using namespace sonavi::test;

// Sets up an archive of five records, a pane showing them and the search controls on top, all
// inside one form. The tests work the controls, then read the rows from Data1 and the messages
// from Label23. Typed searches, value picks and tree values finish later and need waitForSearch()
// before a check, and finds in the search window need waitForFind(). Header clicks and the search
// window's filter are checked straight after the call.
class ArchiveSearchPaneTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        // Title, artist, album and style, chosen to overlap: two records share Abba and two
        // Beatles, "Pop" and "pop" differ in case alone, and "Rock'n'Roll" and "R*ck" hold
        // characters that act as wildcards in a quick search.
        const QList<std::array<const char*, 4>> records {
            {"Alpha", "Abba", "Gold", "Pop"},     {"Beta", "Beatles", "Help", "Rock"},
            {"Gamma", "Abba", "Arrival", "pop"},  {"Delta", "Cream", "Fresh", "Rock'n'Roll"},
            {"Epsilon", "Beatles", "Help", "R*ck"},
        };
        for (const auto& r : records) {
            FieldValues values;
            values.set(Field::Titel, QString::fromUtf8(r[0]));
            values.set(Field::Interpret, QString::fromUtf8(r[1]));
            values.set(Field::Album, QString::fromUtf8(r[2]));
            values.set(Field::Stil, QString::fromUtf8(r[3]));
            values.set(Field::Pfad, QStringLiteral("/m/%1.mp3").arg(QString::fromUtf8(r[0])));
            ASSERT_TRUE(archiveDatabase().append(values).has_value());
        }
        form.resize(1200, 600);
        frame = new QWidget(&form);
        frame->setGeometry(0, 300, 1100, 250);
        pane = new ArchivePane(&form, archiveDatabase(), settings);
        // The grid moves into the frame before ArchiveSearch is built on that frame. The records
        // are already stored by then, so the refresh below loads all five.
        pane->DataGrid2->setParent(frame);
        pane->Data1->setDatabaseName(settings.ArchivPfad);
        ASSERT_TRUE(pane->Data1->refresh());
        pane->Label19->setText(QStringLiteral("5 Titel"));
        search = new ArchiveSearch(&form, frame, *pane);
    }

    void TearDown() override
    {
        // A test may have left the search window open, so it goes before the base class takes down
        // the archive. In tests that opened none the pointer is null, and deleting null does
        // nothing.
        delete search->searchWindow().get();
        ArchiveTest::TearDown();
    }

    // Reads the rows from Data1 rather than from the grid's cells, in the order of the current
    // query, so a test can check filter and sorting with one list.
    QStringList shownTitles() const
    {
        QStringList out;
        for (int row = 0; row < pane->Data1->count(); ++row)
            out << pane->Data1->recordAt(row).value(Field::Titel);
        return out;
    }

    QWidget form;
    // A child of the form, which deletes it; the fixture itself does not.
    QWidget* frame = nullptr;
    ArchivePane* pane = nullptr;
    ArchiveSearch* search = nullptr;
};

TEST_F(ArchiveSearchPaneTest, QuickSearchNarrowsFromTheSecondCharacter)
{
    search->Text1->setText(QStringLiteral("b"));
    // The wait comes before the checks even where no search is expected; otherwise a search
    // started by mistake could finish after them unseen.
    waitForSearch(*pane->Data1);
    EXPECT_EQ(pane->Data1->count(), 5);
    EXPECT_EQ(search->Label23->text(), QStringLiteral("*"));
    search->Text1->setText(QStringLiteral("bE"));
    waitForSearch(*pane->Data1);
    // "bE" finds Beta by title and artist but Epsilon by its artist Beatles alone, so more than
    // the title column is searched and case does not matter.
    EXPECT_EQ(shownTitles(), (QStringList {"Beta", "Epsilon"}));
    EXPECT_EQ(search->Label23->text(), QStringLiteral("2 Titel gefunden"));
    search->Text1->setText(QStringLiteral("b"));
    waitForSearch(*pane->Data1);
    // Going back to one character does not widen the result: the two rows found for "bE" stay.
    EXPECT_EQ(pane->Data1->count(), 2);
    // A text found only in a hidden column finds nothing.
    search->Text1->setText(QStringLiteral("/m/"));
    waitForSearch(*pane->Data1);
    EXPECT_EQ(search->Label23->text(), QStringLiteral("0 Titel gefunden"));

    // Set by hand, as if a search of the search window were in force, to show that Command13
    // resets it along with the text and the filter.
    search->SuchfensterOffen = 1;
    search->Command13->click();
    waitForSearch(*pane->Data1);
    EXPECT_EQ(search->Text1->text(), QString());
    EXPECT_EQ(pane->Data1->count(), 5);
    EXPECT_EQ(search->Label23->text(), QStringLiteral("5 Titel gefunden"));
    EXPECT_EQ(search->SuchfensterOffen, 0);

    // While the quit question runs, emptying the box runs no search.
    search->Text1->setText(QStringLiteral("Cream"));
    // The result for "Cream" must be in place before the flag is set. Emptying the box would
    // otherwise bring back all five records, so the single row left at the end shows that no
    // search ran.
    waitForSearch(*pane->Data1);
    settings.ShutdownPending = true;
    search->Text1->clear();
    waitForSearch(*pane->Data1);
    settings.ShutdownPending = false;
    EXPECT_EQ(shownTitles(), QStringList {"Delta"});
}

TEST_F(ArchiveSearchPaneTest, RefusedQueryShowsAnErrorNotTheOldCount)
{
    search->Text1->setText(QStringLiteral("ab"));
    waitForSearch(*pane->Data1);
    ASSERT_EQ(search->Label23->text(), QStringLiteral("2 Titel gefunden"));
    // The view still reads the pages it has; the new query cannot run.
    pane->Data1->setDatabaseName(settings.DataFolder + QStringLiteral("/fehlt.mav"));
    // The pane's database name already points to a file that does not exist; closing the archive
    // takes away the connection that is still open.
    archiveDatabase().close();
    search->Text1->setText(QStringLiteral("abb"));
    waitForSearch(*pane->Data1);
    // "abb" would match the same two Abba records, so a stale "2 Titel gefunden" would look like a
    // correct answer. The label must therefore hold no count at all.
    EXPECT_FALSE(search->Label23->text().contains(QStringLiteral("Titel gefunden")));
    EXPECT_TRUE(search->Command13->isEnabled());
}

TEST_F(ArchiveSearchPaneTest, ValuePickAndHeaderClick)
{
    // Column and values are filled in by hand, in place of a click on the column header.
    // lstKopf_Pick() then works from FilterSpalte and the current item of the list.
    search->FilterSpalte = QStringLiteral("Stil");
    search->lstKopf->addItems({QStringLiteral("<alle>"), QStringLiteral("POP"), QStringLiteral("Rock'n'Roll")});
    search->lstKopf->show();
    search->lstKopf->setCurrentItem(search->lstKopf->findItems(QStringLiteral("POP"), Qt::MatchExactly).front());
    search->lstKopf_Pick();
    waitForSearch(*pane->Data1);
    EXPECT_EQ(shownTitles(), (QStringList {"Alpha", "Gamma"}));
    EXPECT_TRUE(search->lstKopf->isHidden());
    // The second pick works though the list is hidden by now, and it replaces the first filter.
    // Joined with "POP" it would find nothing.
    search->lstKopf->setCurrentItem(search->lstKopf->findItems(QStringLiteral("Rock'n'Roll"), Qt::MatchExactly).front());
    search->lstKopf_Pick();
    waitForSearch(*pane->Data1);
    EXPECT_EQ(shownTitles(), QStringList {"Delta"});

    // Unrestricted: the header sort drops the pick's filter and marks the column.
    ArchiveGrid& grid = *pane->DataGrid2;
    // No wait is needed after a header click: caption and rows are in place when the call returns.
    search->ArchiveGrid_HeadClick(0);
    EXPECT_EQ(grid.columnCaption(0), QStringLiteral("Titel >"));
    EXPECT_EQ(shownTitles(), (QStringList {"Alpha", "Beta", "Delta", "Epsilon", "Gamma"}));
    search->ArchiveGrid_HeadClick(0);
    EXPECT_EQ(shownTitles(), (QStringList {"Gamma", "Epsilon", "Delta", "Beta", "Alpha"}));

    // Restricted by the quick search: the filter stays, the order changes.
    search->Text1->setText(QStringLiteral("ta"));
    waitForSearch(*pane->Data1);
    // Sorted by artist, Beatles comes before Cream, hence Beta before Delta. The marker moves from
    // column 0 to column 1 while the filter "ta" stays.
    search->ArchiveGrid_HeadClick(1);
    EXPECT_EQ(grid.columnCaption(1), QStringLiteral("Interpret >"));
    EXPECT_EQ(grid.columnCaption(0), QStringLiteral("Titel"));
    EXPECT_EQ(shownTitles(), (QStringList {"Beta", "Delta"}));
    search->ArchiveGrid_HeadClick(1);
    EXPECT_EQ(shownTitles(), (QStringList {"Delta", "Beta"}));

    // While a search of the search window is in force nothing changes.
    search->SuchfensterOffen = 1;
    search->ArchiveGrid_HeadClick(0);
    // A sort that had run would have moved the marker to "Titel" and put Beta first.
    EXPECT_EQ(grid.columnCaption(1), QStringLiteral("Interpret <"));
    EXPECT_EQ(shownTitles(), (QStringList {"Delta", "Beta"}));
}

TEST_F(ArchiveSearchPaneTest, FitListBoxHeightKeepsItsBounds)
{
    QListWidget* list = search->lstKopf;
    list->clear();
    // Even an empty list keeps a height of 125 twips, so it does not shrink to nothing.
    ArchiveSearch::FitListBoxHeight(list, 50, 0);
    EXPECT_EQ(list->height(), twipsToPixels(125));
    for (int i = 0; i < 100; ++i)
        list->addItem(QString::number(i));
    // The last argument is the upper bound in twips, and 100 entries run into it. With 0, as in
    // the next call, there is no bound and the same list grows taller.
    ArchiveSearch::FitListBoxHeight(list, 200, 1500);
    EXPECT_EQ(list->height(), twipsToPixels(1500));
    ArchiveSearch::FitListBoxHeight(list, 200, 0);
    EXPECT_GT(list->height(), twipsToPixels(1500));
    QLabel notAList;
    ArchiveSearch::FitListBoxHeight(&notAList, 200, 0); // nothing happens
}

TEST_F(ArchiveSearchPaneTest, CategoryTreeBuildsFillsFiltersAndCloses)
{
    form.show();
    // No category files yet: showing the tree starts the build, which blocks the main window meanwhile.
    search->showCategoryTree();
    frmExplorer* explorer = search->explorerWindow().get();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->windowModality(), Qt::WindowModal);
    EXPECT_EQ(search->TreeView1->topLevelItemCount(), 3);
    // The window may be deleted once its build has ended. The guarded pointer turns null then, so
    // the wait can test it without touching a deleted object.
    const QPointer<frmExplorer> build(explorer);
    explorer->KategoriedateienErstellen();
    ASSERT_TRUE(test::processEventsUntil([&build] { return !build || !build->building(); }));
    // Lets events still queued at the end of the build run, so that the tree is filled before its
    // nodes are counted: three before the build, eight after it.
    QApplication::processEvents();
    CategoryTree* tree = search->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 8);
    QTreeWidgetItem* stil = tree->nodeByKey(QStringLiteral("Stil"));
    ASSERT_NE(stil, nullptr);
    // One node for each spelling: "Pop" and "pop" stay apart here, although a click on either
    // finds the titles of both.
    ASSERT_EQ(stil->childCount(), 5);
    EXPECT_EQ(stil->child(0)->text(0), QStringLiteral("Pop"));

    // A folder click sorts its values; a value click shows the titles with that value, any case.
    EXPECT_EQ(stil->child(3)->text(0), QStringLiteral("R*ck"));
    emit tree->itemClicked(stil, 0);
    EXPECT_EQ(stil->child(2)->text(0), QStringLiteral("R*ck"));
    QTreeWidgetItem* pop = tree->nodeByKey(QStringLiteral("Stil2"));
    ASSERT_EQ(pop->text(0), QStringLiteral("pop"));
    // Emitting the signal by hand does not select the node as a real click would, so the test
    // makes it the current item first.
    tree->setCurrentItem(pop);
    emit tree->itemClicked(pop, 0);
    waitForSearch(*pane->Data1);
    EXPECT_EQ(shownTitles(), (QStringList {"Alpha", "Gamma"}));
    EXPECT_EQ(search->Label23->text(), QStringLiteral("2 Titel gefunden"));
    // The keys stay with their nodes when a folder is sorted. "R*ck" has moved from fourth to
    // third place but is still "Stil4", and its star is a plain character, so Beta with "Rock" is
    // not found.
    QTreeWidgetItem* wild = tree->nodeByKey(QStringLiteral("Stil4"));
    ASSERT_NE(wild, nullptr);
    tree->setCurrentItem(wild);
    emit tree->itemClicked(wild, 0);
    waitForSearch(*pane->Data1);
    EXPECT_EQ(shownTitles(), QStringList {"Epsilon"});

    // A header click with the "Schließen" node selected keeps the filter and changes only the order.
    QTreeWidgetItem* close = tree->nodeByKey(QStringLiteral("Schließen"));
    tree->setCurrentItem(close);
    // The node is current but has not been clicked, so the tree is still open and the filter for
    // "R*ck" holds.
    search->ArchiveGrid_HeadClick(0);
    EXPECT_EQ(shownTitles(), QStringList {"Epsilon"});

    emit tree->itemClicked(close, 0);
    EXPECT_TRUE(tree->isHidden());
    EXPECT_EQ(pane->Data1->count(), 5);
    EXPECT_EQ(search->Label23->text(), QStringLiteral("5 Titel gefunden"));
}

// The archive's read and the files' writes run beside the window: a disk that holds the flush holds no window.
TEST_F(ArchiveSearchPaneTest, TheBuildRunsBesideTheWindow)
{
    form.show();
    search->showExplorer();
    const QPointer<frmExplorer> build(search->explorerWindow().get());
    ASSERT_TRUE(build);
    // Has to exist before the build starts, so that the first flush already waits on it.
    HeldFlush disk;
    build->KategoriedateienErstellen();
    ASSERT_TRUE(disk.waitForAFlush());
    // A timer can fire only if this thread's event loop runs while the flush is held. The check
    // that follows makes sure the build was still under way at that point, not finished early.
    EXPECT_TRUE(aTimerFires());
    EXPECT_TRUE(build && build->building());
    // Lets the held flush go; until then the build cannot end and the wait below could not
    // succeed.
    disk.open();
    ASSERT_TRUE(processEventsUntil([&build] { return !build || !build->building(); }));
    // None of the flushes ran on the window's own thread, and the empty list of dialogs shows that
    // the build reported no failure.
    EXPECT_FALSE(disk.flushedOn(std::this_thread::get_id()));
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    EXPECT_TRUE(QFile::exists(categoryFilePath(settings.DataFolder, QStringLiteral("Interpret"))));
}

TEST_F(ArchiveSearchPaneTest, FailedBuildReportsAndClosesTheWindow)
{
    form.show();
    search->showExplorer();
    frmExplorer* explorer = search->explorerWindow().get();
    ASSERT_NE(explorer, nullptr);
    {
        // The limit lasts until the end of this block, and the wait for the build lies inside it,
        // so all of the build's writes meet the limit and the rest of the test does not.
        const FileSizeLimit full(0); // no file can take a byte
        const QPointer<frmExplorer> build(explorer);
        explorer->KategoriedateienErstellen();
        ASSERT_TRUE(test::processEventsUntil([&build] { return !build || !build->building(); }));
    }
    QApplication::processEvents();
    EXPECT_EQ(search->explorerWindow().get(), nullptr);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_TRUE(fakes.dialogs.asked.front().text.startsWith(QStringLiteral("Die Kategorien konnten nicht")));
    // A failed build leaves no category file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(categoryFilePath(settings.DataFolder, QStringLiteral("Interpret"))));
}

TEST_F(ArchiveSearchPaneTest, SearchWindowFindsContinuesAndStopsAtTheLastMatch)
{
    FakePlaylists playlists;
    pane->DataGrid2->setPlaylists(&playlists);
    frmSuchen* window = frmSuchen::Suchen_Click(*search);
    ASSERT_NE(window, nullptr);
    // In find mode the search moves the current record and leaves the rows alone, which is why the
    // checks below read Data1's current value instead of shownTitles().
    window->Check3->click(); // find mode
    EXPECT_FALSE(window->Check4->isEnabled());
    window->Check2->click(); // Interpret
    window->Text1->setText(QStringLiteral("BEAT"));
    window->ArchivSuchen();
    waitForFind(*pane->Data1);
    EXPECT_EQ(search->SuchfensterOffen, 1);
    EXPECT_EQ(pane->Data1->value(Field::Titel), QStringLiteral("Beta"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Beatles - Beta"));
    EXPECT_FALSE(window->Command2->isEnabled());
    window->ArchivWeitersuchen();
    waitForFind(*pane->Data1);
    EXPECT_EQ(pane->Data1->value(Field::Titel), QStringLiteral("Epsilon"));
    // There is no third Beatles record, so the position stays on Epsilon and does not wrap round
    // to Beta. No message appears either: the dialog list checked further down holds just the one
    // from the failed search.
    window->ArchivWeitersuchen();
    waitForFind(*pane->Data1);
    EXPECT_EQ(pane->Data1->value(Field::Titel), QStringLiteral("Epsilon"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Beatles - Epsilon"));
    window->Command4->click();
    ASSERT_EQ(playlists.added.size(), 1);
    // The path added is that of the current record, Epsilon, where the last find stopped.
    EXPECT_EQ(playlists.added.front(), qMakePair(1, QStringLiteral("/m/Epsilon.mp3")));

    // Nothing found: the message, the first record, an empty text.
    window->Text1->setText(QStringLiteral("[zz]"));
    window->ArchivSuchen();
    waitForFind(*pane->Data1);
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {QStringLiteral("Nicht's gefunden")});
    // A search without a match does not stay where the last one ended: the view goes from Epsilon
    // back to the first record.
    EXPECT_EQ(pane->Data1->absolutePosition(), 0);
    EXPECT_TRUE(window->Text1->text().isEmpty());
    EXPECT_TRUE(window->Command2->isEnabled());

    // Filter mode narrows the view; closing shows every title again and lets the header sort.
    window->Check3->click();
    window->Check4->click(); // Album
    // Of the albums only "Help" contains "el", and both Beatles records have it. Filter mode has
    // the rows ready when ArchivSuchen() returns, so no wait follows.
    window->Text1->setText(QStringLiteral("el"));
    window->ArchivSuchen();
    EXPECT_EQ(shownTitles(), (QStringList {"Beta", "Epsilon"}));
    EXPECT_EQ(window->lblTitelanzahl->text(), QStringLiteral("2 Titel gefunden"));
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(search->SuchfensterOffen, 0);
    EXPECT_EQ(pane->Data1->count(), 5);
}

TEST_F(ArchiveSearchPaneTest, SearchWindowStaysClosedOnAnEmptyView)
{
    search->Text1->setText(QStringLiteral("nirgends"));
    waitForSearch(*pane->Data1);
    // With no row in the view there is nothing to search, so no window is created and the caller
    // has to expect a null pointer.
    EXPECT_EQ(frmSuchen::Suchen_Click(*search), nullptr);
}

// The search window and the archive's own search controls: black where they are meant to be, and every
// text readable whole at the design size.
TEST_F(ArchiveSearchPaneTest, SearchControlsShowTheirTextsWholeOnTheirOwnBackground)
{
    frmSuchen* window = frmSuchen::Suchen_Click(*search);
    ASSERT_TRUE(window);
    EXPECT_EQ(clippedTexts(window), "");
    const QImage picture = window->grab().toImage();
    // A point close to the lower left corner, where the window's background shows rather than a
    // control.
    EXPECT_EQ(picture.pixelColor(2, picture.height() - 2), QColor(Qt::black));

    frame->show();
    EXPECT_EQ(clippedTexts(frame), "");

    frmExplorer* explorer =
        frmExplorer::showWindow(search->explorerWindow(), &form, settings, frmExplorer::Mode::TreeView);
    // Stops the window's timer so that it cannot set anything going while the picture is taken.
    explorer->Timer1->stop();
    const QImage building = explorer->grab().toImage();
    EXPECT_EQ(building.pixelColor(2, building.height() - 2), QColor(Qt::black));
    // TearDown() deletes the search window but not this one, so the test removes it itself.
    delete explorer;
}
