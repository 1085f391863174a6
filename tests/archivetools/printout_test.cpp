// The archive and playlist printouts, printed into PDF files and read back with pdftotext.
#include "archivetools_fixture.h"

#include "archivetools/frmPrint.h"
#include "archivetools/playlistprint.h"
#include "cd/killedrunleftovers.h"
#include "core/printjob.h"
#include "core/printtarget.h"
#include "support/audio_fixtures.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/full_disk.h"
#include "support/textfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <unistd.h>

namespace sonavi::test {
namespace {

// The pages of a PDF file as text.
QStringList pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(toolEnded(process));
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The record lines of each page, by the marker each cell of the test's records starts with.
QList<int> rowsPerPage(const QStringList& pages, const QString& marker)
{
    QList<int> rows;
    for (const QString& page : pages)
        rows << static_cast<int>(page.count(marker));
    return rows;
}

// The status line while the second page is laid out; it stays while a test holds the printout before the third.
const QString pageTwoStatus = QStringLiteral("Seite 2 wurde an den Drucker gesendet...");

// Runs the event loop until no printout is under way any more.
void waitForPrintouts()
{
    ASSERT_TRUE(processEventsUntil([] { return printoutsUnderWay() == 0; }));
}

class ArchivePrintoutTest : public ArchiveToolsTest {
protected:
    void SetUp() override
    {
        ArchiveToolsTest::SetUp();
        pdf = QDir::homePath() + QStringLiteral("/archiv.pdf");
        fakes.printers.available = true;
        fakes.printers.pdfPath = pdf;
    }
    void TearDown() override
    {
        holdPrintoutsFrom(0);
        delete window.data();
        ArchiveToolsTest::TearDown();
    }
    void addRecords(int n)
    {
        archiveDatabase().beginBatch();
        for (int i = 1; i <= n; ++i)
            addRecord(QStringLiteral("T%1").arg(1000 + i), QStringLiteral("A%1").arg(1000 + i));
        archiveDatabase().endBatch();
    }
    frmPrint& openDialog()
    {
        window = new frmPrint(openData1(), nullptr, settings.DataFolder);
        return *window;
    }
    // "Drucken", and the printout to its end.
    static void print(frmPrint& dialog)
    {
        dialog.Command1_Click();
        waitForPrintouts();
    }

