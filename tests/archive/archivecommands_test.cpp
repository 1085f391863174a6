/*
 * Drives the archive's commands through a real pane and grid over a database in the test's own
 * data folder, with dialogs, files and processes faked. Records are in the database before open()
 * builds the pane, or a refresh follows. Keys, mouse events and selections then reach the grid or
 * the commands, and the outcome is read from recorded signals, asked dialogs, the database and the
 * disk. The record set's position and the grid's selected rows are separate inputs, so several
 * tests set both. Commands that look at files answer later, so their tests wait with
 * looksAnswered() before checking.
 */
#include "archive_fixture.h"

#include "core/settings.h"
#include "archive/archivecommands.h"
#include "archive/archivesearchpane.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/frmTitelLoeschen.h"
#include "support/held_looks.h"
#include "support/textfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionButton>
#include <memory>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// The arguments of every emission of signal.
template <typename Object, typename... Args>
std::shared_ptr<QList<QVariantList>> record(Object* sender, void (Object::*signal)(Args...))
{
    // The caller and the connected lambda share the list, so it outlives this function and keeps
    // growing while the test reads it.
    auto calls = std::make_shared<QList<QVariantList>>();
    QObject::connect(sender, signal, [calls](Args... args) {
        // One inner list for each emission, with the arguments in signal order: (*add)[1][0] is
        // the first argument of the second emission. The types are decayed because a QVariant
        // holds a value and not a reference.
        calls->append(QVariantList {QVariant::fromValue(std::decay_t<Args>(args))...});
    });
    return calls;
}

// Takes the place of the tag editor and plays both outcomes: it keeps the request and reports
// whatever answer says, so a test can look at what was asked and at what the commands do when
// opening fails.
class RecordingTagEditor final : public TagEditorOpener {
public:
    bool answer = true;
    QList<TagEditorRequest> requests;
    bool openTagEditor(const TagEditorRequest& request) override
    {
        // Recorded before the answer is given, so a refused opening counts in requests too; the
        // counts in the tests rely on that.
        requests << request;
        return answer;
    }
};

} // namespace

// pane and commands stay null until open() has run, so grid() and the commands may be used only
// after it. Tests call open() themselves, because the records they add have to be there when the
// query first runs.
class ArchiveCommandsTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        // Has to come first: it fills settings.ArchivPfad, where createArchive() puts the new
        // file.
        ArchiveTest::SetUp();
        createArchive();
        // The reference to the pointer writes the new frame into the array; the window owns the
        // frames as their parent.
        for (QFrame*& frame : frames)
            frame = new QFrame(&window);
    }

    // The pane on the default query and the commands over it.
    void open()
    {
        pane = new ArchivePane(&window, archiveDatabase(), settings);
        pane->DataGrid2->setPlaylists(&playlists);
        // The path and the query have to be set before refresh(), which fills the rows from them.
        pane->Data1->setDatabaseName(settings.ArchivPfad);
        pane->Data1->setRecordSource(ArchiveQuery::defaultQuery());
        ASSERT_TRUE(pane->Data1->refresh());
        pane->DataGrid2->setParent(frames[2]);
        // A fixed size gives the rows places that the mouse tests can aim at through visualRect(),
        // and is too low for the 60 rows of the scrolling test.
        pane->DataGrid2->resize(800, 300);
        MainFrames main;
        main.window = &window;
        main.Frame1 = frames[0];
        main.Frame2 = frames[1];
        // frames[2] is also the grid's parent, so the commands get the frame that really holds the
        // grid.
        main.Frame4 = frames[2];
        commands = new ArchiveCommands(*pane, main);
    }

    ArchiveGrid& grid() { return *pane->DataGrid2; }

    // Replaces the selection with whole rows; an empty list only clears it. The selection model's
    // select() leaves the current index where it is, so a test that needs a certain current record
    // sets the position as well.
    void selectRows(std::initializer_list<int> rows)
    {
        grid().clearSelection();
        for (int row : rows)
            grid().selectionModel()->select(grid().model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Handled before the call returns, and without the grid having the focus. A sent Shift press
    // does not mark later events as shifted, so each call passes its own modifiers; repeat stands
    // for the keyboard's auto-repeat.
    void key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(type, code, modifiers, QString(), repeat);
        QApplication::sendEvent(&grid(), &event);
    }

    // Read from the database and not from the grid, so it shows what is really stored, in the
    // order of the default query. The ids are dereferenced unchecked: the query must succeed.
    QStringList titles()
    {
        QStringList out;
        for (const ArchiveRecord& r : archiveDatabase().records(*archiveDatabase().selectIds(ArchiveQuery::defaultQuery())))
            out << r.value(Field::Titel);
        return out;
    }

    QMainWindow window;
    QFrame* frames[3] {};
    ArchivePane* pane = nullptr;
    ArchiveCommands* commands = nullptr;
    FakePlaylists playlists;
};

