/*
 * Checks the bytes the window state and grid layout are stored as, what reading them gives back,
 * and where a stored window frame is placed on the present screens. The state tests share a
 * fixture with a data folder of its own, and either write through the functions under test or put
 * raw bytes in place and read those. Both files hold one line of comma-separated values ended by
 * CRLF, with texts in quotes and numbers bare, so a value's position alone says what it is. The
 * placement test needs neither folder nor files.
 */
#include "core/statefiles.h"
#include "core/windowplace.h"
#include "support/data_folder.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace sonavi;
using sonavi::test::fileBytes;

namespace {

// WriteOnly empties a file that is already there, so the bytes given become its whole content. A
// short write counts as failure, and the file is closed on return, before the test reads it.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class StateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        sonavi::test::useFreshDataFolder(settings);
        // German writes a decimal comma, and the comma also separates the values here: a number
        // formatted by the default locale could split into two fields.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // The default locale belongs to the whole process, so without this the tests that run later
    // would inherit the German one.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    Config settings;
};

// Nothing has been written to the fresh folder yet, so these values come from the readers' own
// defaults.
TEST_F(StateFiles, FirstStartDefaults)
{
    const WindowState s = readWindowState(settings);
    EXPECT_EQ(s.WindowWidth.toInt(), 11000);
    EXPECT_EQ(s.WindowHeight.toInt(), 8000);
    EXPECT_EQ(s.WindowTop.toInt(), 0);
    EXPECT_EQ(s.ImportFolder.toString(), settings.DataFolder);
    EXPECT_FALSE(isContinuousPlayOn(s));
    EXPECT_FALSE(isMixerAutomaticOn(s));

    const GridLayout g = readGridLayout(settings);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g.ColumnWidth[i].toInt(), kDefaultColumnWidths[i]);
    EXPECT_EQ(g.RowHeight.toInt(), 220);
    EXPECT_EQ(g.ArchivPfad.toString(), settings.DataFolder + "/Musikarchiv/default.mav");
    EXPECT_EQ(g.WiedergabelistePfad.toString(), settings.DataFolder + "/Wiedergabeliste/default.mav");
}

TEST_F(StateFiles, WindowStateGoldenBytesAndRoundTrip)
{
    WindowState s = readWindowState(settings);
    s.ImportFolder = QStringLiteral("/musik/Böhse Onkelz");
    // The geometry is stored times 15 and in another order than it is passed: left 10, top 20,
    // width 800, height 600 become width 12000, height 9000, top 300, left 150.
    takeWindowGeometry(s, 10, 20, 800, 600);
    s.ContinuousPlay = QStringLiteral("kontinuierlich");
    s.MixerAutomatic = 1;
    ASSERT_TRUE(writeWindowState(settings, s));
    EXPECT_EQ(fileBytes(windowStatePath(settings)),
              QByteArray("40,40,\"/musik/B\xc3\xb6hse Onkelz\",12000,9000,300,150,\"kontinuierlich\",1\r\n"));

    const WindowState back = readWindowState(settings);
    EXPECT_EQ(back.ImportFolder.toString(), "/musik/Böhse Onkelz");
    EXPECT_EQ(back.WindowLeft.toInt(), 150);
    EXPECT_TRUE(isContinuousPlayOn(back));
    EXPECT_TRUE(isMixerAutomaticOn(back));

    // The kind of value decides the form: the number 0 is written bare, an empty text as a pair of
    // quotes.
    s.ContinuousPlay = 0;
    s.MixerAutomatic = QString();
    writeWindowState(settings, s);
    EXPECT_TRUE(fileBytes(windowStatePath(settings)).endsWith(",0,\"\"\r\n"));
}

TEST_F(StateFiles, AMissingLastValueReadsAsEmpty)
{
    // Eight values instead of nine: the eight present still count, and the missing one reads as
    // invalid, not as 0.
    ASSERT_TRUE(writeBytes(windowStatePath(settings), "40,40,\"/x\",11000,8000,0,0,\"kontinuierlich\"\r\n"));
    const WindowState s = readWindowState(settings);
    EXPECT_TRUE(isContinuousPlayOn(s));
    EXPECT_FALSE(s.MixerAutomatic.isValid());
}

TEST_F(StateFiles, NumbersThatAreNotFiniteOrDoNotFitTakeTheDefaults)
{
    // The size falls back to its defaults, but top and left have none here and stay invalid. 1e12
    // is finite, yet beyond what a 32-bit int holds.
    ASSERT_TRUE(writeBytes(windowStatePath(settings), "40,40,\"/x\",nan,1e300,-inf,1e12,0,\"\"\r\n"));
    const WindowState s = readWindowState(settings);
    EXPECT_EQ(s.WindowWidth.toInt(), 11000);
    EXPECT_EQ(s.WindowHeight.toInt(), 8000);
    EXPECT_FALSE(s.WindowTop.isValid());
    EXPECT_FALSE(s.WindowLeft.isValid());

    // Each value is judged by itself: the four bad widths and the bad row height take their
    // defaults, while the good width 100 behind them is kept.
    ASSERT_TRUE(writeBytes(gridLayoutPath(settings), "4,nan,inf,-inf,1e300,100,200,300,400,nan,\"\",\"\"\r\n"));
    const GridLayout g = readGridLayout(settings);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.ColumnWidth[i].toInt(), kDefaultColumnWidths[i]) << i;
    EXPECT_EQ(g.ColumnWidth[4].toInt(), 100);
    EXPECT_EQ(g.RowHeight.toInt(), 220);
}

