/*
 * Asks whether to print a playlist and hands the job to PrintJob, which gets the rows laid out as
 * a three-column table by PlaylistPages. WLDrucken_Click runs question, choice of output, document
 * settings and start in that order, and a callback reports the outcome. PlaylistPages carries the
 * layout state, a line counter and a vertical offset, which opensPage and row advance together.
 * The page count named in the question comes from playlistPrintPages, which must agree with the
 * breaks that opensPage makes.
 */
#include "archivetools/playlistprint.h"

#include "core/appinfo.h"
#include "core/printjob.h"
#include "core/printtarget.h"
#include "core/seams.h"

#include <QPrinter>
#include <memory>

namespace sonavi {

namespace {

constexpr int PlaylistTwipsPerInch = 1440;
constexpr int PlaylistHeadingsY = 500;
constexpr int PlaylistFirstRowY = 900;
constexpr int PlaylistRowHeight = 250;
// Sixty rows end at 900 + 59 × 250 = 15650 twips, almost 10.9 inches down; a larger count or row
// height has to be checked against the paper's length.
constexpr int PlaylistRowsPerPage = 60;
constexpr int PlaylistColumnX[3] = {600, 5100, 10100};

void playlistHeadings(PrintText& page)
{
    page.font(8, true);
    page.text(PlaylistColumnX[0], PlaylistHeadingsY, QStringLiteral("Interpret"));
    page.text(PlaylistColumnX[1], PlaylistHeadingsY, QStringLiteral("Titel"));
    page.text(PlaylistColumnX[2], PlaylistHeadingsY, QStringLiteral("Zeit"));
    // Back to plain type, since row sets no font of its own.
    page.font(8, false);
}

// The rows of playlist list in twips; the line counter starts at 1 for the first page and at 1 again for the row
// that opens a later one.
class PlaylistPages final : public PrintPages {
public:
    PlaylistPages(QList<PlaylistPrintRow> rows, int list, QString notice)
        : rows_(std::move(rows))
        , list_(list)
        , notice_(std::move(notice))
    {
    }

    double unitsPerInch() const override { return PlaylistTwipsPerInch; }
    int rows() const override { return int(rows_.size()); }

    bool opensPage(int) override
    {
        if (++lineCounter_ <= PlaylistRowsPerPage)
            return false;
        lineCounter_ = 1;
        // Without this the first row of the new page would be drawn below the last row of the old
        // one.
        rowOffset_ = 0;
        return true;
    }

    void head(PrintText& page, int number) override
    {
        page.font(8, false);
        page.text(0, 0, number == 1 ? QStringLiteral("Seite %1   %2 - Wiedergabeliste %3").arg(number).arg(notice_).arg(list_)
                                    : QStringLiteral("Seite %1").arg(number));
        playlistHeadings(page);
    }

    void row(PrintText& page, int i) override
    {
        const PlaylistPrintRow& row = rows_[i];
        const int y = PlaylistFirstRowY + rowOffset_;
        page.text(PlaylistColumnX[0], y, row.interpret);
        page.text(PlaylistColumnX[1], y, row.titel);
        page.text(PlaylistColumnX[2], y, row.zeit);
        rowOffset_ += PlaylistRowHeight;
    }

private:
    QList<PlaylistPrintRow> rows_;
    int list_;
    QString notice_;
    int lineCounter_ = 1;
    int rowOffset_ = 0;
};

const QString playlistPrintTitle = QStringLiteral("Datensatz drucken");

void tellPlaylistPrintFailure(QWidget* parent, const QString& reason)
{
    seams().dialogs->messageBox(parent, QMessageBox::Warning, playlistPrintTitle,
                                QStringLiteral("Die Datensätze konnten nicht zum Drucker gesendet werden.\n%1")
                                    .arg(reason),
                                QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace

// Follows the counter in opensPage: 59 rows give 1 page, 60 give 2, 120 give 3, and an empty list
// still gives 1.
int playlistPrintPages(int rows) { return 1 + rows / PlaylistRowsPerPage; }

void WLDrucken_Click(QWidget* parent, const QList<PlaylistPrintRow>& rows, int list, const QString& noteFolder)
{
    const int n = static_cast<int>(rows.size());
    const auto answer = seams().dialogs->messageBox(
        parent, QMessageBox::Question, programName(),
        QStringLiteral("Sollen %1 Titel auf %2 Seiten ausgedruckt werden?").arg(n).arg(playlistPrintPages(n)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    auto target = std::make_shared<PrintTarget>(noteFolder);
    if (!target->chooseOutput(parent, QStringLiteral("Kein Drucker gefunden - Wiedergabeliste als PDF-Datei speichern"))) {
        tellPlaylistPrintFailure(parent, QStringLiteral("Es ist kein Drucker eingerichtet, und es wurde keine PDF-Datei gewählt."));
        return;
    }
    // Set while target is still held here; the start below moves it into the job.
    target->printer().setDocName(QStringLiteral("Sonavi Wiedergabeliste %1").arg(list));
    target->printer().setPageOrientation(QPageLayout::Portrait);
    PrintJob::start(std::move(target), std::make_unique<PlaylistPages>(rows, list, printNotice()), parent,
                    [parent](const PrintOutcome& outcome) {
                        if (outcome.kind != PrintOutcome::Kind::Printed) {
                            tellPlaylistPrintFailure(parent, outcome.error);
                            return;
                        }
                        seams().dialogs->messageBox(parent, QMessageBox::Information, playlistPrintTitle,
                                                    QStringLiteral("Datensätze erfolgreich zum Drucker gesendet"),
                                                    QMessageBox::Ok, QMessageBox::Ok);
                    });
}

} // namespace sonavi