// Needs neither window nor database, as the states follow from the four flags alone.
TEST(ArchivePopupStates, FollowTheArchiveTheSelectionAndTheAudioCd)
{
    struct Case {
        bool empty, all, multiple, cd;
        // player1, player2, beide, wunschzettel, alle, gain, kopfhoerer, loeschen
        std::array<bool, 8> on;
        // Has a third state: with all titles selected no value is expected, and an empty optional
        // differs from false, so a plain "off" would fail that case.
        std::optional<bool> bearbeiten;
    };
    // What the table fixes: "beide" needs all or several titles and stays on even in an empty
    // archive; the loudness and wish list items need exactly one title; an audio CD takes player 2
    // and "beide" away, so several titles that give {1, 2, beide} without the CD give player 1
    // alone with it.
    const Case cases[] = {
        {true, false, false, false, {false, false, false, false, false, false, false, false}, false},
        {true, true, false, false, {false, false, true, false, false, false, false, false}, false},
        {true, false, true, false, {false, false, true, false, false, false, false, false}, false},
        {false, true, false, false, {true, true, true, false, false, false, false, false}, std::nullopt},
        {false, false, true, false, {true, true, true, false, true, false, true, true}, true},
        {false, false, false, false, {true, true, false, true, true, true, true, true}, true},
        {false, false, true, true, {true, false, false, false, true, false, true, true}, true},
    };
    for (const Case& c : cases) {
        const ArchivePopupStates s = archivePopupStates(c.empty, c.all, c.multiple, c.cd);
        // Must keep the order of Case::on, since the arrays are compared place by place.
        const std::array<bool, 8> got {s.player1, s.player2, s.beide,      s.wunschzettel,
                                       s.alleAuswaehlen, s.gain, s.kopfhoerer, s.loeschen};
        EXPECT_EQ(got, c.on) << c.empty << c.all << c.multiple << c.cd;
        EXPECT_EQ(s.bearbeiten, c.bearbeiten) << c.empty << c.all << c.multiple << c.cd;
    }
}

// Checks the path of a key: the grid turns it into a signal of its own, and the commands answer
// that with theirs. Both ends are recorded where both exist.
TEST_F(ArchiveCommandsTest, GridKeysDriveTheirCommandsAndTheGridStillMoves)
{
    for (int i = 0; i < 3; ++i)
        addRecord(QStringLiteral("T%1").arg(i), QStringLiteral("A"));
    open();
    // Row 0, column 0 is the grid's left end, which the Left key below depends on.
    grid().setCurrentIndex(grid().model()->index(0, 0));
    auto preListen = record(&grid(), &ArchiveGrid::preListenRequested);
    auto add = record(&grid(), &ArchiveGrid::addToPlayerRequested);
    auto headphone = record(commands, &ArchiveCommands::headphoneWindowRequested);
    auto anspielen = record(commands, &ArchiveCommands::preListenRequested);

    key(QEvent::KeyPress, Qt::Key_Return);
    key(QEvent::KeyPress, Qt::Key_Enter);
    // One for Return and one for Enter of the number pad; the commands pass each on once.
    EXPECT_EQ(preListen->size(), 2);
    EXPECT_EQ(anspielen->size(), 2);

    // The arrows at the grid's left and right ends still hand the titles over.
    key(QEvent::KeyPress, Qt::Key_Left);
    const int last = grid().model()->columnCount() - 1;
    // Right hands titles over only from the last column, so the current cell is moved there first.
    grid().setCurrentIndex(grid().model()->index(0, last));
    key(QEvent::KeyPress, Qt::Key_Right);
    ASSERT_EQ(add->size(), 2);
    // The argument is the player: 1 from the left end, 2 from the right.
    EXPECT_EQ((*add)[0][0].toInt(), 1);
    EXPECT_EQ((*add)[1][0].toInt(), 2);

    key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(headphone->size(), 1);

    // Down is the grid's own: the record set follows.
    key(QEvent::KeyPress, Qt::Key_Down);
    // Positions count from 0: the grid stood in row 0, so one Down gives 1.
    EXPECT_EQ(pane->Data1->absolutePosition(), 1);
}