TEST_F(StateFiles, GridLayoutGoldenBytesStoreTheDefaultPlaylistPath)
{
    GridLayout g = readGridLayout(settings);
    g.Value1 = 4;
    g.ColumnWidth[0] = 3100;
    g.RowHeight = 240.0f;
    g.ArchivPfad = QStringLiteral("/daten/archiv.mav");
    // This path does not reach the file: the writer puts the default playlist path in its place,
    // as the expected bytes show.
    g.WiedergabelistePfad = QStringLiteral("/anderswo.mav");
    ASSERT_TRUE(writeGridLayout(settings, g));
    EXPECT_EQ(fileBytes(gridLayoutPath(settings)),
              ("4,3100,2500,800,1000,1000,1000,500,600,240,\"/daten/archiv.mav\",\"" + settings.DataFolder +
               "/Wiedergabeliste/default.mav\"\r\n").toUtf8());
    EXPECT_EQ(readGridLayout(settings).ColumnWidth[0].toInt(), 3100);
}

TEST_F(StateFiles, TextsWithQuotesAndCommasReadBackUnchanged)
{
    // Texts that imitate the file's own syntax: a quote followed by a comma looks like the end of
    // a field, a line break like the end of the line, and a quote at the very end meets the
    // closing one.
    const QString folders[] {QStringLiteral("/m/Best \"of\", 2024"), QStringLiteral("/m/a\", b"),
                             QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral("/m/end\""),
                             QStringLiteral("/m/zwei\r\nZeilen")};
    for (const QString& folder : folders) {
        WindowState s = readWindowState(settings);
        s.ImportFolder = folder;
        takeWindowGeometry(s, 10, 20, 800, 600);
        s.ContinuousPlay = QStringLiteral("kontinuierlich");
        ASSERT_TRUE(writeWindowState(settings, s));
        const WindowState back = readWindowState(settings);
        EXPECT_EQ(back.ImportFolder.toString(), folder);
        // The values behind the folder are checked too, since a text ended too early or too late
        // would shift them all.
        EXPECT_EQ(back.WindowWidth.toInt(), 12000) << folder.toStdString();
        EXPECT_EQ(back.WindowLeft.toInt(), 150) << folder.toStdString();
        EXPECT_TRUE(isContinuousPlayOn(back)) << folder.toStdString();

        GridLayout g = readGridLayout(settings);
        g.ArchivPfad = folder + QStringLiteral("/a.mav");
        ASSERT_TRUE(writeGridLayout(settings, g));
        const GridLayout gBack = readGridLayout(settings);
        EXPECT_EQ(gBack.ArchivPfad.toString(), folder + QStringLiteral("/a.mav"));
        // The playlist path is the last field, right behind the archive path, so it shows whether
        // that one ended where it should.
        EXPECT_EQ(gBack.WiedergabelistePfad.toString(), defaultPlaylistDatabasePath(settings)) << folder.toStdString();
    }
    // A quote inside a text is written doubled.
    WindowState s = readWindowState(settings);
    s.ImportFolder = QStringLiteral("/m/Best \"of\", 2024");
    ASSERT_TRUE(writeWindowState(settings, s));
    // The commas around the expected text pin down both ends of the field; the comma inside the
    // quotes stays as it is.
    EXPECT_TRUE(fileBytes(windowStatePath(settings)).contains(",\"/m/Best \"\"of\"\", 2024\","));
}

// A window's frame goes back where it was as long as it lies whole on the screens, else onto a screen.
TEST(WindowPlace, TheFrameStaysWhereItWasOrIsMovedOntoAScreen)
{
    const QRect left(0, 0, 1920, 1050); // available areas, a panel below
    const QRect right(1920, 0, 1280, 1024);
    // A frame that does not lie whole on the screens moves just far enough: off the right edge, x
    // becomes 1920 - 800 = 1120; below the panel, y becomes 1050 - 600 = 450. Lying across two
    // screens counts as whole, so x 1500 stays. From x 1900, 780 of 800 columns are on the second
    // screen, which therefore takes the frame at 1920, 0.
    const struct {
        const char* name;
        QRect frame;
        QList<QRect> screens;
        QPoint placed;
    } cases[] = {
        {"where it was", QRect(100, 50, 800, 600), {left}, {100, 50}},
        {"title bar above the screen", QRect(100, -20, 800, 600), {left}, {100, 0}},
        {"partly off the right edge", QRect(1800, 100, 800, 600), {left}, {1120, 100}},
        {"its bottom edge below the panel", QRect(100, 500, 800, 600), {left}, {100, 450}},
        {"off the right edge", QRect(1850, 100, 800, 600), {left}, {1120, 100}},
        {"below the panel", QRect(100, 1040, 800, 600), {left}, {100, 450}},
        {"on the second screen", QRect(2000, 100, 800, 600), {left, right}, {2000, 100}},
        {"across both screens", QRect(1500, 100, 800, 600), {left, right}, {1500, 100}},
        {"on a screen that is gone", QRect(2000, 100, 800, 600), {left}, {1120, 100}},
        {"larger than the screen", QRect(-50, -30, 2500, 1200), {left}, {0, 0}},
        {"mostly on the second", QRect(1900, -40, 800, 600), {left, right}, {1920, 0}},
    };
    for (const auto& c : cases) {
        const QRect placed = placeWindowFrame(c.frame, c.screens);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.name;
        // Only the position may change: even the frame of 2500 x 1200, larger than the screen,
        // keeps its size and is put at the top left corner.
        EXPECT_EQ(placed.size(), c.frame.size()) << c.name;
    }
}
