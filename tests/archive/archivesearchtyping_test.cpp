// The quick search while the user types: each key starts a search on threads of their own and cancels the
// one still running, and the grid and Label23 end on the newest text.
#include "archive_fixture.h"

#include "archive/archivegrid.h"
#include "archive/archivemodel.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"

#include <QLabel>
#include <QLineEdit>

using namespace sonavi;
using namespace sonavi::test;

class SearchTypingTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        // More matches than the first rows for every text below, so that each count follows its rows.
        archiveDatabase().beginBatch();
        for (int i = 0; i < 600; ++i)
            addRecord(QStringLiteral("Lied %1").arg(i, 3, 10, QLatin1Char('0')),
                      i % 2 ? QStringLiteral("Beatles") : QStringLiteral("Abba"));
        archiveDatabase().endBatch();
        frame = new QWidget(&form);
        pane = new ArchivePane(&form, archiveDatabase(), settings);
        pane->DataGrid2->setParent(frame);
        pane->Data1->setDatabaseName(settings.ArchivPfad);
        ASSERT_TRUE(pane->Data1->refresh());
        waitForSearch(*pane->Data1);
        search = new ArchiveSearch(&form, frame, *pane);
        QObject::connect(pane->DataGrid2->model(), &QAbstractItemModel::modelReset, [this] { ++resets; });
    }

    // The artists of the rows the grid shows, each once.
    QStringList shownArtists() const
    {
        QStringList out;
        const ArchiveTableModel& model = *pane->DataGrid2->archiveModel();
        for (int row = 0; row < model.rowCount(); ++row)
            if (const QString artist = pane->Data1->recordAt(row).value(Field::Interpret); !out.contains(artist))
                out << artist;
        return out;
    }

    QWidget form;
    QWidget* frame = nullptr;
    ArchivePane* pane = nullptr;
    ArchiveSearch* search = nullptr;
    int resets = 0;
};

TEST_F(SearchTypingTest, KeysDuringARunningSearchEndOnTheNewestText)
{
    // Three keys before any search could show anything: only the last one's rows are ever shown.
    for (const char* text : {"li", "lie", "ab"})
        search->Text1->setText(QString::fromLatin1(text));
    EXPECT_EQ(search->Label23->text(), QStringLiteral("Bitte Suche abwarten ..."));
    EXPECT_TRUE(pane->Data1->recordSource().conditions.isEmpty()) << "the grid waits for the first rows";
    waitForSearch(*pane->Data1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(shownArtists(), QStringList {"Abba"});
    EXPECT_EQ(pane->DataGrid2->model()->rowCount(), 300);
    EXPECT_EQ(search->Label23->text(), QStringLiteral("300 Titel gefunden"));

    // A key after the first rows of "li" are shown but perhaps before its count: the count of "li" (600)
    // never reaches Label23, and the grid ends on "be".
    search->Text1->setText(QStringLiteral("li"));
    while (pane->Data1->searching())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    search->Text1->setText(QStringLiteral("be"));
    waitForSearch(*pane->Data1);
    EXPECT_EQ(shownArtists(), QStringList {"Beatles"});
    EXPECT_EQ(pane->DataGrid2->model()->rowCount(), 300);
    EXPECT_EQ(search->Label23->text(), QStringLiteral("300 Titel gefunden"));

    // A text that matches nothing ends on an empty grid.
    search->Text1->setText(QStringLiteral("bex"));
    search->Text1->setText(QStringLiteral("bexq"));
    waitForSearch(*pane->Data1);
    EXPECT_EQ(pane->DataGrid2->model()->rowCount(), 0);
    EXPECT_EQ(search->Label23->text(), QStringLiteral("0 Titel gefunden"));
}
