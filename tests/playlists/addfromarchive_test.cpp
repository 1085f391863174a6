/*
 * Exercises the commands that add archive titles to playlist 1, to playlist 2, or to both by
 * turns. A test opens an archive, sets the grid's selection or the all-titles flag
 * AlleTitelAusgewaehlt, queues the answers for the fake dialogs and calls the click handler. The
 * handler returns before the files have been looked at, so the lists are compared only after
 * looksAnswered(). Missing files, duplicates and the program's end each change which titles
 * arrive, and the lists' order shows how the archive was walked.
 */
#include "playlist_fixture.h"

#include "archive/archivegrid.h"
#include "archive/playlistseam.h"
#include "core/programend.h"
#include "core/xMessageBox.h"
#include "playlists/addfromarchive.h"
#include "support/events_until.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <functional>

using namespace sonavi;
using namespace sonavi::test;

// Adds a three-title archive, a way to select grid rows and a view of a playlist as plain paths to
// the playlist fixture.
class AddFromArchiveTest : public PlaylistTest {
protected:
    // Records A, B and C in this order of the archive; the files of those named in missing are absent.
    void openABC(const QString& missing = {})
    {
        QList<QStringList> records;
        for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
            // A substring search: "B" marks one record, "BC" would mark two. A missing record
            // points into the folder "weg", where no file is made; the others get a real file.
            const QString path = missing.contains(name) ? settings.DataFolder + QStringLiteral("/weg/") + name + QStringLiteral(".mp3")
                                                        : makeFile(name + QStringLiteral(".mp3"));
            paths[name] = path;
            records << QStringList {QStringLiteral("Titel ") + name, QStringLiteral("Artist ") + name,
                                    QStringLiteral("3:00"), path};
        }
        openArchive(records);
    }

    // Replaces the selection, taking the rows in the order given. That order matters to the tests,
    // since {2, 1, 0} puts C into the list before A.
    void selectRows(const QList<int>& rows)
    {
        QItemSelectionModel* selection = pane->DataGrid2->selectionModel();
        selection->clearSelection();
        for (int r : rows)
            selection->select(pane->DataGrid2->model()->index(r, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Playlist rows count from 1, while grid rows and record positions count from 0.
    QStringList pathsOf(int n)
    {
        QStringList out;
        for (int r = 1; r <= playlist(n).count(); ++r)
            out << playlist(n).path(r);
        return out;
    }

    // Maps a record's name to its file path, also for a file that is missing. Filled by openABC(),
    // so it is empty until that has run.
    QMap<QString, QString> paths;
};

TEST_F(AddFromArchiveTest, SelectionModeAddsTheSelectedTitlesAndSkipsMissingFilesSilently)
{
    openABC(QStringLiteral("B"));
    // Set so that the check at the end can see the flag fall: titles appended behind the rows end
    // the sorted state.
    playlist(1).setSorted(true);
    selectRows({2, 1, 0});
    TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    // Rows 2, 1, 0 are C, B, A. B has no file and is passed over without a message, which leaves
    // C, A.
    EXPECT_EQ(pathsOf(1), (QStringList {paths["C"], paths["A"]}));
    EXPECT_EQ(playlist(1).subItem(1, SubTitel), QStringLiteral("Titel C"));
    EXPECT_TRUE(pathsOf(2).isEmpty());
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    EXPECT_FALSE(playlist(1).sorted());
    // The walk ends on the last selected row.
    EXPECT_EQ(pane->Data1->absolutePosition(), 0);
}

TEST_F(AddFromArchiveTest, MissingFileOfTheCurrentRecordIsReportedAndNothingIsAdded)
{
    openABC(QStringLiteral("B"));
    // The current record is B, which is not among the selected rows 0 and 2. Its missing file
    // still stops the whole run, so A and C are not added although their files exist.
    ASSERT_TRUE(pane->Data1->setAbsolutePosition(1));
    selectRows({0, 2});
    TitelzumPlayer2hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_TRUE(pathsOf(2).isEmpty());
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    const MessageWindowRequest& shown = fakes.dialogs.asked[0].window;
    EXPECT_EQ(shown.title, QStringLiteral(" Achtung!"));
    EXPECT_EQ(shown.text, QStringLiteral("Datei:\n%1\nist nicht mehr vorhanden!").arg(paths["B"]));
    EXPECT_EQ(shown.captions[0], QStringLiteral("ok"));
    EXPECT_TRUE(shown.visible[0]);
    EXPECT_FALSE(shown.visible[1]);
    EXPECT_FALSE(shown.visible[2]);
    // The refused run leaves the current record where it was.
    EXPECT_EQ(pane->Data1->absolutePosition(), 1);
}

TEST_F(AddFromArchiveTest, NoSelectionOrAnEmptyQueryAddsNothingAndShowsNothing)
{
    openABC();
    selectRows({});
    TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(playlist(1).count(), 0);

    // A condition no record meets gives an empty query, which the single-list command and the
    // spreading command must both survive.
    pane->Data1->setRecordSource(ArchiveQuery::defaultQuery().where(
        ArchiveCondition::equals(Field::Titel, QStringLiteral("gibt es nicht"))));
    ASSERT_TRUE(pane->Data1->refresh());
    TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelzumPlayer2hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    // The flag falls back to 0 even when the query held no title; otherwise the next click would
    // still mean all titles.
    EXPECT_EQ(pane->DataGrid2->AlleTitelAusgewaehlt, 0);
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelAufBeidePlayerVerteilen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(pane->DataGrid2->AlleTitelAusgewaehlt, 0);
    EXPECT_EQ(playlist(1).count() + playlist(2).count(), 0);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(AddFromArchiveTest, AllTitlesModeWalksTheWholeQueryOnceAndSkipsMissingFiles)
{
    openABC(QStringLiteral("B"));
    // One selected row shows that the flag wins over the selection: A and C are both added, not
    // just A.
    selectRows({0});
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelzumPlayer2hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(pathsOf(2), (QStringList {paths["A"], paths["C"]}));
    EXPECT_EQ(pane->DataGrid2->AlleTitelAusgewaehlt, 0);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    // The walk runs past the last record and leaves no current one, which the second half of this
    // test relies on.
    EXPECT_FALSE(pane->Data1->hasCurrent());

    // The next run works on the grid's selection again; the current record is gone, so no file test.
    fakes.dialogs.captions = {QStringLiteral("Ja")};
    // Row 0 is still selected, so A is added again. It is already in list 2, hence one question
    // and the one queued "Ja".
    TitelzumPlayer2hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(pathsOf(2), (QStringList {paths["A"], paths["C"], paths["A"]}));
}

// List 1 holds the path twice and once in capitals, list 2 holds it once. The comparison minds
// case, so there are three questions: two for list 1, then one for list 2. A single "Nein" ends
// the questions and keeps the title out.
TEST_F(AddFromArchiveTest, DuplicatesAreAskedForEveryMatchingRowListOneFirst)
{
    openABC();
    const QString a = paths["A"];
    playlist(1).append(row(QStringLiteral("x"), a));
    playlist(1).append(row(QStringLiteral("y"), a.toUpper()));
    playlist(1).append(row(QStringLiteral("z"), a));
    playlist(2).append(row(QStringLiteral("w"), a));
    selectRows({0});
    const QString question = QStringLiteral("Titel: Artist A - Titel A\nbereits in Wiedergabeliste %1 vorhanden.\n\n"
                                            "Soll der Titel trotzdem der Wiedergabeliste hinzugefügt werden?");
    struct Case {
        // One answer for each question expected, used up from the front.
        std::deque<QString> answers;
        QStringList asked;
        bool added;
    };
    const Case cases[] {
        {{QStringLiteral("Ja"), QStringLiteral("Ja"), QStringLiteral("Ja")},
         {question.arg(1), question.arg(1), question.arg(2)},
         true},
        {{QStringLiteral("Nein")}, {question.arg(1)}, false},
        {{QStringLiteral("Ja"), QStringLiteral("Nein")}, {question.arg(1), question.arg(1)}, false},
        {{QStringLiteral("Ja"), QStringLiteral("Ja"), QStringLiteral("Nein")},
         {question.arg(1), question.arg(1), question.arg(2)},
         false},
        // Closed without a button (Escape, the close box) is "Nein".
        {{QString()}, {question.arg(1)}, false},
        {{QStringLiteral("Ja"), QString()}, {question.arg(1), question.arg(1)}, false},
    };
    for (const Case& c : cases) {
        fakes.dialogs.asked.clear();
        fakes.dialogs.captions = c.answers;
        const int before = playlist(2).count();
        // Starts each round with A current, whose file exists, so the test of the current record's
        // file passes.
        pane->Data1->moveFirst();
        TitelzumPlayer2hinzufuegen_Click(*controls, *pane);
        ASSERT_TRUE(looksAnswered());
        EXPECT_EQ(fakes.dialogs.texts(), c.asked);
        // The title goes to list 2, although most of the questions are about list 1: both lists
        // are searched whichever one is the target.
        EXPECT_EQ(playlist(2).count(), before + (c.added ? 1 : 0));
        // An added title stands right behind the old rows, at before + 1. It has to go before the
        // next round, or list 2 would hold a second match and ask once more. After a refusal that
        // number lies behind the last row.
        playlist(2).removeAt(before + 1);
        for (const AskedDialog& d : fakes.dialogs.asked) {
            EXPECT_EQ(d.window.title, QStringLiteral(" Achtung!"));
            EXPECT_EQ(d.window.captions[0], QStringLiteral("Ja"));
            EXPECT_EQ(d.window.captions[1], QStringLiteral("Nein"));
            EXPECT_TRUE(d.window.visible[0] && d.window.visible[1] && !d.window.visible[2]);
        }
    }
}

// The real message window, answered by Escape and by its close box: the title stays out of the list.
TEST_F(AddFromArchiveTest, EscapeOrTheCloseBoxOnTheDuplicateQuestionAddsNothing)
{
    openABC();
    playlist(1).append(row(QStringLiteral("x"), paths["A"]));
    selectRows({0});
    // Puts the dialogs from before the fakes back in place, so that a real xMessageBox opens.
    seams().dialogs = fakes.previous().dialogs;
    const std::function<void(xMessageBox*)> ways[] {
        [](xMessageBox* box) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        },
        [](xMessageBox* box) { box->close(); },
    };
    for (const auto& way : ways) {
        QStringList asked;
        QTimer answering;
        // An interval of 0 fires on each pass of the event loop, also in the one the modal box
        // runs. The timer is therefore started before the command, and it finds the box as soon as
        // it is up.
        answering.setInterval(0);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<xMessageBox*>(QApplication::activeModalWidget())) {
                // The label's text may carry zero-width spaces, which are taken out so that the
                // wording can be compared.
                asked << box->findChild<QLabel*>(QStringLiteral("lblText"))->text().remove(QChar(0x200B));
                way(box);
                // If the key or the close did not end the box, the test fails here and rejects it,
                // instead of waiting in the modal loop for good.
                if (box->isVisible()) {
                    ADD_FAILURE() << "still shown";
                    box->reject();
                }
            }
        });
        answering.start();
        pane->Data1->moveFirst();
        TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
        ASSERT_TRUE(looksAnswered());
        ASSERT_TRUE(processEventsUntil([&] { return !asked.isEmpty(); }));
        EXPECT_EQ(asked, QStringList {QStringLiteral(
                             "Titel: Artist A - Titel A\nbereits in Wiedergabeliste 1 vorhanden.\n\n"
                             "Soll der Titel trotzdem der Wiedergabeliste hinzugefügt werden?")});
        EXPECT_EQ(pathsOf(1), QStringList {paths["A"]});
        // Takes a wrongly added title out again, so that the second way starts from the same
        // single row.
        while (playlist(1).count() > 1)
            playlist(1).removeAt(playlist(1).count());
    }
}