    QString pdf;
    QPointer<frmPrint> window;
};

TEST_F(ArchivePrintoutTest, PagesInEachOrientation)
{
    struct Case {
        int records;
        bool landscape;
        QList<int> rows;
    };
    const std::vector<Case> cases = {
        {0, false, {0}}, {64, false, {64}}, {65, false, {64, 1}}, {130, false, {64, 65, 1}},
        {0, true, {0}},  {64, true, {41, 23}}, {65, true, {41, 24}}, {130, true, {41, 42, 42, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << (c.landscape ? " landscape" : " portrait"));
        freshArchive();
        addRecords(c.records);
        QFile::remove(pdf);
        frmPrint& dialog = openDialog();
        dialog.chkQuerformat->setChecked(c.landscape);
        dialog.cboSpalte[2]->setCurrentText(QStringLiteral("Titel"));
        EXPECT_EQ(dialog.lblSeitenanzahl->text().toInt(), c.rows.size());
        print(dialog);
        EXPECT_EQ(dialog.lblStatus->text(), QStringLiteral("Daten wurden erfolgreich an den Drucker gesendet."));
        const QStringList pages = pdfPages(pdf);
        EXPECT_EQ(rowsPerPage(pages, QStringLiteral("A1")), c.rows);
        EXPECT_EQ(rowsPerPage(pages, QStringLiteral("T1")), c.rows);
        for (int p = 0; p < pages.size(); ++p) {
            // pdftotext gives the three blanks after the page number as one.
            const QString head = pages[p].trimmed().section(u'\n', 0, 0).simplified();
            EXPECT_TRUE(head.startsWith(QStringLiteral("Seite %1 Ausdruck vom ").arg(p + 1))) << head.toStdString();
            EXPECT_TRUE(head.endsWith(QStringLiteral(" - Musikarchiv")));
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Interpret")) && pages[p].contains(QStringLiteral("Titel")));
        }
        delete window.data();
    }
}

TEST_F(ArchivePrintoutTest, SwitchedOffColumnAndLongCells)
{
    addRecords(3);
    addRecord(QStringLiteral("T999"), QString(200, u'L'));
    frmPrint& dialog = openDialog();
    print(dialog);
    const QString text = pdfPages(pdf).join(u'\f');
    EXPECT_FALSE(text.contains(QStringLiteral("Titel")));
    EXPECT_FALSE(text.contains(QStringLiteral("T100")));
    EXPECT_TRUE(text.contains(QStringLiteral("A1003")));
    EXPECT_TRUE(text.contains(QStringLiteral("LLL...")));
    EXPECT_FALSE(text.contains(QString(100, u'L')));
}

// A long printout lays out a page each turn of the event loop: the window's timers run between its pages, the
// status line shows the page it has come to, and the dialog takes no input until the printout has ended.
TEST_F(ArchivePrintoutTest, TheWindowAnswersBetweenThePages)
{
    addRecords(200); // 4 pages
    frmPrint& dialog = openDialog();
    holdPrintoutsFrom(3);
    dialog.Command1_Click();
    ASSERT_TRUE(processEventsUntil([&] { return dialog.lblStatus->text() == pageTwoStatus; }));
    EXPECT_TRUE(aTimerFires());
    EXPECT_EQ(dialog.lblStatus->text(), pageTwoStatus);
    EXPECT_EQ(printoutsUnderWay(), 1);
    EXPECT_FALSE(dialog.Command1->isEnabled());
    holdPrintoutsFrom(0);
    waitForPrintouts();
    EXPECT_EQ(dialog.lblStatus->text(), QStringLiteral("Daten wurden erfolgreich an den Drucker gesendet."));
    EXPECT_TRUE(dialog.Command1->isEnabled());
    EXPECT_EQ(pdfPages(pdf).size(), 4);
}

// The PDF's working files, in the data folder while the pages are laid out.
QStringList pdfWorkingFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.sonavi-*.pdf")}, QDir::Files | QDir::Hidden);
}

// Closing the dialog gives a printout under way up: no PDF comes, and neither its working file nor its note stays;
// nothing is written into the chosen folder before the pages are done.
TEST_F(ArchivePrintoutTest, ClosingTheDialogGivesThePrintoutUp)
{
    addRecords(200); // 4 pages
    fakes.printers.available = false;
    const QString folder = QDir::homePath() + QStringLiteral("/Ausdrucke");
    ASSERT_TRUE(QDir().mkpath(folder));
    fakes.dialogs.fileNames.push_back(folder + QStringLiteral("/archiv.pdf"));
    frmPrint& dialog = openDialog();
    holdPrintoutsFrom(3);
    dialog.Command1_Click();
    ASSERT_TRUE(processEventsUntil([&] { return dialog.lblStatus->text() == pageTwoStatus; }));
    ASSERT_EQ(pdfWorkingFiles(settings.DataFolder).size(), 1) << "the working file";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    dialog.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(printoutsUnderWay(), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(pdfWorkingFiles(settings.DataFolder), QStringList());
    EXPECT_EQ(QDir(settings.DataFolder).entryList({QStringLiteral(".sonavi-leftovers-*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// With a decimal point a width has fifteen digits: its box shows as many as it holds, from the left, and
// the whole width in its tooltip.
TEST_F(ArchivePrintoutTest, WidthBoxesShowTheirStartWhole)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    addRecords(1);
    frmPrint& dialog = openDialog();
    dialog.show();
    for (int i = 1; i <= ArchivePrintSetup::Columns; ++i) {
        QLabel* box = dialog.lblEBreite[i];
        EXPECT_EQ(clippedTexts(box), "") << i;
        EXPECT_TRUE(box->toolTip().startsWith(box->text())) << i;
        EXPECT_TRUE(box->text().contains(u'.')) << "the box has room for decimals";
    }
    EXPECT_EQ(dialog.lblEBreite[1]->toolTip(), QStringLiteral("1111.11111111111"));
    QLocale::setDefault(before);
}

TEST_F(ArchivePrintoutTest, PrinterThatTakesNothingIsReported)
{
    addRecords(2);
    fakes.printers.pdfPath = QDir::homePath() + QStringLiteral("/no/such/folder/archiv.pdf");
    frmPrint& dialog = openDialog();
    print(dialog);
    EXPECT_EQ(dialog.lblStatus->text(), QStringLiteral("Fehler, das Daten konnten nicht an den Drucker gesendet werden!"));
}

// Without a printer, on a full disk: no PDF is left empty or torn under the chosen name, an earlier one stays
// byte for byte, no success is shown, and the printout works once there is space again.
struct FullDiskPrintCase {
    SpaceLeft left;
    bool earlier;
};
constexpr FullDiskPrintCase FullDiskPrintCases[] {
    {SpaceLeft::Nothing, false}, {SpaceLeft::Nothing, true}, {SpaceLeft::ALittle, false}, {SpaceLeft::ALittle, true}};

// A PDF of the user's that a failed printout must not touch.
QByteArray putEarlierPdf(const QString& path)
{
    const QByteArray bytes = "%PDF-1.4\n" + QByteArray(3000, 'x') + "\n%%EOF\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return bytes;
}

TEST_F(ArchivePrintoutTest, AFullDiskKeepsTheEarlierPdfAndSaysSo)
{
    addRecords(200);
    fakes.printers.available = false;
    for (const FullDiskPrintCase& c : FullDiskPrintCases) {
        SCOPED_TRACE(testing::Message() << spaceLeftName(c.left) << (c.earlier ? ", frühere Datei" : ""));
        FullDisk disk({}, 512);
        FULL_DISK_OR_SKIP(disk);
        const QString target = disk.path() + QStringLiteral("/archiv.pdf");
        const QByteArray before = c.earlier ? putEarlierPdf(target) : QByteArray();
        disk.fill(bytesLeft(c.left));
        fakes.dialogs.fileNames.push_back(target);
        fakes.dialogs.buttons = {QMessageBox::Yes}; // the dialog's question whether to replace it
        frmPrint& dialog = openDialog();
        print(dialog);
        EXPECT_TRUE(dialog.lblStatus->text().contains(QStringLiteral("Der Datenträger ist voll")))
            << dialog.lblStatus->text().toStdString();
        EXPECT_EQ(QFileInfo::exists(target), c.earlier);
        EXPECT_EQ(fileBytes(target), before);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), c.earlier ? 2 : 1);

        disk.release();
        fakes.dialogs.fileNames.push_back(target);
        fakes.dialogs.buttons = {QMessageBox::Yes};
        print(dialog);
        EXPECT_EQ(dialog.lblStatus->text(), QStringLiteral("Daten wurden erfolgreich an den Drucker gesendet."));
        EXPECT_EQ(pdfPages(target).size(), 4);
        delete window.data();
    }
}

// How the data folder fails a PDF printout laid out in its working file.
enum class DataFolderFault { Full, ALittleLeft, NoInode, ReadOnly };
struct DataFolderFaultCase {
    DataFolderFault fault;
    const char* name;
    const char* reason;
};
constexpr DataFolderFaultCase DataFolderFaultCases[] {
    {DataFolderFault::Full, "voll beim Schreiben", "Der Datenträger ist voll"},
    {DataFolderFault::ALittleLeft, "voll mitten im Schreiben", "Der Datenträger ist voll"},
    {DataFolderFault::NoInode, "kein Platz für eine neue Datei", "Der Datenträger kann keine weiteren Dateien aufnehmen"},
    {DataFolderFault::ReadOnly, "schreibgeschützt", "Der Datenträger ist schreibgeschützt"},
};

void failDataFolder(FullDisk& disk, DataFolderFault fault)
{
    switch (fault) {
    case DataFolderFault::Full:
        return disk.fill();
    case DataFolderFault::ALittleLeft:
        return disk.fill(bytesLeft(SpaceLeft::ALittle));
    case DataFolderFault::NoInode:
        return disk.takeInodes();
    case DataFolderFault::ReadOnly:
        return disk.makeReadOnly();
    }
}

// The message of a PDF printout that failed in the data folder.
QString dataFolderFailure(const QString& pdf, const QString& folder, const char* reason)
{
    return QStringLiteral("Die PDF-Datei \"%1\" konnte nicht im Datenordner \"%2\" vorbereitet werden: %3.")
        .arg(pdf, folder, QString::fromUtf8(reason));
}

// The data folder fails and the chosen folder has room: the status line names the data folder and why, whether
// the working file could not be made or not be written, and the chosen file is not touched.
TEST_F(ArchivePrintoutTest, AFailingDataFolderIsNamedWithItsReason)
{
    addRecords(200);
    fakes.printers.available = false;
    for (const DataFolderFaultCase& c : DataFolderFaultCases) {
        SCOPED_TRACE(c.name);
        FullDisk disk(settings.DataFolder + QStringLiteral("/Ausdruck"), 512, 32);
        FULL_DISK_OR_SKIP(disk);
        failDataFolder(disk, c.fault);
        fakes.dialogs.fileNames.push_back(pdf);
        window = new frmPrint(openData1(), nullptr, disk.path());
        print(*window);
        EXPECT_EQ(window->lblStatus->text().toStdString(), dataFolderFailure(pdf, disk.path(), c.reason).toStdString());
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(pdfWorkingFiles(disk.path()), QStringList());
        delete window.data();
    }
}

class PlaylistPrintoutTest : public ::testing::Test {
protected:
    QList<PlaylistPrintRow> rows(int n) const
    {
        QList<PlaylistPrintRow> out;
        for (int i = 1; i <= n; ++i)
            out.append({QStringLiteral("T%1").arg(i), QStringLiteral("R%1").arg(i), QStringLiteral("03:2%1").arg(i % 10), {}});
        return out;
    }
    // "&Drucken" of list, and the printout to its end.
    void print(const QList<PlaylistPrintRow>& printed, int list)
    {
        WLDrucken_Click(nullptr, printed, list, dataFolder);
        waitForPrintouts();
    }
    FakeSeams fakes;
    Config settings;
    QString dataFolder = useFreshDataFolder(settings);
    QString pdf = QDir::homePath() + QStringLiteral("/liste.pdf");
};

TEST_F(PlaylistPrintoutTest, PagesOfFiftyNineThenSixty)
{
    fakes.printers.available = true;
    fakes.printers.pdfPath = pdf;
    struct Case {
        int rows;
        QList<int> perPage;
    };
    for (const Case& c : {Case {59, {59}}, Case {60, {59, 1}}, Case {120, {59, 60, 1}}}) {
        SCOPED_TRACE(c.rows);
        fakes.dialogs.asked.clear();
        QFile::remove(pdf);
        print(rows(c.rows), 2);
        ASSERT_EQ(fakes.dialogs.asked.size(), 2);
        EXPECT_EQ(fakes.dialogs.asked[0].text,
                  QStringLiteral("Sollen %1 Titel auf %2 Seiten ausgedruckt werden?").arg(c.rows).arg(c.perPage.size()));
        EXPECT_EQ(fakes.dialogs.asked[1].text, QStringLiteral("Datensätze erfolgreich zum Drucker gesendet"));
        EXPECT_EQ(fakes.dialogs.asked[1].title, QStringLiteral("Datensatz drucken"));
        const QStringList pages = pdfPages(pdf);
        EXPECT_EQ(rowsPerPage(pages, QStringLiteral("R")), c.perPage);
        const QString first = pages[0].trimmed().section(u'\n', 0, 0).simplified();
        EXPECT_TRUE(first.startsWith(QStringLiteral("Seite 1 Ausdruck vom ")));
        EXPECT_TRUE(first.endsWith(QStringLiteral(" - Wiedergabeliste 2")));
        for (int p = 1; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].trimmed().section(u'\n', 0, 0).trimmed(), QStringLiteral("Seite %1").arg(p + 1));
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Interpret")));
        }
    }
}

TEST_F(PlaylistPrintoutTest, NoPrintsNothing)
{
    fakes.printers.available = true;
    fakes.printers.pdfPath = pdf;
    fakes.dialogs.buttons.push_back(QMessageBox::No);
    print(rows(3), 1);
    EXPECT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The window's timers run between the pages: the closing message comes only after several turns of the event loop.
TEST_F(PlaylistPrintoutTest, TheWindowAnswersBetweenThePages)
{
    fakes.printers.available = true;
    fakes.printers.pdfPath = pdf;
    int turnsBeforeTheMessage = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] { turnsBeforeTheMessage += fakes.dialogs.asked.size() < 2; });
    watch.start();
    print(rows(240), 1); // 5 pages
    EXPECT_GE(turnsBeforeTheMessage, 4);
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[1].text, QStringLiteral("Datensätze erfolgreich zum Drucker gesendet"));
    EXPECT_EQ(pdfPages(pdf).size(), 5);
}

TEST_F(PlaylistPrintoutTest, WithoutPrinterIntoTheChosenPdfOrAFailure)
{
    fakes.dialogs.fileNames.push_back(pdf);
    print(rows(3), 1);
    EXPECT_EQ(rowsPerPage(pdfPages(pdf), QStringLiteral("R")), QList<int> {3});

    fakes.dialogs.asked.clear();
    fakes.dialogs.fileNames.push_back(QDir::homePath() + QStringLiteral("/no/such/folder/x.pdf"));
    print(rows(3), 1);
    ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
    EXPECT_TRUE(fakes.dialogs.asked.last().text.startsWith(
        QStringLiteral("Die Datensätze konnten nicht zum Drucker gesendet werden.")));
}

TEST_F(PlaylistPrintoutTest, AFullDiskKeepsTheEarlierPdfAndSaysSo)
{
    for (const FullDiskPrintCase& c : FullDiskPrintCases) {
        SCOPED_TRACE(testing::Message() << spaceLeftName(c.left) << (c.earlier ? ", frühere Datei" : ""));
        FullDisk disk({}, 512);
        FULL_DISK_OR_SKIP(disk);
        const QString target = disk.path() + QStringLiteral("/liste.pdf");
        const QByteArray before = c.earlier ? putEarlierPdf(target) : QByteArray();
        disk.fill(bytesLeft(c.left));
        fakes.dialogs.asked.clear();
        fakes.dialogs.fileNames.push_back(target);
        fakes.dialogs.buttons = {QMessageBox::Yes, QMessageBox::Yes}; // print, and replace the file
        print(rows(120), 1);
        ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
        EXPECT_EQ(fakes.dialogs.asked.last().text,
                  QStringLiteral("Die Datensätze konnten nicht zum Drucker gesendet werden.\nDie PDF-Datei \"%1\" konnte "
                                 "nicht gespeichert werden: Der Datenträger ist voll.%2")
                      .arg(target, c.earlier ? QStringLiteral(" Die bisherige Datei bleibt unverändert.") : QString()));
        EXPECT_EQ(QFileInfo::exists(target), c.earlier);
        EXPECT_EQ(fileBytes(target), before);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), c.earlier ? 2 : 1);

