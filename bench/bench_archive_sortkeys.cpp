// The first start of an archive of 1,000,000 records whose sort keys another program left empty: the keys
// filled at once, as the opening did it on the window's thread, and then as the start does it now, beside the
// window, with the end coming part way through and the next start finishing the fill.
//
// fill_at_once_1m_s: every key filled in one statement.
// start_open_1m_ms: the opening of the archive in the grid at the start, until its first rows are there.
// fill_stop_1m_ms: the end (the archive closed) while the fill runs, until the fill has let go.
// fill_beside_1m_s: the next start's fill, from its opening until the rows are shown in order.
// fill_gui_block_1m_ms: the longest the window's thread stood still meanwhile.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"

#include "bench_archive_build.h"
#include "benchfigure.h"
#include "windowping.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace sonavi;
using sonavi::bench::figure;

namespace {

bool clearKeys(const QString& path)
{
    const SqliteConnection connection(path);
    QSqlQuery query(connection.database());
    return connection.isOpen() && query.exec(QStringLiteral("UPDATE Daten SET OrdnungInterpret = NULL, OrdnungTitel = NULL"));
}

double msSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    if (const auto built = sonavi::bench::startArchiveBench(argc, argv))
        return *built;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const int records = sonavi::bench::sized(1000000, 6000);
    const QString path = folder.filePath(QStringLiteral("million.mav"));
    const QString atOnce = folder.filePath(QStringLiteral("atonce.mav"));
    if (!sonavi::bench::buildArchiveApart(path, records) || !clearKeys(path) || !QFile::copy(path, atOnce))
        return 1;

    QElapsedTimer timer;
    {
        const SqliteConnection connection(atOnce);
        timer.start();
        QString error;
        if (!updateArchiveOrder(connection.database(), &error)) {
            std::fprintf(stderr, "the fill failed: %s\n", qPrintable(error));
            return 1;
        }
        figure("fill_at_once_1m_s", static_cast<double>(timer.nsecsElapsed()) / 1e9, "s", 1);
    }

    QWidget form;
    Config settings;
    ArchivePane pane {&form, archiveDatabase(), settings};
    form.resize(1000, 700);
    pane.DataGrid2->setGeometry(0, 0, 1000, 600);
    form.show();
    QApplication::processEvents();
    pane.Data1->setDatabaseName(path);
    pane.Data1->setRecordSource(ArchiveQuery::defaultQuery());

    // The first start: ended when a fifth of the keys is filled.
    int percent = 0;
    QObject::connect(pane.Data1, &ArchiveView::sortKeysProgress, &form, [&percent](int done) { percent = done; });
    timer.restart();
    if (!pane.Data1->refresh() || !pane.Data1->fillingSortKeys()) {
        std::fprintf(stderr, "the opening did not leave the keys to a fill beside the window\n");
        return 1;
    }
    figure("start_open_1m_ms", msSince(timer), "ms", 1);
    sonavi::bench::WindowPing ping;
    if (!ping.runUntil([&percent, &pane] { return percent >= 20 || !pane.Data1->fillingSortKeys(); },
                       std::chrono::minutes(10)))
        return 1;
    timer.restart();
    pane.Data1->closeDatabase();
    figure("fill_stop_1m_ms", msSince(timer), "ms", 1);

    // The next start finishes it.
    timer.restart();
    if (!pane.Data1->refresh())
        return 1;
    if (!ping.runUntil([&pane] { return !pane.Data1->fillingSortKeys(); }, std::chrono::minutes(10))
        || archiveDatabase().sortKeysMissing()) {
        std::fprintf(stderr, "the fill did not end\n");
        return 1;
    }
    figure("fill_beside_1m_s", static_cast<double>(timer.nsecsElapsed()) / 1e9, "s", 1);
    figure("fill_gui_block_1m_ms", ping.longestMs(), "ms", 1);
    pane.Data1->closeDatabase();
    archiveDatabase().close();
    return 0;
}