// Follows ShiftStrgGedrueckt, which is -1 while a selection is being extended and 0 otherwise.
// While it is -1, a new current row is not reported as a plain change and ArchivGridZeile keeps
// the row where the extension began.
TEST_F(ArchiveCommandsTest, ShiftOrCtrlHeldMakesRowChangesOnlyExtendTheSelection)
{
    for (int i = 0; i < 4; ++i)
        addRecord(QStringLiteral("T%1").arg(i), QStringLiteral("A"));
    open();
    auto plain = record(&grid(), &ArchiveGrid::plainRowChange);
    grid().setCurrentIndex(grid().model()->index(1, 0));
    ASSERT_EQ(plain->size(), 1);
    EXPECT_EQ(grid().ArchivGridZeile, 1);
    EXPECT_EQ(grid().MausAufAktuellerZeile, 1);

    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // An auto-repeated press of the held key must leave the state at -1 and not switch it back.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, true);
    EXPECT_EQ(grid().ShiftStrgGedrueckt, -1);
    key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    // Down went from row 1 to row 2: both are selected now, yet the count and ArchivGridZeile
    // still belong to row 1.
    EXPECT_EQ(plain->size(), 1);
    EXPECT_EQ(grid().ArchivGridZeile, 1);
    EXPECT_EQ(grid().selectedBookmarks().size(), 2);

    // The release of the arrow key ends it, Shift still held or not.
    key(QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier, true);
    // A held arrow key sends auto-repeated releases as well; if those ended the extension, it
    // would break off after the first repeated step.
    EXPECT_EQ(grid().ShiftStrgGedrueckt, -1);
    key(QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid().ShiftStrgGedrueckt, 0);
    grid().setCurrentIndex(grid().model()->index(3, 0));
    EXPECT_EQ(plain->size(), 2);
    EXPECT_EQ(grid().ArchivGridZeile, 3);
}