        disk.release();
        fakes.dialogs.asked.clear();
        fakes.dialogs.fileNames.push_back(target);
        fakes.dialogs.buttons = {QMessageBox::Yes, QMessageBox::Yes}; // print, and replace the file
        print(rows(120), 1);
        ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
        EXPECT_EQ(fakes.dialogs.asked.last().text, QStringLiteral("Datensätze erfolgreich zum Drucker gesendet"));
        EXPECT_EQ(rowsPerPage(pdfPages(target), QStringLiteral("R")), (QList<int> {59, 60, 1}));
    }
}

// The data folder fails and the chosen folder has room: the message names the data folder and why, whether the
// working file could not be made or not be written, and the chosen file is not touched; and the other way round.
TEST_F(PlaylistPrintoutTest, TheFolderThatFailsIsNamedWithItsReason)
{
    for (const DataFolderFaultCase& c : DataFolderFaultCases) {
        SCOPED_TRACE(c.name);
        FullDisk disk(dataFolder + QStringLiteral("/Ausdruck"), 512, 32);
        FULL_DISK_OR_SKIP(disk);
        failDataFolder(disk, c.fault);
        fakes.dialogs.asked.clear();
        fakes.dialogs.fileNames.push_back(pdf);
        fakes.dialogs.buttons = {QMessageBox::Yes};
        WLDrucken_Click(nullptr, rows(120), 1, disk.path());
        waitForPrintouts();
        ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
        EXPECT_EQ(fakes.dialogs.asked.last().text.toStdString(),
                  (QStringLiteral("Die Datensätze konnten nicht zum Drucker gesendet werden.\n") +
                   dataFolderFailure(pdf, disk.path(), c.reason))
                      .toStdString());
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(pdfWorkingFiles(disk.path()), QStringList());
    }

    // The chosen folder, where no file can be made any more, is the one named when the data folder has room.
    FullDisk chosen({}, 512, 32);
    FULL_DISK_OR_SKIP(chosen);
    chosen.takeInodes();
    const QString target = chosen.path() + QStringLiteral("/liste.pdf");
    fakes.dialogs.asked.clear();
    fakes.dialogs.fileNames.push_back(target);
    fakes.dialogs.buttons = {QMessageBox::Yes};
    print(rows(120), 1);
    ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
    EXPECT_EQ(fakes.dialogs.asked.last().text.toStdString(),
              QStringLiteral("Die Datensätze konnten nicht zum Drucker gesendet werden.\nDie PDF-Datei \"%1\" konnte "
                             "nicht gespeichert werden: Der Datenträger kann keine weiteren Dateien aufnehmen.")
                  .arg(target)
                  .toStdString());
    EXPECT_EQ(pdfWorkingFiles(dataFolder), QStringList());
}

