// The archive grid's popup, keys and ">" button as the main window connects them.
#include "mainwindow_fixture.h"

#include "archive/archivegrid.h"
#include "archive/archivecommands.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/categorytree.h"
#include "archive/archiveview.h"
#include "archive/frmExplorer.h"
#include "decks/ScanControls.h"
#include "playlists/menupopup.h"
#include "support/events_until.h"
#include "support/held_looks.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"
#include "core/twipgeometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>

namespace sonavi::test {

namespace {

// Takes the place of the real popup, so opening a menu adds it to a list instead of putting it on
// screen. The list of menus grows over a test, while the enabled names are replaced at each popup
// and so describe the latest one.
class PopupRecorder final : public MenuPopup {
public:
    QList<QMenu*> shown;
    QStringList enabledWhileOpen;
    void popup(QMenu* menu) override
    {
        shown << menu;
        enabledWhileOpen.clear();
        // Separators are actions too and would add their names to the list, so they are skipped.
        // Names are collected in menu order, which lets the tests compare whole lists.
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->isEnabled())
                enabledWhileOpen << item->objectName();
    }
};

class ArchiveCommandsWiringTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        load();
        // The window has to be loaded first. It then holds a bare pointer to a member of this
        // fixture, which TearDown takes back before the base class tears down.
        form->playlistControls()->menuPopup = &popup;
    }
    void TearDown() override
    {
        form->playlistControls()->menuPopup = nullptr;
        MainWindowTest::TearDown();
    }

    ArchiveGrid& grid() { return *form->archivePane()->DataGrid2; }

    // Appends records T0, T1 and so on, all by artist "A", to the database behind the grid, then
    // refreshes the view once for all of them. A failed ASSERT leaves just this helper, not the
    // calling test.
    void addTitles(int count)
    {
        ArchiveView& data1 = *form->archivePane()->Data1;
        for (int i = 0; i < count; ++i) {
            FieldValues values;
            values.set(Field::Titel, QStringLiteral("T%1").arg(i));
            values.set(Field::Interpret, QStringLiteral("A"));
            values.set(Field::Pfad, makeTitle());
            ASSERT_TRUE(data1.database().append(values));
        }
        ASSERT_TRUE(data1.refresh());
    }

    PopupRecorder popup;
};

TEST_F(ArchiveCommandsWiringTest, ThePopupEnablesItsItemsByTheArchiveAndTheSelection)
{
    // With an empty archive the popup still opens, but no item in it is enabled.
    emit grid().popupRequested(QPoint());
    ASSERT_EQ(popup.shown.size(), 1);
    EXPECT_EQ(popup.shown[0], form->menuControls()->MenMusikarchiv);
    EXPECT_TRUE(popup.enabledWhileOpen.isEmpty()) << popup.enabledWhileOpen.join(u',').toStdString();
    EXPECT_FALSE(form->menuControls()->MenMusikarchiv->menuAction()->isVisible());

    addTitles(3);
    // With all titles selected, the items that act on a single title stay disabled and the three
    // that hand titles to the players remain.
    grid().MAAlleTitelAuswaehlen();
    emit grid().popupRequested(QPoint());
    EXPECT_EQ(popup.enabledWhileOpen, (QStringList {"TitelzumPlayer1hinzufuegen", "TitelzumPlayer2hinzufuegen",
                                                    "TitelAufBeidePlayerVerteilen"}));

    // The select-all mark is a field of its own beside the selection model, so both are reset
    // before one row is made current. Otherwise the popup could still count as opened over all
    // titles.
    grid().AlleTitelAusgewaehlt = 0;
    grid().clearSelection();
    grid().setCurrentIndex(grid().model()->index(1, 0));
    emit grid().popupRequested(QPoint());
    EXPECT_EQ(popup.enabledWhileOpen,
              (QStringList {"TitelzumPlayer1hinzufuegen", "TitelzumPlayer2hinzufuegen",
                            "TitelZumWunschzettelHinzufuegen", "MAAlleTitelAuswaehlen",
                            "TitelBearbeiten", "GainTitel", "TitelMitKopfhörerVorhören", "TitelAusMusikarchivlLoeschen"}));
}