// Turns alternate, beginning with player 1. With B missing in selection mode, A goes to 1, B uses
// up player 2's turn and C goes to 1 again. In all-titles mode B is left out before turns are
// given, so C goes to 2.
TEST_F(AddFromArchiveTest, SpreadGivesTitlesToBothPlayersByTurns)
{
    struct Case {
        const char* name;
        QString missing;
        bool allTitles;
        QStringList list1;
        QStringList list2;
    };
    const Case cases[] {
        {"selection, all files there", {}, false, {"A", "C"}, {"B"}},
        // In selection mode a missing file takes its turn ...
        {"selection, B missing", QStringLiteral("B"), false, {"A", "C"}, {}},
        // ... in all-titles mode it takes none.
        {"all titles, B missing", QStringLiteral("B"), true, {"A"}, {"C"}},
    };
    openABC();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The archive is opened once for all cases, so a file is deleted only for its own case and
        // made again at the end of the loop.
        if (!c.missing.isEmpty())
            QFile::remove(paths[c.missing]);
        selectRows({0, 1, 2});
        // Set anew for each case, because a run puts the flag back to 0.
        pane->DataGrid2->AlleTitelAusgewaehlt = c.allTitles ? 1 : 0;
        TitelAufBeidePlayerVerteilen_Click(*controls, *pane);
        ASSERT_TRUE(looksAnswered());
        QStringList expected1, expected2;
        for (const QString& n : c.list1)
            expected1 << paths[n];
        for (const QString& n : c.list2)
            expected2 << paths[n];
        EXPECT_EQ(pathsOf(1), expected1);
        EXPECT_EQ(pathsOf(2), expected2);
        EXPECT_EQ(pane->DataGrid2->AlleTitelAusgewaehlt, 0);
        playlist(1).clear();
        playlist(2).clear();
        if (!c.missing.isEmpty())
            makeFile(c.missing + QStringLiteral(".mp3"));
    }
}