TEST_F(ArchiveCommandsTest, TheDragIsArmedOverTheCurrentRowOnlyAndScrollingDisarmsIt)
{
    // The numbers are padded to two digits so that the titles sort as text in the order of their
    // numbers.
    for (int i = 0; i < 60; ++i)
        addRecord(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("A"));
    open();
    window.show();
    grid().setCurrentIndex(grid().model()->index(1, 0));
    // Sends a move without buttons to the viewport, which is the widget that gets a scroll area's
    // mouse events, at the middle of the row's visible rectangle.
    const auto moveTo = [this](int row) {
        const QPoint at = grid().visualRect(grid().model()->index(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, grid().viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid().viewport(), &move);
    };
    moveTo(3);
    EXPECT_EQ(grid().MausAufAktuellerZeile, 0);
    moveTo(1);
    EXPECT_EQ(grid().MausAufAktuellerZeile, 1);
    // Scrolling puts other rows under a pointer that has not moved, so no mouse event comes to
    // correct the flag; it has to fall by itself, or a drag could start from the wrong row.
    grid().verticalScrollBar()->setValue(grid().verticalScrollBar()->value() + 5);
    EXPECT_EQ(grid().MausAufAktuellerZeile, 0);
}

// The press lands on row 3, outside the selected rows 0 and 2. An ordinary press would select row
// 3 alone; here both rows stay chosen, so the popup acts on them.
TEST_F(ArchiveCommandsTest, ARightPressRequestsThePopupAndKeepsTheSelection)
{
    for (int i = 0; i < 4; ++i)
        addRecord(QStringLiteral("T%1").arg(i), QStringLiteral("A"));
    open();
    window.show();
    selectRows({0, 2});
    grid().AlleTitelAusgewaehlt = 1;
    auto popup = record(&grid(), &ArchiveGrid::popupRequested);
    const QPoint at = grid().visualRect(grid().model()->index(3, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid().viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid().viewport(), &press);
    EXPECT_EQ(popup->size(), 1);
    EXPECT_EQ(grid().selectedBookmarks().size(), 2);
    EXPECT_EQ(grid().AlleTitelAusgewaehlt, 1); // only a left press ends "all titles"
}

// Several selected rows are settled by a question, with no delete window. The test goes through it
// twice, first refused and then confirmed.
TEST_F(ArchiveCommandsTest, DeletingThreeOfTenSelectedRecordsLeavesExactlyTheSevenOthers)
{
    for (int i = 0; i < 10; ++i)
        addRecord(QStringLiteral("T%1").arg(i), QStringLiteral("A"), makeFile(QStringLiteral("%1.mp3").arg(i)));
    open();
    selectRows({1, 4, 8});

    // The answer is queued before the command, because the question is asked and answered inside
    // the call.
    fakes.dialogs.buttons.push_back(QMessageBox::No);
    commands->MarkierteArchivTitelLoeschen();
    EXPECT_EQ(titles().size(), 10);

    // Selected anew, so the second round does not depend on what the refusal left selected.
    selectRows({1, 4, 8});
    fakes.dialogs.buttons.push_back(QMessageBox::Yes);
    commands->MarkierteArchivTitelLoeschen();
    EXPECT_EQ(titles(), (QStringList {"T0", "T2", "T3", "T5", "T6", "T7", "T9"}));
    EXPECT_EQ(pane->Data1->count(), 7);
    EXPECT_EQ(pane->Label19->text(), QStringLiteral("7 Titel"));
    // Two questions and nothing else: a deletion that works brings no message.
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[1].title, QStringLiteral("Löschen"));
    EXPECT_EQ(fakes.dialogs.asked[1].text,
              QStringLiteral("Achtung+++ Die markierten Titel aus dem Musikarchiv löschen? +++Achtung"));
    // The files stay on disk.
    EXPECT_TRUE(QFile::exists(settings.DataFolder + QStringLiteral("/Musik/4.mp3")));
    EXPECT_EQ(commands->deleteWindow(), nullptr);
}

// Several records go in one transaction: when one of them cannot go (here a rule of the file refuses
// it; in use, a lock of another program) none goes, and the message names how many were chosen.
TEST_F(ArchiveCommandsTest, SelectedRecordsGoAllOrNone)
{
    for (int i = 0; i < 10; ++i)
        addRecord(QStringLiteral("T%1").arg(i), QStringLiteral("A"));
    open();
    // Without waiting time a locked archive fails at once, instead of holding up the test until
    // the lock is given up.
    archiveDatabase().setBusyTimeout(0);
    {
        // A trigger is stored in the database file, so it also binds the program's own connection.
        // The block closes this second connection before the deletions start.
        const SqliteConnection other(settings.ArchivPfad);
        ASSERT_TRUE(QSqlQuery(other.database())
                        .exec(QStringLiteral("CREATE TRIGGER Bleibt BEFORE DELETE ON Daten WHEN OLD.Titel = 'T4' "
                                             "BEGIN SELECT RAISE(ABORT, 'bleibt'); END")));
    }
    const auto deleteRows = [this](std::initializer_list<int> rows) {
        selectRows(rows);
        fakes.dialogs.buttons.push_back(QMessageBox::Yes);
        commands->MarkierteArchivTitelLoeschen();
    };
    // T4 is refused in the middle of T1, T4 and T8; ten titles afterwards show that the others did
    // not go either.
    deleteRows({1, 4, 8});
    EXPECT_EQ(titles().size(), 10);
    {
        const OtherProgramLock lock(settings.ArchivPfad);
        // Leaves out row 4, so the lock alone can be what stops this deletion.
        deleteRows({1, 2, 3, 5});
    }
    EXPECT_EQ(titles().size(), 10);
    EXPECT_EQ(pane->Label19->text(), QStringLiteral("10 Titel"));
    const QStringList texts = fakes.dialogs.texts();
    ASSERT_EQ(texts.size(), 4); // a question and a message each time
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Die 3 markierten Titel konnten nicht"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("Die 4 markierten Titel konnten nicht"))) << texts[3].toStdString();
    EXPECT_TRUE(texts[3].contains(QStringLiteral("Keiner der Titel wurde gelöscht")));
}

// The record goes first; when it cannot (the archive locked by another program) its file stays on the
// disk and the user is told, instead of a record that names a deleted file.
TEST_F(ArchiveCommandsTest, TheDeleteWindowKeepsTheFileOfARecordThatCannotGo)
{
    const QString file = makeFile(QStringLiteral("b.mp3"));
    addRecord(QStringLiteral("B"), QStringLiteral("X"), file);
    open();
    archiveDatabase().setBusyTimeout(0);
    // Both settings of the check box are tried: with it the file would go too, without it the
    // record alone.
    for (const bool fileToo : {true, false}) {
        SCOPED_TRACE(fileToo);
        fakes.dialogs.asked.clear();
        // With one record and no selected row the command opens the delete window instead of
        // asking a question.
        commands->MarkierteArchivTitelLoeschen();
        QPointer<frmTitelLoeschen> window = commands->deleteWindow();
        ASSERT_TRUE(window);
        window->Check1->setChecked(fileToo);
        {
            // The lock lasts just for the click, so titles() below reads an archive that is free
            // again.
            const OtherProgramLock lock(settings.ArchivPfad);
            window->Command2->click();
        }
        // Runs deletions put off with deleteLater() now, so that the next round does not meet a
        // window that is about to vanish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(titles(), QStringList {QStringLiteral("B")});
        EXPECT_TRUE(QFile::exists(file));
        ASSERT_EQ(fakes.dialogs.texts().size(), 1);
        EXPECT_TRUE(fakes.dialogs.texts()[0].startsWith(
            QStringLiteral("Der Titel konnte nicht aus dem Musikarchiv gelöscht werden")));
        // The remark about the file belongs in the message only if the file was to go as well.
        EXPECT_EQ(fakes.dialogs.texts()[0].contains(QStringLiteral("Datei wurde nicht")), fileToo);
    }
}

// The window keeps the record it was opened for. If it took the current one at the click, C would
// be deleted here instead of B.
TEST_F(ArchiveCommandsTest, TheDeleteWindowRemovesItsRecordAfterTheGridHasMoved)
{
    const QString fileB = makeFile(QStringLiteral("b.mp3"));
    addRecord(QStringLiteral("A"), QStringLiteral("X"), makeFile(QStringLiteral("a.mp3")));
    addRecord(QStringLiteral("B"), QStringLiteral("X"), fileB);
    addRecord(QStringLiteral("C"), QStringLiteral("X"), makeFile(QStringLiteral("c.mp3")));
    open();
    pane->Data1->setAbsolutePosition(1);
    commands->MarkierteArchivTitelLoeschen();
    // A QPointer turns null when the window is destroyed, which the last check uses.
    QPointer<frmTitelLoeschen> window = commands->deleteWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lblTitel->text(), QStringLiteral("X - B"));
    EXPECT_FALSE(window->Check1->isChecked());

    grid().setCurrentIndex(grid().model()->index(2, 0)); // the user moves on meanwhile
    EXPECT_EQ(grid().ArchivGridZeile, 2);
    window->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(titles(), (QStringList {"A", "C"}));
    // C stays the current record although its row changes from 2 to 1 when B above it goes.
    EXPECT_EQ(pane->Data1->value(Field::Titel), QStringLiteral("C"));
    EXPECT_EQ(grid().ArchivGridZeile, 1); // the row's button moves up with its record
    EXPECT_EQ(pane->Label19->text(), QStringLiteral("2 Titel"));
    EXPECT_TRUE(QFile::exists(fileB)); // the check box was clear
    EXPECT_FALSE(window);
}

