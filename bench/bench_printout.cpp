// The archive printout of 20,000 records in all six columns into a PDF (no printer set up), started by the print dialog's "Drucken":
// how long the window's thread stood still at most while it ran, and how long the printout took. Three runs.
#include "archive/archivedatabase.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"
#include "archivetools/frmPrint.h"
#include "bench_archive_build.h"
#include "benchfigure.h"
#include "support/fake_seams.h"
#include "windowping.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace sonavi;

namespace {

const QString kPrinted = QStringLiteral("Daten wurden erfolgreich an den Drucker gesendet.");

// One printout of the archive data1 reads into pdf; false when it did not end with the success text.
bool printOnce(ArchiveView& data1, const QString& dataFolder, const QString& pdf, test::FakeSeams& fakes)
{
    QFile::remove(pdf);
    fakes.dialogs.fileNames = {pdf};
    auto* dialog = new frmPrint(data1, nullptr, dataFolder);
    // Every column printed.
    const char* columns[] = {"Titel", "Jahr", "Stil", "Bewertung", "Zeit"};
    for (int k = 2; k <= ArchivePrintSetup::Columns; ++k)
        dialog->cboSpalte[k]->setCurrentText(QLatin1String(columns[k - 2]));
    dialog->show();
    QApplication::processEvents();
    bench::WindowPing ping;
    QElapsedTimer clock;
    QTimer::singleShot(0, dialog, [dialog, &clock] {
        clock.start();
        dialog->Command1_Click();
    });
    const bool ended = ping.runUntil(
        [dialog] {
            const QString status = dialog->lblStatus->text();
            return status == kPrinted || status.startsWith(QStringLiteral("Fehler")) ||
                   status.startsWith(QStringLiteral("Die PDF-Datei"));
        },
        std::chrono::minutes(5));
    const double total = clock.nsecsElapsed() / 1e6;
    const bool printed = ended && dialog->lblStatus->text() == kPrinted;
    if (!printed)
        std::fprintf(stderr, "the printout ended with: %s\n", qPrintable(dialog->lblStatus->text()));
    delete dialog;
    if (!printed)
        return false;
    bench::figure("archive_print_window_held_ms", ping.longestMs(), "ms", 1);
    bench::figure("archive_print_ms", total, "ms", 0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bench::takeShortMode(argc, argv);
    if (const auto built = bench::startArchiveBench(argc, argv))
        return *built;
    QApplication app(argc, argv);
    test::FakeSeams fakes;
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("default.mav"));
    const int records = bench::sized(20000, 200);
    if (!bench::buildArchiveApart(archive, records))
        return 1;
    ArchiveView data1(archiveDatabase());
    data1.setDatabaseName(archive);
    if (!data1.refresh() || data1.recordCount().value_or(0) != records) {
        std::fprintf(stderr, "the archive holds %d of %d records\n", data1.recordCount().value_or(0), records);
        return 1;
    }
    for (int run = 0; run < bench::sized(3, 1); ++run)
        if (!printOnce(data1, folder.path(), folder.filePath(QStringLiteral("archiv.pdf")), fakes))
            return 1;
    data1.closeDatabase();
    archiveDatabase().close();
    return 0;
}
