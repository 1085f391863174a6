/*
 * Prints the charts through ChartsDrucken with dialogs, printer and clock replaced by fakes, then
 * reads the resulting PDF back as text with pdftotext. A test queues its answers and file names in
 * the fakes before it prints, since the printout takes them from there on its way. The printout
 * goes on in the event loop after the call, so the tests run that loop until printoutsUnderWay()
 * is 0 and look at the PDF and the recorded questions after that. The recorded questions pile up
 * in fakes.dialogs.asked, so a test that prints more than once clears them or looks at the last
 * one.
 */
#include "automation/chartsprint.h"
#include "core/printjob.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Builds n rows already formatted as text, since the printout takes ready cells: rank 4 wide,
// counters 5 wide. The names carry the row number so that a test can tell which page a row landed
// on. The numbers are only filler; the total 1000 - i is not the sum of the counters.
QList<ChartsPrintRow> printRows(int n)
{
    QList<ChartsPrintRow> rows;
    for (int i = 1; i <= n; ++i) {
        ChartsPrintRow r;
        r.cells[0] = QString::number(i).rightJustified(4);
        r.cells[1] = QStringLiteral("Interpret%1").arg(i);
        r.cells[2] = QStringLiteral("Titel%1").arg(i);
        r.cells[3] = QStringLiteral("%1").arg(i % 7, 5);
        r.cells[4] = QStringLiteral("%1").arg(i % 5, 5);
        r.cells[5] = QStringLiteral("%1").arg(0, 5);
        r.cells[6] = QStringLiteral("%1").arg(1000 - i, 5);
        r.cells[7] = QStringLiteral("03.02.2026, 10:%1 Uhr").arg(i % 60, 2, 10, QChar('0'));
        rows.append(r);
    }
    return rows;
}

// The PDF's pages as pdftotext reads them.
QStringList pdfPages(const QString& pdf)
{
    // An empty list stands for a tool that did not end or reported an error; the callers' checks
    // on the number of pages then fail instead of reading page 0.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!test::toolEnded(p) || p.exitCode() != 0)
        return {};
    // pdftotext closes a page with a form feed, so two pages split into three pieces with an empty
    // last one. Just that one piece is removed: a blank page wrongly added at the end of the
    // printout would still be counted.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

class ChartsPrint : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        test::useFreshDataFolder(settings);
        // The header of the first page carries this date, so the expected text can be fixed.
        fakes.clock.current = QDateTime(QDate(2026, 2, 3), QTime(18, 30));
        pdf = dir.filePath("charts.pdf");
    }
    // "Charts drucken", and the printout to its end.
    void drucken(const QList<ChartsPrintRow>& rows)
    {
        ChartsDrucken(nullptr, rows, settings.DataFolder);
        // The wait must end before a caller reads the PDF or the closing message, as both come
        // from later turns of the event loop.
        EXPECT_TRUE(test::processEventsUntil([] { return printoutsUnderWay() == 0; }));
    }
    // Prints through the command with the answer Yes, without a printer, into pdf (replacing an earlier one).
    QStringList printToPdf(const QList<ChartsPrintRow>& rows)
    {
        // The first Yes answers the question about titles and pages; the second is in store for a
        // further question, as when the PDF exists from an earlier print in the same test.
        fakes.dialogs.buttons = {QMessageBox::Yes, QMessageBox::Yes};
        fakes.dialogs.fileNames = {pdf};
        drucken(rows);
        return pdfPages(pdf);
    }

    QTemporaryDir dir;
    QString pdf;
    test::FakeSeams fakes;
};

// Heights are in twentieths of a point, 1440 to the inch, so the 11 inches of US letter are 15840.
// The page count rounds up and is at least 1: 58 rows fill one page, the 59th opens a second, and
// 120 rows make 58 + 58 + 4 on three.
TEST(ChartsPages, RowsPerPageFollowThePageHeight)
{
    EXPECT_EQ(chartsRowsPerPage(16838), 58); // A4
    EXPECT_EQ(chartsRowsPerPage(15840), 54); // US letter
    EXPECT_EQ(chartsPageCount(0, 58), 1);
    EXPECT_EQ(chartsPageCount(58, 58), 1);
    EXPECT_EQ(chartsPageCount(59, 58), 2);
    EXPECT_EQ(chartsPageCount(120, 58), 3);
}