// A second command while the window is open fills the same window with the new record and leaves
// the check box as the user set it. The click then acts on the last filling: C and its file go, B
// stays.
TEST_F(ArchiveCommandsTest, ARefilledDeleteWindowDeletesTheNewRecordAndItsFileWhenAsked)
{
    const QString fileB = makeFile(QStringLiteral("b.mp3"));
    const QString fileC = makeFile(QStringLiteral("c.mp3"));
    addRecord(QStringLiteral("B"), QStringLiteral("X"), fileB);
    addRecord(QStringLiteral("C"), QStringLiteral("X"), fileC);
    open();
    commands->MarkierteArchivTitelLoeschen();
    frmTitelLoeschen* window = commands->deleteWindow();
    ASSERT_TRUE(window);
    window->Check1->setChecked(true);
    pane->Data1->setAbsolutePosition(1);
    commands->MarkierteArchivTitelLoeschen();
    EXPECT_EQ(commands->deleteWindow(), window);
    EXPECT_TRUE(window->Check1->isChecked());
    EXPECT_EQ(window->lblPfad->text(), fileC);

    window->Command2->click();
    EXPECT_EQ(titles(), (QStringList {"B"}));
    EXPECT_FALSE(QFile::exists(fileC));
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

// Covers two ways a file cannot go: the first is there but refuses, the second does not exist.
// Both are reported by name, and neither keeps its record in the archive.
TEST_F(ArchiveCommandsTest, AFileThatCannotGoIsReportedByNameAndTheRecordGoesAllTheSame)
{
    const QString locked = makeFile(QStringLiteral("locked.mp3"));
    addRecord(QStringLiteral("L"), QStringLiteral("X"), locked);
    addRecord(QStringLiteral("M"), QStringLiteral("X"), settings.DataFolder + QStringLiteral("/Musik/weg.mp3"));
    open();
    fakes.files.undeletable << locked;
    // Row 0 both times: once L has gone, M has moved up to it.
    for (int row : {0, 0}) {
        pane->Data1->setAbsolutePosition(row);
        commands->MarkierteArchivTitelLoeschen();
        frmTitelLoeschen* window = commands->deleteWindow();
        ASSERT_TRUE(window);
        window->Check1->setChecked(true);
        window->Command2->click();
        // The closed window has to be gone before the next round, which sets the check box of its
        // own window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_EQ(pane->Label19->text(), QStringLiteral("0 Titel"));
    EXPECT_TRUE(QFile::exists(locked));
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_TRUE(fakes.dialogs.asked[0].text.contains(locked));
    EXPECT_TRUE(fakes.dialogs.asked[0].text.startsWith(
        QStringLiteral("Titel konnte nicht von der Festplatte gelöscht werden")));
    EXPECT_TRUE(fakes.dialogs.asked[1].text.contains(QStringLiteral("weg.mp3")));
}

TEST_F(ArchiveCommandsTest, TheDeleteCommandWithoutRecordsOrWithoutSelectionAtTheIcon)
{
    open();
    commands->MarkierteArchivTitelLoeschen();
    EXPECT_EQ(commands->deleteWindow(), nullptr);
    addRecord(QStringLiteral("A"), QStringLiteral("X"));
    // The record was added behind the pane's back; the record set sees it only after a refresh.
    pane->Data1->refresh();
    grid().clearSelection();
    commands->imgMenue_Click(2); // the icon wants a selected row
    EXPECT_EQ(commands->deleteWindow(), nullptr);
    commands->MarkierteArchivTitelLoeschen(); // the menu item does not
    EXPECT_NE(commands->deleteWindow(), nullptr);
}

// The command works on the current record, here the first one, without any selected row. Each
// refusal shows its own message and requests no window, so the count stays at 1 to the end.
TEST_F(ArchiveCommandsTest, LoudnessWithoutMp3GainNamesThePackageAndWithItOpensTheWindow)
{
    const QString mp3 = makeFile(QStringLiteral("laut.mp3"));
    const QString ogg = makeFile(QStringLiteral("laut.ogg"));
    addRecord(QStringLiteral("A"), QStringLiteral("X"), mp3);
    addRecord(QStringLiteral("B"), QStringLiteral("X"), ogg);
    open();
    auto loudness = record(commands, &ArchiveCommands::loudnessWindowRequested);

    fakes.processes.exitCode = -1; // mp3gain does not start
    commands->ArchivTitelLautstaerkeAnpassen();
    ASSERT_TRUE(looksAnswered());
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_TRUE(fakes.dialogs.asked[0].text.contains(QStringLiteral("Paket „mp3gain“")));
    EXPECT_EQ(loudness->size(), 0);

    fakes.processes.exitCode = 0;
    commands->ArchivTitelLautstaerkeAnpassen();
    ASSERT_TRUE(looksAnswered());
    ASSERT_EQ(loudness->size(), 1);
    EXPECT_EQ((*loudness)[0][0].toString(), mp3);
    EXPECT_TRUE((*loudness)[0][1].toString().endsWith(QStringLiteral("mp3gain")));
    // The program is tried with -v first, and the window is requested only when that run succeeds.
    EXPECT_EQ(fakes.processes.calls.last().arguments, QStringList {QStringLiteral("-v")});

    fakes.files.readOnly << mp3;
    commands->ArchivTitelLautstaerkeAnpassen();
    ASSERT_TRUE(looksAnswered());
    EXPECT_TRUE(fakes.dialogs.texts().last().startsWith(QStringLiteral("Die Datei ist schreibgeschützt")));
    // From here the current record is the OGG file, which exists and is refused for its type.
    pane->Data1->setAbsolutePosition(1);
    commands->ArchivTitelLautstaerkeAnpassen();
    ASSERT_TRUE(looksAnswered());
    EXPECT_TRUE(fakes.dialogs.texts().last().contains(QStringLiteral("MP3")));
    // With the same OGG file gone, the message changes from the type to the missing file:
    // existence is reported ahead of the type.
    QFile::remove(ogg);
    commands->ArchivTitelLautstaerkeAnpassen();
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(fakes.dialogs.texts().last(), QStringLiteral("Die Datei ist nicht vorhanden!"));
    EXPECT_EQ(loudness->size(), 1);
}

// The files are looked at beside the window: the commands return while a share holds the looks, the editor and the
// loudness window come once they answer, and a later command drops the answer to the earlier one.
TEST_F(ArchiveCommandsTest, TheTagEditorAndTheLoudnessWindowLookAtTheFilesBesideTheWindow)
{
    const QString a = makeFile(QStringLiteral("a.mp3"));
    addRecord(QStringLiteral("A"), QStringLiteral("X"), a);
    open();
    RecordingTagEditor editor;
    // The commands get just a pointer, so the editor has to live as long as they may call it.
    commands->tagEditor = &editor;
    auto loudness = record(commands, &ArchiveCommands::loudnessWindowRequested);
    HeldLooks share;
    // The hook runs before the fake answers a look at a file, and hold() has to be set before the
    // commands start, or the looks could be over before the checks.
    fakes.files.before = share.stand();
    share.hold();
    selectRows({0});
    commands->ArchivTitelLautstaerkeAnpassen();
    commands->ArchivTitelBearbeiten(false);
    EXPECT_TRUE(editor.requests.isEmpty()) << "opened before its files answered";
    // The grid is not disabled while the answer is awaited, only once an editor has opened.
    EXPECT_TRUE(grid().isEnabled());

    share.letGo();
    ASSERT_TRUE(looksAnswered());
    // A look on the window's thread would freeze the window for as long as the share does not
    // answer.
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_TRUE(share.asked().contains(a));
    ASSERT_EQ(editor.requests.size(), 1);
    EXPECT_EQ(editor.requests[0].files, QStringList {a});
    EXPECT_EQ(loudness->size(), 0) << "the later command's answer alone counts";
}

// Goes through the cases with one editor, so the request counts run on: 1, 2, 2, 3, 4. The
// upper-case ending of a.MP3 also shows that the letter case of the ending does not matter.
TEST_F(ArchiveCommandsTest, TheTagEditorGetsTheExistingFilesAndTheGridWaitsOnlyWhenItOpened)
{
    const QString a = makeFile(QStringLiteral("a.MP3"));
    addRecord(QStringLiteral("A"), QStringLiteral("X"), a);
    addRecord(QStringLiteral("B"), QStringLiteral("X"), settings.DataFolder + QStringLiteral("/Musik/weg.mp3"));
    addRecord(QStringLiteral("C"), QStringLiteral("X"), makeFile(QStringLiteral("c.wav")));
    open();
    RecordingTagEditor editor;
    commands->tagEditor = &editor;

    // One selected row whose file is gone: the message names it, no editor.
    pane->Data1->setAbsolutePosition(1);
    selectRows({1});
    commands->ArchivTitelBearbeiten(true);
    ASSERT_TRUE(looksAnswered());
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].window.text, QStringLiteral("Datei:\n%1\nist nicht mehr vorhanden!")
                                                      .arg(pane->Data1->value(Field::Pfad)));
    EXPECT_TRUE(editor.requests.isEmpty());

    // The file of B is missing and is left out, so the request holds a alone and names it as the
    // current path, although the position was last set to B.
    selectRows({1, 0});
    // A write-protected file does not stop the tag editor, unlike the loudness command; the
    // request passes the fact on.
    fakes.files.readOnly << a;
    commands->ArchivTitelBearbeiten(false);
    ASSERT_TRUE(looksAnswered());
    ASSERT_EQ(editor.requests.size(), 1);
    EXPECT_EQ(editor.requests[0].files, QStringList {a});
    EXPECT_EQ(editor.requests[0].currentPath, a);
    EXPECT_TRUE(editor.requests[0].readOnly);
    EXPECT_FALSE(grid().isEnabled());

    // Nothing here closes an editor, so the test frees the grid itself; otherwise the next check
    // could not tell a fresh disabling from the old one.
    grid().setEnabled(true);
    editor.answer = false;
    commands->ArchivTitelBearbeiten(false);
    ASSERT_TRUE(looksAnswered());
    EXPECT_TRUE(grid().isEnabled()); // an editor that fails to open leaves the grid usable

    // A WAV title is refused unless all titles were selected.
    selectRows({2});
    pane->Data1->setAbsolutePosition(2);
    commands->ArchivTitelBearbeiten(false);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(fakes.dialogs.texts().last(),
              QStringLiteral("Dies ist keine MP3- oder OGG-Datei und kann deshalb nicht bearbeitet werden"));
    EXPECT_EQ(editor.requests.size(), 2);
    grid().AlleTitelAusgewaehlt = 1;
    commands->ArchivTitelBearbeiten(false);
    ASSERT_TRUE(looksAnswered());
    // The request goes out although the only marked row is the WAV title: the flag counts, not the
    // marked rows. The grid stays enabled because answer is still false.
    EXPECT_EQ(editor.requests.size(), 3);
    EXPECT_TRUE(grid().isEnabled());

    // No row marked: the current record is edited.
    grid().AlleTitelAusgewaehlt = 0;
    selectRows({});
    pane->Data1->setAbsolutePosition(0);
    commands->ArchivTitelBearbeiten(false);
    ASSERT_TRUE(looksAnswered());
    ASSERT_EQ(editor.requests.size(), 4);
    EXPECT_EQ(editor.requests[3].files, QStringList {a});
}

