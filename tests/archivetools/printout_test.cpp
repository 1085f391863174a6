// The archive and playlist printouts, printed into PDF files and read back with pdftotext.
#include "archivetools_fixture.h"

#include "archivetools/frmPrint.h"
#include "archivetools/playlistprint.h"
#include "support/data_folder.h"
#include "support/full_disk.h"
#include "support/textfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>

namespace sonavi::test {
namespace {

// The pages of a PDF file as text.
QStringList pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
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
        window = new frmPrint(openData1(), nullptr);
        return *window;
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
        dialog.Command1_Click();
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
    dialog.Command1_Click();
    const QString text = pdfPages(pdf).join(u'\f');
    EXPECT_FALSE(text.contains(QStringLiteral("Titel")));
    EXPECT_FALSE(text.contains(QStringLiteral("T100")));
    EXPECT_TRUE(text.contains(QStringLiteral("A1003")));
    EXPECT_TRUE(text.contains(QStringLiteral("LLL...")));
    EXPECT_FALSE(text.contains(QString(100, u'L')));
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
    dialog.Command1_Click();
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
        dialog.Command1_Click();
        EXPECT_TRUE(dialog.lblStatus->text().contains(QStringLiteral("Der Datenträger ist voll")))
            << dialog.lblStatus->text().toStdString();
        EXPECT_EQ(QFileInfo::exists(target), c.earlier);
        EXPECT_EQ(fileBytes(target), before);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), c.earlier ? 2 : 1);

        disk.release();
        fakes.dialogs.fileNames.push_back(target);
        fakes.dialogs.buttons = {QMessageBox::Yes};
        dialog.Command1_Click();
        EXPECT_EQ(dialog.lblStatus->text(), QStringLiteral("Daten wurden erfolgreich an den Drucker gesendet."));
        EXPECT_EQ(pdfPages(target).size(), 4);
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
    FakeSeams fakes;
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
        WLDrucken_Click(nullptr, rows(c.rows), 2);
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
    WLDrucken_Click(nullptr, rows(3), 1);
    EXPECT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PlaylistPrintoutTest, WithoutPrinterIntoTheChosenPdfOrAFailure)
{
    fakes.dialogs.fileNames.push_back(pdf);
    WLDrucken_Click(nullptr, rows(3), 1);
    EXPECT_EQ(rowsPerPage(pdfPages(pdf), QStringLiteral("R")), QList<int> {3});

    fakes.dialogs.asked.clear();
    fakes.dialogs.fileNames.push_back(QDir::homePath() + QStringLiteral("/no/such/folder/x.pdf"));
    WLDrucken_Click(nullptr, rows(3), 1);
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
        WLDrucken_Click(nullptr, rows(120), 1);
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
        WLDrucken_Click(nullptr, rows(120), 1);
        ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
        EXPECT_EQ(fakes.dialogs.asked.last().text, QStringLiteral("Datensätze erfolgreich zum Drucker gesendet"));
        EXPECT_EQ(rowsPerPage(pdfPages(target), QStringLiteral("R")), (QList<int> {59, 60, 1}));
    }
}

} // namespace
} // namespace sonavi::test