// A would go to player 1 but is already there and is refused. Its turn is spent all the same: B
// goes to list 2 and C to list 1, behind the A that was there before.
TEST_F(AddFromArchiveTest, ATitleRefusedAtTheDuplicateQuestionHasTakenItsTurn)
{
    openABC();
    playlist(1).append(row(QStringLiteral("schon da"), paths["A"]));
    fakes.dialogs.captions = {QStringLiteral("Nein")};
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelAufBeidePlayerVerteilen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(pathsOf(1), (QStringList {paths["A"], paths["C"]}));
    EXPECT_EQ(pathsOf(2), QStringList {paths["B"]});
}

// The files are looked at beside the window: the command returns while a share holds the looks, and the titles
// come once they answer.
TEST_F(AddFromArchiveTest, TheFilesAreLookedAtBesideTheWindow)
{
    openABC();
    selectRows({0, 2});
    HeldLooks share;
    // The hook runs ahead of a file look, and with the share held the looks wait in it.
    fakes.files.before = share.stand();
    share.hold();
    TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    fakes.dialogs.captions = {QStringLiteral("Ja"), QStringLiteral("Ja")};
    // A second command is given while the first still waits. Its duplicate questions depend on the
    // first one's titles being in the list by then.
    TitelAufBeidePlayerVerteilen_Click(*controls, *pane);
    EXPECT_EQ(playlist(1).count() + playlist(2).count(), 0) << "added before the files answered";

    share.letGo();
    ASSERT_TRUE(looksAnswered());
    EXPECT_FALSE(share.askedOnWindowThread());
    // The first command adds A and C. The second spreads all three: A to list 1 after a "Ja", B to
    // list 2, C to list 1 after another "Ja". The order shows that the commands finish in the
    // order they were given.
    EXPECT_EQ(pathsOf(1), (QStringList {paths["A"], paths["C"], paths["A"], paths["C"]}));
    EXPECT_EQ(pathsOf(2), QStringList {paths["B"]});
}