// A category is a file in the data folder named like the column, with one value to a line.
TEST_F(ArchiveCommandsTest, TheValuePickerListsTheCategoryOfTheHeader)
{
    addRecord(QStringLiteral("A"), QStringLiteral("X"));
    open();
    QFile file(settings.DataFolder + QStringLiteral("/Stil"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four lines, of which two are empty or blank and drop out; the others lose their spaces and
    // the carriage return. Sorted, with "<alle>" in front, that gives "<alle>", "Pop", "Rock".
    file.write("\n Rock \n  \nPop\r\n");
    file.close();
    // The mark behind the name is not part of the category: the picker still finds the file
    // "Stil".
    grid().setColumnCaption(4, QStringLiteral("Stil >"));

    ArchiveSearch search(&window, frames[2], *pane);
    search.openValuePicker(4);
    QStringList shown;
    for (int i = 0; i < search.lstKopf->count(); ++i)
        shown << search.lstKopf->item(i)->text();
    EXPECT_EQ(shown, (QStringList {"<alle>", "Pop", "Rock"}));
    EXPECT_EQ(search.FilterSpalte, QStringLiteral("Stil"));
    EXPECT_FALSE(search.lstKopf->isHidden());

    grid().setColumnVisible(11, true);
    search.openValuePicker(11); // "BPM" has no category
    EXPECT_TRUE(search.lstKopf->isHidden());
    // A column without a category closes the list but leaves the last filter column as it was.
    EXPECT_EQ(search.FilterSpalte, QStringLiteral("Stil"));

    search.openValuePicker(5); // "Bewertung" without its file
    EXPECT_EQ(search.lstKopf->count(), 1);
    EXPECT_EQ(search.FilterSpalte, QStringLiteral("Bewertung"));
    // The section's left edge plus 2 pixels is a point safely inside the header. Only a column
    // with a category mentions the right button.
    EXPECT_EQ(grid().headerToolTipAt(grid().horizontalHeader()->sectionViewportPosition(4) + 2),
              QStringLiteral("LINKE Maustaste = Sortieren in Spalte, RECHTE Maustaste = Suche in Spalte"));
    EXPECT_EQ(grid().headerToolTipAt(grid().horizontalHeader()->sectionViewportPosition(6) + 2),
              QStringLiteral("LINKE Maustaste = Sortieren in Spalte"));
}

// Two icons, 46 and 47, serve one mode. With no mode set, a click writes nothing; otherwise the
// new mode goes to the settings in memory and to the stored ones alike.
TEST_F(ArchiveCommandsTest, TheCrossfadeIconsSwitchTheModeAndWriteIt)
{
    open();
    settings.CrossfadeMode.clear();
    commands->imgMenue_Click(46);
    // readSetting() gives an optional; a missing value and an empty one both count as nothing
    // written.
    EXPECT_FALSE(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Überblendmodus"),
                             QString()).value_or(QString()).size());

    settings.CrossfadeMode = QStringLiteral("No Fading");
    commands->imgMenue_Click(47);
    EXPECT_EQ(settings.CrossfadeMode, QStringLiteral("Fade-CrossOver"));
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Überblendmodus"), QString()),
              QStringLiteral("Fade-CrossOver"));
    // Both icons have to name the new mode, also the one that was not clicked.
    for (int index : {46, 47})
        EXPECT_EQ(commands->imgMenue[static_cast<size_t>(index)]->toolTip(),
                  QStringLiteral("Überblendmodus: Fade-CrossOver"));
}