TEST_F(ArchiveCommandsWiringTest, ArrowKeysHandTheSelectedTitlesToThePlaylistsAndEnterPreListens)
{
    addTitles(3);
    // Select without Clear adds row 2 to row 0 and leaves row 1 out, so the expected playlist
    // count is 2 of the 3 titles.
    for (int row : {0, 2})
        grid().selectionModel()->select(grid().model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The titles share one file: every duplicate question is answered "Ja".
    fakes.dialogs.captions.assign(6, QStringLiteral("Ja"));
    // The event goes straight to the grid, so no keyboard focus is needed. The count is checked
    // after looksAnswered(), because the titles arrive only when the pending looks at their files
    // are answered.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&grid(), &left);
    ASSERT_TRUE(test::looksAnswered());
    EXPECT_EQ(playlist(1)->count(), 2);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&grid(), &right);
    ASSERT_TRUE(test::looksAnswered());
    EXPECT_EQ(playlist(2)->count(), 2);

    // Enter on the same selection starts Timer7 with a target that names neither deck. The timer
    // is stopped at the end so that it cannot fire into the teardown.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid(), &enter);
    EXPECT_TRUE(form->scanControls()->Timer7->isActive());
    EXPECT_EQ(form->scanControls()->PreListenTarget, QStringLiteral("keinplayer"));
    form->scanControls()->Timer7->stop();
}

TEST_F(ArchiveCommandsWiringTest, TheExplorerIconOpensTheSearchPanesTreeAndMovesTheGridBesideIt)
{
    addTitles(3);
    grid().MAAlleTitelAuswaehlen();
    ArchiveCommands& commands = *form->archiveCommands();
    ArchiveSearch& search = *form->archiveSearch();
    QWidget* image20 = form->shellControls()->Image20;
    // Measured before the first click, because the expected left edge of the grid is computed from
    // it.
    const double pictureWidth = twips(image20, TwipEdge::Width);

    commands.imgMenue_Click(48);
    EXPECT_FALSE(search.TreeView1->isHidden());
    EXPECT_EQ(commands.imgMenue[48]->toolTip(), QStringLiteral("Explorer schließen"));
    // The picture moves to 70 + 2200 = 2270 twips and the grid starts one picture width to the
    // right of it, so the two stand side by side without overlapping.
    EXPECT_DOUBLE_EQ(twips(&grid(), TwipEdge::Left), 70 + 2200 + pictureWidth);
    EXPECT_DOUBLE_EQ(twips(image20, TwipEdge::Left), 70 + 2200);

    // The same call toggles: the second one hides the tree, restores the tooltip and puts the grid
    // back to 400 and the picture to 75. The label still reports the 3 titles.
    commands.imgMenue_Click(48);
    EXPECT_TRUE(search.TreeView1->isHidden());
    EXPECT_EQ(commands.imgMenue[48]->toolTip(), QStringLiteral("Explorer einblenden"));
    EXPECT_DOUBLE_EQ(twips(&grid(), TwipEdge::Left), 400);
    EXPECT_DOUBLE_EQ(twips(image20, TwipEdge::Left), 75);
    EXPECT_DOUBLE_EQ(twips(commands.Label5, TwipEdge::Left), 120);
    EXPECT_EQ(search.Label23->text(), QStringLiteral("3 Titel gefunden"));
}

// The explorer icon shows the category tree filled: with the category files built first when there are
// none, and read as they are afterwards.
TEST_F(ArchiveCommandsWiringTest, TheExplorerIconShowsTheCategoryTreeFilled)
{
    addTitles(2);
    grid().selectRow(0);
    // Icon and tree are looked up by object name and the icon gets a real mouse press, so this
    // also covers the path from the label to the command, which the direct imgMenue_Click calls
    // above bypass.
    auto* icon = form->findChild<QLabel*>(QStringLiteral("imgMenue(48)"));
    auto* tree = form->findChild<CategoryTree*>(QStringLiteral("TreeView1"));
    ASSERT_TRUE(icon && tree);
    const auto click = [icon] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), icon->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(icon, &press);
    };
    click();
    EXPECT_FALSE(tree->isHidden());
    frmExplorer* explorer = form->archiveSearch()->explorerWindow().get();
    ASSERT_NE(explorer, nullptr); // no category files yet: they are built
    // The window may be deleted while events are processed. The guarded pointer turns null then,
    // and the wait counts that as finished just like a build that has ended.
    const QPointer<frmExplorer> build(explorer);
    explorer->KategoriedateienErstellen();
    ASSERT_TRUE(test::processEventsUntil([&build] { return !build || !build->building(); }));
    // One more round delivers events still queued when the build ended, before the tree is read.
    QApplication::processEvents();
    QTreeWidgetItem* artists = tree->nodeByKey(QStringLiteral("Interpret"));
    ASSERT_NE(artists, nullptr);
    // Both titles have the artist "A", so they share a single node.
    ASSERT_EQ(artists->childCount(), 1);
    EXPECT_EQ(artists->child(0)->text(0), QStringLiteral("A"));

    click(); // closed
    EXPECT_TRUE(tree->isHidden());
    click(); // shown again: filled from the files at once
    // No explorer window exists this time, which shows that the tree was filled without another
    // build.
    EXPECT_EQ(form->archiveSearch()->explorerWindow().get(), nullptr);
    ASSERT_NE(tree->nodeByKey(QStringLiteral("Album")), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 8);
}

} // namespace
} // namespace sonavi::test