TEST_F(AddFromArchiveTest, DuplicateQuestionShowsPercentSignsAsTheyStand)
{
    const QString path = makeFile(QStringLiteral("mix.mp3"));
    playlist(2).append(row(QStringLiteral("x"), path));
    fakes.dialogs.captions = {QStringLiteral("Nein")};
    // Artist and title hold place markers of their own. Filling the text in with one arg() after
    // another would put a later value into "DJ %1", so the message must show both unchanged.
    EXPECT_FALSE(confirmDespiteDuplicates(controls->archiveSide(), path, QStringLiteral("DJ %1"),
                                          QStringLiteral("Mix 100%2"), nullptr));
    EXPECT_EQ(fakes.dialogs.texts(),
              QStringList {QStringLiteral("Titel: DJ %1 - Mix 100%2\nbereits in Wiedergabeliste 2 vorhanden.\n\n"
                                          "Soll der Titel trotzdem der Wiedergabeliste hinzugefügt werden?")});
}

// However many titles, they reach a list in one insert each step: no per-row insert, sort or search.
TEST_F(AddFromArchiveTest, AllTitlesArriveInOneInsertWithTheCaptionOfAnAppend)
{
    openABC();
    int inserts = 0;
    // Counts insert signals, not rows: three titles in one insert raise it by 1.
    QObject::connect(&playlist(1), &QAbstractItemModel::rowsInserted, [&inserts] { ++inserts; });
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(pathsOf(1), (QStringList {paths["A"], paths["B"], paths["C"]}));
    EXPECT_EQ(inserts, 1);
    list(1).selectRow(2);
    // Each of the three titles is now in list 1 once, so the second run asks three times.
    fakes.dialogs.captions = {QStringLiteral("Ja"), QStringLiteral("Ja"), QStringLiteral("Ja")};
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(playlist(1).count(), 6);
    // Row 2 stays the selected one while the count goes from 3 to 6, so the caption has to be
    // renewed after the insert as well.
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1        2. von 6 in Standard"));
}