TEST_F(ArchiveCommandsTest, TheButtonInTheRowPreListensWithTheLeftButtonAndUsesHeadphonesOtherwise)
{
    addRecord(QStringLiteral("A"), QStringLiteral("X"));
    addRecord(QStringLiteral("B"), QStringLiteral("X"));
    open();
    auto anspielen = record(commands, &ArchiveCommands::preListenRequested);
    auto headphone = record(commands, &ArchiveCommands::headphoneWindowRequested);
    // With both buttons down the left one decides, so this pre-listens; the right one alone asks
    // for the headphone window.
    commands->Label5_MouseDown(Qt::LeftButton | Qt::RightButton);
    commands->Label5_MouseDown(Qt::RightButton);
    EXPECT_EQ(anspielen->size(), 1);
    EXPECT_EQ(headphone->size(), 1);
    EXPECT_TRUE(commands->Label5->isHidden());
    window.show();
    // A click on the row that is current from the start shows the button there.
    const QPoint at = grid().visualRect(grid().model()->index(0, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid().viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid().viewport(), &press);
    EXPECT_FALSE(commands->Label5->isHidden());
    // Only the order of the heights is compared, as the row height depends on the style and the
    // font.
    const int firstTop = commands->Label5->y();
    grid().setCurrentIndex(grid().model()->index(1, 0));
    EXPECT_GT(commands->Label5->y(), firstTop);
}

// The switch that deletes files must be seen: its box stands out from the window's black, and its text
// can be read whole.
TEST_F(ArchiveCommandsTest, TheDeleteWindowShowsItsCheckBoxAndItsTexts)
{
    addRecord(QStringLiteral("B"), QStringLiteral("X"), makeFile(QStringLiteral("b.mp3")));
    open();
    commands->MarkierteArchivTitelLoeschen();
    frmTitelLoeschen* window = commands->deleteWindow();
    ASSERT_TRUE(window);
    window->show();
    EXPECT_EQ(clippedTexts(window), "");

    // The window is drawn into a picture, so the check judges what the user gets to see and not
    // the colours that were set.
    const QImage picture = window->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(window->Check1);
    // The style gives the indicator's rectangle within the check box; adding the check box's
    // position turns it into a place in the picture.
    const QRect box = window->Check1->style()
                          ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, window->Check1)
                          .translated(window->Check1->pos());
    // Lightness runs from 0 to 255. A box as black as the window would stay near 0; one pixel
    // above the middle, from the frame or the filling, is enough to pass.
    int lightest = 0;
    // right() and bottom() of a QRect are the last pixels inside it, hence <= in both loops.
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            lightest = std::max(lightest, picture.pixelColor(x, y).lightness());
    EXPECT_GT(lightest, 128);
}
