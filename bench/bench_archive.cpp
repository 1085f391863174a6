// Archive grid on a large archive: 100,000 and then 1,000,000 records, opened on "Select * From Daten
// Order By Interpret, Titel" as at start-up (once with the file's pages evicted, once in memory), then
// the count that follows, a jump to the middle and one to the last record; prints the figures. The archives are made by a child process of the same program, so that the peak memory is
// the grid's alone.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/currentrecord.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"

#include "bench_archive_build.h"
#include "benchfigure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace sonavi;

namespace {

void figure(const char* name, double value, const char* unit) { sonavi::bench::figure(name, value, unit, 1); }

// The archive and its log out of the page cache.
void evict(const QString& path)
{
    for (const QString& file : {path, path + QStringLiteral("-wal")})
        sonavi::bench::evictFromPageCache(file);
}

// A main window's archive grid, already painted empty, as the program has it before the archive opens.
struct BenchArchiveWindow {
    QWidget form;
    Config settings;
    ArchivePane pane {&form, archiveDatabase(), settings};

    BenchArchiveWindow()
    {
        form.resize(1000, 700);
        pane.DataGrid2->setGeometry(0, 0, 1000, 600);
        form.show();
        QApplication::processEvents();
    }
    ~BenchArchiveWindow()
    {
        pane.Data1->closeDatabase();
        archiveDatabase().close();
    }

    // Opens path on "Select * From Daten Order By Interpret, Titel" and paints the first rows.
    bool open(const QString& path)
    {
        pane.Data1->setDatabaseName(path);
        pane.Data1->setRecordSource(ArchiveQuery::defaultQuery());
        if (!pane.Data1->refresh()) {
            std::fprintf(stderr, "query failed: %s\n", qPrintable(pane.Data1->lastError()));
            return false;
        }
        pane.DataGrid2->viewport()->repaint();
        return true;
    }

    // The count comes from the background; the window keeps working meanwhile.
    void waitForCount()
    {
        while (!pane.Data1->countKnown())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        pane.Label19->setText(QStringLiteral("%1 Titel").arg(pane.Data1->count()));
    }
};

double msSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Opens the archive at path in the grid as at start-up, first with its pages evicted, then with them in
// memory, and prints the figures with suffix. A figure is printed only once the work it times is seen done:
// the grid counted every record; false, with no more figures, when it did not.
bool measure(const QString& path, int recordCount, const char* suffix)
{
    const auto counted = [recordCount](const BenchArchiveWindow& window) {
        if (window.pane.Data1->count() == recordCount)
            return true;
        std::fprintf(stderr, "the grid counted %d of %d records\n", window.pane.Data1->count(), recordCount);
        return false;
    };
    const auto name = [suffix](const char* figureName) {
        const QByteArray base(figureName);
        const qsizetype unit = base.lastIndexOf('_');
        return base.left(unit) + suffix + base.mid(unit);
    };
    {
        BenchArchiveWindow window;
        evict(path);
        QElapsedTimer timer;
        timer.start();
        if (!window.open(path))
            return false;
        const double firstRows = msSince(timer);
        window.waitForCount();
        const double count = msSince(timer);
        if (!counted(window))
            return false;
        figure(name("cold_first_rows_ms").constData(), firstRows, "ms");
        figure(name("cold_count_ms").constData(), count, "ms");
    }

    BenchArchiveWindow window;
    QElapsedTimer timer;
    timer.start();
    if (!window.open(path))
        return false;
    const double firstRows = msSince(timer);
    window.waitForCount();
    if (!counted(window))
        return false;
    figure(name("first_rows_ms").constData(), firstRows, "ms");
    figure(name("count_ms").constData(), msSince(timer), "ms");

    // The thumb to the middle as soon as the scroll range is there, before the full keyset.
    const bool keysetThere = window.pane.Data1->keysetLoaded();
    timer.restart();
    QScrollBar* bar = window.pane.DataGrid2->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    window.pane.DataGrid2->viewport()->repaint();
    const double jump = msSince(timer);
    if (bar->value() <= 0) {
        std::fprintf(stderr, "the grid did not scroll to its middle\n");
        return false;
    }
    figure(name("jump_middle_ms").constData(), jump, "ms");
    if (keysetThere)
        std::fprintf(stderr, "the keyset was there before the jump\n");

    timer.restart();
    window.pane.Data1->moveLast();
    window.pane.DataGrid2->viewport()->repaint();
    const QString last = window.pane.currentRecord->value(Field::Titel);
    const double lastMs = msSince(timer);
    if (last.isEmpty()) {
        std::fprintf(stderr, "the last record shows no title\n");
        return false;
    }
    figure(name("last_record_ms").constData(), lastMs, "ms");
    // The full keyset is read meanwhile in the background; its time is told apart.
    timer.restart();
    window.pane.Data1->waitForKeyset();
    const double keyset = msSince(timer);
    if (!window.pane.Data1->keysetLoaded()) {
        std::fprintf(stderr, "the keyset was not read\n");
        return false;
    }
    figure(name("keyset_wait_ms").constData(), keyset, "ms");
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    figure(name("peak_memory_mb").constData(), static_cast<double>(usage.ru_maxrss) / 1024.0, "MB");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    if (const auto built = sonavi::bench::startArchiveBench(argc, argv))
        return *built;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const auto archives = sonavi::bench::buildBenchArchives(folder.path());
    if (!archives)
        return 1;
    for (const auto& archive : *archives) {
        if (!measure(archive.path, archive.records, archive.suffix.constData()))
            return 1;
    }
    return 0;
}