TEST_F(ChartsPrint, OneHundredTwentyTitlesOnThreePages)
{
    const QStringList pages = printToPdf(printRows(120));

    // At least three entries, not exactly three: printToPdf allows for one more question, so the
    // closing message is looked up as the last entry.
    ASSERT_GE(fakes.dialogs.asked.size(), 3);
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Sollen 120 Titel auf 3 Seiten ausgedruckt werden?");
    EXPECT_EQ(fakes.dialogs.asked[1].kind, "saveFileName");
    EXPECT_EQ(fakes.dialogs.asked.last().title, "Charts drucken");
    EXPECT_TRUE(fakes.dialogs.asked.last().text.startsWith("Charts erfolgreich als PDF-Datei gespeichert"));
    ASSERT_EQ(pages.size(), 3);
    // The date is formatted with the default locale, so the test holds whatever language the
    // machine uses. It is escaped below because the dots of a short date would match other
    // characters in a pattern.
    const QString date = QLocale().toString(QDate(2026, 2, 3), QLocale::ShortFormat);
    // pdftotext folds the three blanks after the page number.
    EXPECT_TRUE(pages[0].contains(
        QRegularExpression("^\\s*Seite 1\\s+Die meistgespielten Titel - Sonavi Charts vom " +
                           QRegularExpression::escape(date))))
        << pages[0].left(200).toStdString();
    // The exact header with its three blanks is checked on the function itself, because the text
    // taken from the PDF no longer shows them.
    EXPECT_EQ(chartsFirstPageHeader(QDate(2026, 2, 3)),
              "Seite 1   Die meistgespielten Titel - Sonavi Charts vom " + date);
    EXPECT_TRUE(pages[1].trimmed().startsWith("Seite 2"));
    EXPECT_TRUE(pages[2].trimmed().startsWith("Seite 3"));
    EXPECT_FALSE(pages[1].contains("Sonavi Charts vom"));
    // With 58 rows to a page, page 2 runs from 59 to 58 + 58 = 116 and page 3 holds the remaining
    // four.
    const int firstOnPage[] = {1, 59, 117};
    const int lastOnPage[] = {58, 116, 120};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        for (const char* heading :
             {"Platz", "Interpret", "Titel", "Player1", "Player2", "Archiv", "Gesamt", "Zuletzt Gespielt"})
            EXPECT_TRUE(pages[p].contains(QLatin1String(heading)));
        EXPECT_FALSE(pages[p].contains("> ")); // no header marks of the viewer
        // The blank after the number ends the match: without it "Interpret1" would also be found
        // in Interpret10 or Interpret117.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Interpret%1 ").arg(firstOnPage[p])));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Interpret%1 ").arg(lastOnPage[p])));
        EXPECT_FALSE(pages[p].contains(QStringLiteral("Interpret%1 ").arg(lastOnPage[p] + 1)));
    }
    EXPECT_TRUE(pages[2].contains("03.02.2026, 10:00 Uhr")); // row 120
}

TEST_F(ChartsPrint, EmptyAndSingleCharts)
{
    // No rows still give one page with header and column headings, which is why the question
    // speaks of 0 titles on 1 page.
    QStringList pages = printToPdf({});
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Sollen 0 Titel auf 1 Seiten ausgedruckt werden?");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Seite 1"));
    EXPECT_TRUE(pages[0].contains("Zuletzt Gespielt"));

    // Without this, asked[0] would still be the question of the empty printout.
    fakes.dialogs.asked.clear();
    QList<ChartsPrintRow> one = printRows(1);
    one[0].cells[1] = QString(30, QChar('i')); // prints its first 25 (narrow letters stay in the column)
    one[0].cells[2] = QString(40, QChar('l')); // prints its first 35
    pages = printToPdf(one);
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Sollen 1 Titel auf 1 Seiten ausgedruckt werden?");
    ASSERT_EQ(pages.size(), 1);
    // The blank after the 25th letter shows that the cell ends there, and the search for 26 in a
    // row shows that nothing of the rest was printed.
    EXPECT_TRUE(pages[0].contains(QString(25, QChar('i')) + " "));
    EXPECT_FALSE(pages[0].contains(QString(26, QChar('i'))));
    EXPECT_TRUE(pages[0].contains(QString(35, QChar('l'))));
    EXPECT_FALSE(pages[0].contains(QString(36, QChar('l'))));
    EXPECT_TRUE(pages[0].contains("03.02.2026, 10:01 Uhr"));
}

TEST_F(ChartsPrint, NoPrintsNothingAndFailuresAreReported)
{
    fakes.dialogs.buttons = {QMessageBox::No};
    drucken(printRows(3));
    // One entry means that after No neither a file dialog nor a closing message follows.
    EXPECT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));

    // No printer and no file chosen.
    fakes.dialogs.asked.clear();
    fakes.dialogs.buttons = {QMessageBox::Yes};
    drucken(printRows(3));
    // The three entries are the question, the file dialog and the closing message: choosing no
    // file is reported, not passed over in silence.
    ASSERT_EQ(fakes.dialogs.asked.size(), 3);
    EXPECT_TRUE(fakes.dialogs.asked[2].text.startsWith("Die Charts wurden nicht gedruckt."));

    // A file that cannot be written.
    fakes.dialogs.asked.clear();
    fakes.dialogs.buttons = {QMessageBox::Yes};
    fakes.dialogs.fileNames = {dir.filePath("no/such/folder/charts.pdf")};
    drucken(printRows(3));
    ASSERT_EQ(fakes.dialogs.asked.size(), 3);
    EXPECT_TRUE(fakes.dialogs.asked[2].text.startsWith("Die Charts wurden nicht gedruckt."));
    EXPECT_TRUE(fakes.dialogs.asked[2].text.contains("charts.pdf"));
}