// A printout into a PDF killed part way (it ends at once, no destructor runs), its working file made and noted in the
// data folder named first, the PDF chosen named second: its first page is written, the document is not ended.
SONAVI_CHILD_WORK(killedPrintout)
{
    int argc = 1;
    char name[] = "printout";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    FakeSeams fakes;
    fakes.dialogs.fileNames.push_back(arguments.value(1));
    PrintTarget target(arguments.value(0));
    QPainter painter;
    const bool begun = target.chooseOutput(nullptr, QStringLiteral("PDF")) && painter.begin(&target.printer());
    if (begun) {
        painter.drawText(100, 100, QStringLiteral("Seite 1"));
        target.printer().newPage();
    }
    ::_exit(begun ? 0 : 1);
}

// The files in folder, sorted, a blank between two.
std::string entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names.join(u' ').toStdString();
}

// What a killed printout left goes at the next start; the user's files beside the chosen PDF that only look like a
// printout's working file (of the names this and earlier runs give) stay.
TEST(KilledPrintout, ItsWorkingFileGoesAtTheNextStartAndALookAlikeStays)
{
    Config settings;
    const QString data = useFreshDataFolder(settings);
    const QString folder = QDir::homePath() + QStringLiteral("/Ausdrucke");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList lookAlikes {QStringLiteral(".liste.Ab12Cd.pdf"), QStringLiteral(".liste.sonavi-Ab12Cd.pdf")};
    for (const QString& name : lookAlikes) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 des Benutzers") > 0);
    }
    ASSERT_TRUE(Child("killedPrintout", {data, folder + QStringLiteral("/liste.pdf")}).output());
    ASSERT_EQ(pdfWorkingFiles(data).size(), 1) << "the killed printout's working file";

    removeKilledRunLeftovers(data);
    EXPECT_EQ(entries(folder), lookAlikes.join(u' ').toStdString());
    EXPECT_EQ(pdfWorkingFiles(data), QStringList());
    EXPECT_EQ(QDir(data).entryList({QStringLiteral(".sonavi-leftovers-*")}, QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
} // namespace sonavi::test
