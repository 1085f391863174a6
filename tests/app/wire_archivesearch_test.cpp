/*
 * Checks that the Suchen action opens no window over an empty archive, and opens one belonging to
 * the main window once a title is stored. The title goes into the database first and the view is
 * refreshed before the second trigger. A search through the window then acts on the main window's
 * own view.
 */
#include "mainwindow_fixture.h"

#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"
#include "archive/frmSuchen.h"
#include "app/MenuControls.h"

#include <QAction>
#include <QLineEdit>

using namespace sonavi;
using namespace sonavi::test;

// The menu item "&Suchen" opens the search window over the archive of the main window.
TEST_F(MainWindowTest, SuchenOpensTheSearchWindowOnlyOverTitles)
{
    load();
    MenuControls& menus = *form->menuControls();
    EXPECT_FALSE(menus.unbuilt().contains(menus.Suchen));
    ArchiveSearch* search = form->findChild<ArchiveSearch*>();
    ASSERT_NE(search, nullptr);
    menus.Suchen->trigger();
    EXPECT_EQ(search->searchWindow().get(), nullptr);

    FieldValues values;
    values.set(Field::Titel, QStringLiteral("Halt"));
    values.set(Field::Interpret, QStringLiteral("Band"));
    ASSERT_TRUE(archiveDatabase().append(values).has_value());
    ASSERT_TRUE(form->archivePane()->Data1->refresh());
    menus.Suchen->trigger();
    ASSERT_NE(search->searchWindow().get(), nullptr);
    EXPECT_EQ(search->searchWindow().get()->parentWidget(), form.get());
    // "al" stands inside "Halt" and not in "Band", so the one hit needs a match in the middle of
    // the title.
    search->searchWindow().get()->Text1->setText(QStringLiteral("al"));
    search->searchWindow().get()->ArchivSuchen();
    EXPECT_EQ(search->SuchfensterOffen, 1);
    EXPECT_EQ(form->archivePane()->Data1->count(), 1);
}