// A device, a pipe or a folder in the archive is no title for a list.
TEST_F(AddFromArchiveTest, OnlyRegularFilesAreAdded)
{
    const QString folder = settings.DataFolder + QStringLiteral("/Musik/ordner.mp3");
    // A folder whose name ends in .mp3 shows that neither the suffix nor the path's existence is
    // enough. /dev/zero likewise exists and can be read, yet is not a regular file.
    ASSERT_TRUE(QDir().mkpath(folder));
    openArchive({{QStringLiteral("Null"), {}, {}, QStringLiteral("/dev/zero")},
                 {QStringLiteral("Ordner"), {}, {}, folder},
                 {QStringLiteral("Gut"), {}, {}, makeFile(QStringLiteral("gut.mp3"))}});
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelzumPlayer2hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    ASSERT_EQ(playlist(2).count(), 1);
    EXPECT_EQ(playlist(2).subItem(1, SubTitel), QStringLiteral("Gut"));
}

// The program's end while titles are on their way: the run stops, and the titles added before it stay for the
// end's saving.
TEST_F(AddFromArchiveTest, TheEndStopsARunAndKeepsWhatItAdded)
{
    openABC();
    // B in list 2 forces a question in the middle of the run. That splits it into steps: A is
    // inserted first, and B and C would follow after the answer.
    playlist(2).append(row(QStringLiteral("schon da"), paths["B"]));
    // The rows before the question about B go in first; the end comes with them.
    QObject::connect(&playlist(1), &QAbstractItemModel::rowsInserted, [] { beginProgramEnd(); });
    fakes.dialogs.captions = {QStringLiteral("Ja")};
    pane->DataGrid2->AlleTitelAusgewaehlt = 1;
    TitelzumPlayer1hinzufuegen_Click(*controls, *pane);
    ASSERT_TRUE(looksAnswered());
    // The run is a child object of controls and is gone when it has ended. Waiting for that makes
    // sure B and C do not come late, although a "Ja" for B is queued.
    ASSERT_TRUE(processEventsUntil([this] { return !controls->findChild<QObject*>(QStringLiteral("archiveTitlesAdd")); }));
    EXPECT_EQ(pathsOf(1), QStringList {paths["A"]});
}
