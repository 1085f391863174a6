/*
 * Tests the general helpers: splitting paths, asking about files and folders, waiting, drawing in
 * lists and widgets, hover tracking, and running the registration entry of a library. Path and
 * colour helpers are checked against tables of cases, drawing helpers by grabbing the widget and
 * reading its pixels, and the wait against a fake clock. The registration tests load a fixture
 * library themselves and read its call counters, which last only while the library stays loaded.
 * Where a test changes something the whole process shares, such as the current folder, it puts it
 * back.
 */
#include "core/utilities.h"
#include "support/events_until.h"
#include "support/fake_seams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Returns the path of a one-byte file; the QFile closes it on leaving the function, so the test
// holds no handle to it.
QString makeFile(const QDir& dir, const QString& name)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return file.fileName();
}

} // namespace

// --- Path names ---

TEST(DateinameAusPfad, TakesThePartAfterTheLastSeparator)
{
    // Backslash, slash and the drive colon all separate here, in any mix, so "C:a.mp3" gives
    // "a.mp3". A path that ends in a separator has no name.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Musik\\a.mp3", "a.mp3"}, {"C:a.mp3", "a.mp3"},    {"C:", ""},
        {"C:\\Musik\\", ""},           {"lied.mp3", "lied.mp3"}, {"/home/dj/Musik/b.ogg", "b.ogg"},
        {"/home/dj/", ""},             {"", ""},                 {"C:\\a/b\\c.wav", "c.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateinameAusPfad(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

// Unlike DateinameAusPfad, the colon does not separate, so "D:c.mp3" stays whole. The extension
// starts at the last dot of the name: "a.b.mp3" becomes "a.b", ".mp3" becomes empty, and the dot
// in the folder "a.b" is left alone.
TEST(DateiTitelAusPfad, SplitsOnSlashesOnlyAndCutsTheExtensionOnRequest)
{
    const struct {
        const char* path;
        bool keepExtension;
        const char* title;
    } cases[] = {
        {"C:\\a.b\\c.mp3", false, "c"},
        {"C:\\a.b\\c.mp3", true, "c.mp3"},
        {"D:c.mp3", true, "D:c.mp3"},
        {"C:\\a\\b.mp3", true, "b.mp3"},
        {"a.b.mp3", false, "a.b"},
        {"C:\\x\\.mp3", false, ""},
        {"C:\\x\\liesmich", false, "liesmich"},
        {"/home/dj/Musik/Lied.flac", false, "Lied"},
        {"C:\\Musik\\", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, because the function overwrites its argument with the
        // result.
        QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(DateiTitelAusPfad(path, c.keepExtension), QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(path, QString::fromUtf8(c.title)) << "path receives the result: " << c.path;
    }
    QString path = QStringLiteral("C:\\a\\b.mp3");
    EXPECT_EQ(DateiTitelAusPfad(path), QStringLiteral("b.mp3")) << "the extension is kept by default";
}

// --- Files and folders ---

TEST(FileTests, TellFilesFoldersAndMissingPathsApart)
{
    QTemporaryDir dir;
    const QString file = makeFile(QDir(dir.path()), QStringLiteral("lied.mp3"));
    const QString missing = dir.filePath(QStringLiteral("fehlt.mp3"));

    EXPECT_TRUE(DateiExistiert(file));
    EXPECT_FALSE(DateiExistiert(missing));
    // A folder does not count as a file, nor a file as a folder below; an empty path is neither.
    EXPECT_FALSE(DateiExistiert(dir.path()));
    EXPECT_FALSE(DateiExistiert(QString()));

    EXPECT_TRUE(DirExists(dir.path()));
    EXPECT_FALSE(DirExists(file));
    EXPECT_FALSE(DirExists(missing));
    EXPECT_FALSE(DirExists(QString()));

    EXPECT_EQ(GetLongPath(file), file);
    EXPECT_EQ(GetLongPath(missing), QString());
    EXPECT_EQ(GetLongPath(QString()), QString());
    // The current folder belongs to the whole process, so it is restored for the tests that
    // follow.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_EQ(GetLongPath(QStringLiteral("lied.mp3")), file) << "a relative path becomes absolute";
    QDir::setCurrent(saved);
}

TEST(DateiInBenutzung, AnswersWhetherOneOfTheProgramsStreamsHoldsTheFile)
{
    QTemporaryDir dir;
    const QString file = makeFile(QDir(dir.path()), QStringLiteral("lied.mp3"));
    const QString missing = dir.filePath(QStringLiteral("fehlt.mp3"));

    EXPECT_FALSE(DateiInBenutzung(file));
    {
        // One hold from here to the end of the block. The pair of calls below raises the count to
        // two and brings it back to one, so the file is still in use.
        FileHold deck1(file);
        EXPECT_TRUE(DateiInBenutzung(file));
        EXPECT_TRUE(DateiInBenutzung(dir.path() + QStringLiteral("/./lied.mp3"))) << "however the path is written";
        holdFileOpen(file);
        releaseFile(file);
        EXPECT_TRUE(DateiInBenutzung(file)) << "holds are counted";
        // Moving passes the hold on; the file stays in use until the block ends, and the check
        // after it finds the file free.
        FileHold moved(std::move(deck1));
        EXPECT_TRUE(DateiInBenutzung(file));
    }
    EXPECT_FALSE(DateiInBenutzung(file));

    // The hold is taken on a path without a file, and the answer is still no. The release keeps
    // holds and releases paired.
    holdFileOpen(missing);
    EXPECT_FALSE(DateiInBenutzung(missing)) << "a missing file is never in use";
    releaseFile(missing);
}

TEST(GetSpecialFolder, GivesTheDocumentsFolderOrTheHomeFolderWithoutOne)
{
    const QString home = QDir::homePath();
    // This check has to come before the folder is made, and it needs a HOME without one.
    EXPECT_EQ(GetSpecialFolder(5), home) << "no documents folder yet";
    QDir(home).mkpath(QStringLiteral("Documents"));
    EXPECT_EQ(GetSpecialFolder(5), home + QStringLiteral("/Documents"));
    EXPECT_EQ(GetSpecialFolder(0), QString());
}

// --- Waiting ---

// Waits the given time as it passes, whatever the time of day does meanwhile: midnight, a clock set back an hour
// (the October change, NTP) or put forward a day.
TEST(Warten, EndsAfterTheGivenSecondsWhateverTheClockShows)
{
    // Each case sets the starting time of day, the wait, a jump of the clock during the wait, and
    // the milliseconds that must really pass. Measured by the time of day, a clock set back an
    // hour would stretch one second to 3601, and one put forward 61 seconds would end the
    // four-second wait early.
    const struct {
        const char* what;
        QTime start;
        float seconds;
        qint64 clockSetMs; // at the second pause
        qint64 waitedMs;
    } cases[] = {
        {"a second", QTime(12, 0), 1.0f, 0, 1000},
        {"across midnight", QTime(23, 59, 59, 500), 1.0f, 0, 1000},
        {"half a second across midnight", QTime(23, 59, 59, 750), 0.5f, 0, 500},
        {"nothing", QTime(12, 0), 0.0f, 0, 0},
        {"less than nothing", QTime(12, 0), -3.0f, 0, 0},
        {"the clock set back an hour", QTime(3, 0), 1.0f, -3600 * 1000, 1000},
        {"the clock put forward a day", QTime(12, 0), 1.0f, 86400 * 1000, 1000},
        {"the clock put forward a minute", QTime(12, 0), 4.0f, 61 * 1000, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeSeams fakes;
        fakes.clock.current = QDateTime(QDate(2026, 10, 25), c.start);
        // Runs at each pause. The jump comes at the second one only, when the wait is already
        // under way, so the clock changes once per case; the cases without a wait have no jump.
        fakes.clock.atWait = [&fakes, &c] {
            if (fakes.clock.waitCalls == 2)
                fakes.clock.current = fakes.clock.current.addMSecs(c.clockSetMs);
        };
        Warten(c.seconds);
        // The steady count is untouched by the jump, so it shows the time really waited.
        EXPECT_EQ(fakes.clock.steady, c.waitedMs);
    }
}

TEST(Warten, LetsWindowEventsRunWhileItWaits)
{
    test::FakeSeams fakes;
    bool ran = false;
    // A queued call runs only when events are processed, so the flag can become true only if the
    // wait lets them run.
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    Warten(0.05f);
    EXPECT_TRUE(ran);
}

// --- List box tab stops ---

namespace {

// The list box drawn with one row whose text follows a tab.
QImage drawnTabRow(const QList<int>& stops)
{
    QListWidget list;
    // A frame would differ from the background at the left edge, and firstInk would find it
    // instead of the text.
    list.setFrameShape(QFrame::NoFrame);
    list.resize(600, 40);
    list.addItem(QStringLiteral("\tWWW"));
    ListBoxTabStops(&list, stops);
    return list.grab().toImage();
}

// The leftmost column that differs from the background in the first row.
int firstInk(const QImage& image)
{
    // The bottom right corner serves as background: the row's text is short and the list 600
    // pixels wide, so nothing is drawn there.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    // Columns are the outer loop, so the first differing pixel found is in the leftmost inked
    // column. A blank image gives -1.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

} // namespace

TEST(ListBoxTabStops, PlacesTextAtTheStopsInDialogUnits)
{
    const QImage near = drawnTabRow({20});
    const QImage far = drawnTabRow({60});
    ASSERT_GE(firstInk(near), 0);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // One unit is a quarter of the average letter width, taken over 52 letters. With an average of
    // 8 pixels a unit is 2, so stops 20 and 60 lie 80 pixels apart. Comparing two drawings cancels
    // the text's left margin, and 1.5 pixels allow for rounding.
    const qreal unit = QFontMetricsF(QListWidget().font()).horizontalAdvance(letters) / 52.0 / 4.0;
    EXPECT_NEAR(firstInk(far) - firstInk(near), 40 * unit, 1.5);
}

TEST(ListBoxTabStops, WithoutPositionsRestoresTheDefaultStops)
{
    QListWidget list;
    list.setFrameShape(QFrame::NoFrame);
    list.resize(600, 40);
    list.addItem(QStringLiteral("\tWWW"));
    // Other stops are set first, so the second call really has something to undo. The result must
    // match stops of 32 units pixel for pixel.
    ListBoxTabStops(&list, {45, 140});
    ListBoxTabStops(&list);
    EXPECT_EQ(list.grab().toImage(), drawnTabRow({32}));
}

// --- List-view colours ---

namespace {

// Which cells of a 4-row, 3-column list are red, as rows of '0'/'1' per column.
QStringList redCells(int column, int row)
{
    QTreeWidget list;
    list.setColumnCount(3);
    for (int i = 0; i < 4; ++i)
        list.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    LvwForeColor(&list, QColor(255, 0, 0), column, row);
    QStringList rows;
    for (int i = 0; i < 4; ++i) {
        QString cells;
        for (int c = 0; c < 3; ++c)
            cells += list.topLevelItem(i)->foreground(c).color() == QColor(255, 0, 0) ? u'1' : u'0';
        rows << cells;
    }
    return rows;
}

} // namespace

TEST(LvwForeColor, ColoursTheChosenCellsOfTheChosenRows)
{
    // Columns and rows count from 1. Column 0 means the whole row, and row 0 or -1 means every
    // row, so {1, 4} colours the first cell of the last row. Numbers past the end, and column -1,
    // colour nothing.
    const struct {
        int column, row;
        QStringList red;
    } cases[] = {
        {0, 0, {"111", "111", "111", "111"}},  {0, -1, {"111", "111", "111", "111"}},
        {0, 2, {"000", "111", "000", "000"}},  {1, 0, {"100", "100", "100", "100"}},
        {1, 4, {"000", "000", "000", "100"}},  {2, 1, {"010", "000", "000", "000"}},
        {3, 3, {"000", "000", "001", "000"}},  {4, 1, {"000", "000", "000", "000"}},
        {-1, 1, {"000", "000", "000", "000"}}, {0, 5, {"000", "000", "000", "000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(redCells(c.column, c.row), c.red) << "column " << c.column << ", row " << c.row;
}

TEST(LvwForeColor, RedrawsTheListEvenWhenTheRowIsMissing)
{
    QTreeWidget list;
    for (int i = 0; i < 4; ++i)
        list.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("a")}));
    list.show();
    // Lets the first painting from show() finish before the filter is installed, so that only a
    // later repaint is counted.
    QCoreApplication::processEvents();

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            // False passes the event on, so the list still paints itself.
            return false;
        }
    } counter;
    // Item views paint on their viewport; a filter on the list itself would miss it.
    list.viewport()->installEventFilter(&counter);
    LvwForeColor(&list, Qt::red, 0, 5);
    // Repaints requested with update() are delivered as events, so they must be processed before
    // counting.
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

// --- Tiling ---

TEST(BildKacheln, TilesThePictureOverTheTargetFromItsTopLeftCorner)
{
    // The target of 30 by 12 is no multiple of 7 by 5: four tiles and two columns across, two
    // tiles and two rows down. This covers the cut tiles at the right and bottom edges as well.
    QPixmap tile(7, 5);
    tile.fill(Qt::blue);
    // The red corner pixel marks where each tile begins. The temporary painter ends with this
    // statement, so the pixmap is finished before it is used.
    QPainter(&tile).fillRect(0, 0, 1, 1, Qt::red);

    QWidget container;
    auto* source = new QLabel(&container);
    source->setPixmap(tile);
    // Moved off the corner so that the check after the call proves the function puts the label
    // back at 0,0.
    source->move(40, 30);
    QWidget target;
    target.resize(30, 12);

    BildKacheln(source, &target);

    EXPECT_EQ(source->pos(), QPoint(0, 0));
    const QImage shown = target.grab().toImage();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x) {
            const QColor expected = (x % 7 == 0 && y % 5 == 0) ? QColor(Qt::red) : QColor(Qt::blue);
            ASSERT_EQ(shown.pixelColor(x, y), expected) << x << "," << y;
        }
}

TEST(BildKacheln, LeavesTheTargetAloneWithoutAPicture)
{
    QWidget container;
    auto* source = new QLabel(&container);
    QWidget target;
    target.resize(30, 12);
    BildKacheln(source, &target);
    // Filling its own background would be the trace of a tiled target, so it must still be off.
    EXPECT_FALSE(target.autoFillBackground());
}

// --- Hover tracking ---

TEST(TrackHover, AnswersEnteredStillOverAndLeft)
{
    QWidget window;
    // A tree widget, because its viewport is a child widget that lies over it and gets the pointer
    // instead.
    auto* control = new QTreeWidget(&window);
    auto* other = new QWidget(&window);

    // The answers are 0 on entering, 2 while the pointer stays and 1 when it is elsewhere,
    // including over nothing. The state is kept per control between calls, so the order of these
    // lines matters.
    EXPECT_EQ(TrackHover(control, control), 0);
    EXPECT_EQ(TrackHover(control, control->viewport()), 2) << "a part of the control is the control";
    EXPECT_EQ(TrackHover(control, control), 2);
    EXPECT_EQ(TrackHover(control, other), 1);
    EXPECT_EQ(TrackHover(control, nullptr), 1);
    EXPECT_EQ(TrackHover(control, control), 0) << "entering again";
    EXPECT_EQ(TrackHover(other, other), 0) << "each control has its own state";
    EXPECT_EQ(TrackHover(control, control), 2);
}

TEST(TrackHover, ALeavingPointerStillReachesTheControlsMoveHandler)
{
    struct MoveCounter : QWidget {
        int moves = 0;
        void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    } control;
    control.setMouseTracking(true);

    QEvent leave(QEvent::Leave);
    // Nothing tracks the control yet, so the leave event must not cause a move.
    QCoreApplication::sendEvent(&control, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(control.moves, 0) << "an untracked control gets nothing extra";

    // From here the control counts as entered, and the next leave event brings exactly one extra
    // move, which lets its handler notice that the pointer has gone.
    ASSERT_EQ(TrackHover(&control, &control), 0);
    QCoreApplication::sendEvent(&control, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(control.moves, 1);

    // Once TrackHover has reported the pointer as gone, a further leave event adds no move.
    EXPECT_EQ(TrackHover(&control, nullptr), 1);
    QCoreApplication::sendEvent(&control, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(control.moves, 1);
}

// --- Component registration ---

namespace {

const QString fixturePath = QStringLiteral(SONAVI_REGISTER_FIXTURE);

// Asks the loaded fixture how often its registering or unregistering entry has run. If the
// function cannot be resolved the answer is -1, which no real count can be.
int calls(QLibrary& library, bool registering)
{
    using Calls = int (*)(int);
    const auto count = reinterpret_cast<Calls>(library.resolve("fixtureCalls"));
    return count ? count(registering ? 1 : 0) : -1;
}

} // namespace

TEST(RegisterServer, RunsTheEntryOfALibraryInTheProgramFolder)
{
    EXPECT_TRUE(RegisterServer(fixturePath, true));
    EXPECT_FALSE(QLibrary(fixturePath).isLoaded()) << "unloaded once its entry has run";

    // A library that another part of the program holds stays loaded for it.
    QLibrary watch(fixturePath);
    ASSERT_TRUE(watch.load()) << watch.errorString().toStdString();
    // Read after watch has loaded the library, so the same counters stay in place for the
    // comparisons below, which check the increase rather than a fixed number.
    const int before = calls(watch, true);

    EXPECT_TRUE(RegisterServer(fixturePath, true));
    EXPECT_EQ(calls(watch, true), before + 1);
    EXPECT_TRUE(RegisterServer(QFileInfo(fixturePath).fileName(), true)) << "a bare name means the program folder";
    EXPECT_EQ(calls(watch, true), before + 2);
    EXPECT_TRUE(watch.isLoaded());
    watch.unload();
}

TEST(RegisterServer, RefusesLibrariesOutsideTheProgramFolder)
{
    QTemporaryDir dir;
    // The copy is the same working library in another folder, so its place must be the reason for
    // the refusal.
    const QString copy = dir.filePath(QStringLiteral("component.so"));
    ASSERT_TRUE(QFile::copy(fixturePath, copy));
    QLibrary watch(copy);
    // Loaded by the test beforehand, so that its counter can show whether the refused call ran the
    // entry anyway.
    ASSERT_TRUE(watch.load());

    EXPECT_FALSE(RegisterServer(copy, true));
    EXPECT_EQ(calls(watch, true), 0) << "its code never ran";
    // Being in the program folder is not enough: the file must exist as well.
    EXPECT_FALSE(RegisterServer(QCoreApplication::applicationDirPath() + QStringLiteral("/fehlt.so"), true));
    EXPECT_FALSE(RegisterServer(QString(), true));
    watch.unload();
}

TEST(RegisterServer, GivesUpOnAnEntryThatRunsPastTheWaitAndKeepsItsCodeLoaded)
{
    // The fixture's unregistering entry runs until fixtureEndUnregistering is called, so this
    // short wait is sure to run out and the call reports failure.
    EXPECT_FALSE(RegisterServer(fixturePath, false, 20));

    // The caller went on while the entry still runs; it finishes on its own thread in the library that was
    // left loaded (unloading it under the running entry would crash this process).
    QLibrary watch(fixturePath);
    ASSERT_TRUE(watch.load());
    // Still 0, because the entry has not finished yet.
    EXPECT_EQ(calls(watch, false), 0);
    const auto endUnregistering = reinterpret_cast<void (*)()>(watch.resolve("fixtureEndUnregistering"));
    ASSERT_NE(endUnregistering, nullptr);
    endUnregistering();
    // The entry ends on another thread, so its count is polled; the deadline turns an entry that
    // never ends into a failed test instead of a hang.
    const QDeadlineTimer deadline(test::kGenerousWait);
    while (calls(watch, false) < 1 && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(calls(watch, false), 1);
}