// The printout shares the PDF's working file with the other printouts: a full disk keeps an earlier PDF and is said.
TEST_F(ChartsPrint, AFullDiskKeepsTheEarlierPdfAndSaysSo)
{
    test::FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    pdf = disk.path() + "/charts.pdf";
    // The content need not be a real PDF, as it is compared byte by byte and not opened by a
    // reader.
    const QByteArray earlier = "%PDF-1.4\n" + QByteArray(3000, 'x') + "\n%%EOF\n";
    {
        // The inner block closes the file, so its bytes reach the disk before the disk is filled.
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    disk.fill(test::bytesLeft(test::SpaceLeft::ALittle));
    printToPdf(printRows(59));
    disk.release();
    EXPECT_EQ(test::readAll(pdf), earlier);
    const QString said = fakes.dialogs.asked.last().text;
    EXPECT_TRUE(said.startsWith("Die Charts wurden nicht gedruckt.")) << said.toStdString();
    EXPECT_TRUE(said.contains("Der Datenträger ist voll")) << said.toStdString();
    // Hidden files are listed too, so a working file left behind beside the PDF would show up
    // here.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"charts.pdf"});
}

// The data folder, where the PDF is laid out, fails while the chosen folder has room: the message names the data
// folder and why, when the working file cannot be made and when it cannot be written.
TEST_F(ChartsPrint, AFailingDataFolderIsNamedWithItsReason)
{
    for (const bool noInode : {false, true}) {
        SCOPED_TRACE(noInode ? "kein Platz für eine neue Datei" : "voll");
        // The disk belongs to one pass of the loop and is set up anew for the second, so the two
        // failures do not mix.
        test::FullDisk disk(settings.DataFolder + "/Ausdruck", 512, 32);
        FULL_DISK_OR_SKIP(disk);
        if (noInode)
            disk.takeInodes();
        else
            disk.fill();
        fakes.dialogs.buttons = {QMessageBox::Yes};
        fakes.dialogs.fileNames = {pdf};
        // Called directly instead of through drucken(), which would pass settings.DataFolder; here
        // the full disk has to be the data folder while pdf lies in a folder with room.
        ChartsDrucken(nullptr, printRows(59), disk.path());
        EXPECT_TRUE(test::processEventsUntil([] { return printoutsUnderWay() == 0; }));
        // The entries of the first pass are not cleared, hence the last one.
        EXPECT_EQ(fakes.dialogs.asked.last().text.toStdString(),
                  QStringLiteral("Die Charts wurden nicht gedruckt.\nDie PDF-Datei \"%1\" konnte nicht im Datenordner "
                                 "\"%2\" vorbereitet werden: %3.")
                      .arg(pdf, disk.path(),
                           noInode ? "Der Datenträger kann keine weiteren Dateien aufnehmen" : "Der Datenträger ist voll")
                      .toStdString());
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(ChartsPrint, TheDefaultPrinterIsUsedWithoutADialog)
{
    fakes.printers.available = true;
    // The fake printer prints into this file, so its pages can be read like those of a saved PDF.
    fakes.printers.pdfPath = pdf;
    fakes.dialogs.buttons = {QMessageBox::Yes};
    drucken(printRows(59));

    // Two entries, the question and the closing message: with a printer available no file dialog
    // comes between them.
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Sollen 59 Titel auf 2 Seiten ausgedruckt werden?");
    EXPECT_EQ(fakes.dialogs.asked[1].text, "Charts erfolgreich zum Drucker gesendet");
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains("Interpret59 "));
    EXPECT_FALSE(pages[0].contains("Interpret59 "));
}

// The window's timers run between the pages: the closing message comes only after several turns of the event loop.
TEST_F(ChartsPrint, TheWindowAnswersBetweenThePages)
{
    fakes.printers.available = true;
    fakes.printers.pdfPath = pdf;
    fakes.dialogs.buttons = {QMessageBox::Yes};
    int turnsBeforeTheMessage = 0;
    QTimer watch;
    watch.setInterval(0);
    // A timer with interval 0 fires once per turn of the event loop. It adds 1 while only the
    // question has been asked and 0 once the closing message is there as the second entry.
    QObject::connect(&watch, &QTimer::timeout, [&] { turnsBeforeTheMessage += fakes.dialogs.asked.size() < 2; });
    watch.start();
    drucken(printRows(240)); // 5 pages
    // 240 rows at 58 to a page need five pages, which leaves four gaps between pages in which the
    // loop can turn.
    EXPECT_GE(turnsBeforeTheMessage, 4);
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[1].text, "Charts erfolgreich zum Drucker gesendet");
    EXPECT_EQ(pdfPages(pdf).size(), 5);
}

} // namespace
