// Searching and sorting a large archive: 100,000 and then 1,000,000 records in the grid of an archive
// pane, the quick search typed as a user types it (words of random records' artist, title and album, two
// to eight letters of each, and a word that matches nothing), then, at 100,000, a header click on every
// column and the category files built; and the reading of the texts the quick search looks through; prints
// the figures.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archivestate.h"
#include "archive/archivetextindex.h"
#include "archive/archiveview.h"
#include "archive/categoryfiles.h"

#include "bench_archive_build.h"
#include "benchfigure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace sonavi;

namespace {

void printFigure(const QByteArray& name, double value, const char* unit) { sonavi::bench::figure(name.constData(), value, unit, 1); }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// CPU time of the calling thread: the main thread's own work, not the time it waits for events.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What a user types: for words of random records' artist, title and album, their first two to eight
// letters, one key after the other; and a word that matches nothing.
QStringList typedTexts(int recordCount)
{
    QRandomGenerator random(99);
    QStringList words;
    const Field fields[] = {Field::Interpret, Field::Titel, Field::Album};
    for (int i = 0; words.size() < 9; ++i) {
        const ArchiveRecord record = archiveDatabase().record(1 + random.bounded(recordCount));
        const QStringList parts = record.value(fields[i % 3]).split(u' ', Qt::SkipEmptyParts);
        if (!parts.isEmpty() && parts.first().size() >= 2)
            words << parts.at(random.bounded(parts.size()));
    }
    words << QStringLiteral("Qy0xw9zj");
    QStringList texts;
    for (const QString& word : words)
        for (int length = 2; length <= std::min<int>(8, static_cast<int>(word.size())); ++length)
            texts << word.left(length);
    return texts;
}

struct SearchBench {
    QWidget form;
    QWidget* frame = new QWidget(&form);
    Config settings;
    ArchivePane pane {&form, archiveDatabase(), settings};
    ArchiveSearch* search = nullptr;

    SearchBench(const QString& path, const QString& dataFolder)
    {
        settings.DataFolder = dataFolder;
        form.resize(1200, 700);
        frame->setGeometry(0, 0, 1200, 700);
        pane.DataGrid2->setParent(frame);
        pane.DataGrid2->setGeometry(0, 40, 1200, 600);
        search = new ArchiveSearch(&form, frame, pane);
        settings.ArchivPfad = path;
        pane.Data1->setDatabaseName(path);
        pane.Data1->setRecordSource(ArchiveQuery::defaultQuery());
        pane.Data1->refresh();
        form.show();
        QApplication::processEvents();
    }
    ~SearchBench()
    {
        pane.Data1->closeDatabase();
        archiveDatabase().close();
    }

    // Each text typed as the next key: the wall time to its first rows painted, and the main thread's
    // work for it. False, with no figure, when a search failed or none of the records' words found a row.
    bool type(const QStringList& texts, const QByteArray& suffix)
    {
        bool shown = false;
        bool failed = false;
        int rowsFound = 0;
        // Connected for this run only: the flags live on this call's stack.
        const QMetaObject::Connection connections[] = {
            QObject::connect(pane.Data1, &ArchiveView::searchShown, &form, [&shown] { shown = true; }),
            QObject::connect(pane.Data1, &ArchiveView::searchFailed, &form, [&shown, &failed] {
                shown = true;
                failed = true;
            })};
        std::vector<double> firstRows, gui;
        for (const QString& text : texts) {
            shown = false;
            const double cpu = threadCpuMs();
            QElapsedTimer timer;
            timer.start();
            search->Text1->setText(text);
            while (!shown)
                QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            pane.DataGrid2->viewport()->repaint();
            firstRows.push_back(msSince(timer));
            gui.push_back(threadCpuMs() - cpu);
            std::fprintf(stderr, "%-9s %6.1f ms first rows, %5.1f ms main thread, %d rows at hand\n", qPrintable(text),
                         firstRows.back(), gui.back(), pane.Data1->count());
            rowsFound += pane.Data1->count();
        }
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
        if (failed || rowsFound == 0) {
            std::fprintf(stderr, failed ? "a quick search failed\n" : "the quick search found no row\n");
            return false;
        }
        printFigure("quicksearch_gui" + suffix + "_ms", median(gui), "ms");
        printFigure("quicksearch_gui_max" + suffix + "_ms", *std::max_element(gui.begin(), gui.end()), "ms");
        printFigure("quicksearch_first_rows" + suffix + "_ms", median(firstRows), "ms");
        printFigure("quicksearch_max" + suffix + "_ms", *std::max_element(firstRows.begin(), firstRows.end()), "ms");
        return true;
    }

    // The texts the quick search looks through: the time to read them and the memory they take.
    static bool readTexts(const QString& path, const QByteArray& suffix)
    {
        QElapsedTimer timer;
        timer.start();
        const std::atomic<bool> stop {false};
        QString error;
        const auto index = ArchiveTextIndex::read(path, stop, &error);
        if (!index || index->bytes() == 0) {
            std::fprintf(stderr, "reading the texts failed: %s\n", qPrintable(error));
            return false;
        }
        printFigure("text_index" + suffix + "_s", static_cast<double>(timer.nsecsElapsed()) / 1e9, "s");
        printFigure("text_index" + suffix + "_mb", static_cast<double>(index->bytes()) / 1e6, "MB");
        return true;
    }

    void sortEveryColumn()
    {
        search->ResetArchiveSearch();
        while (pane.Data1->searching())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        std::vector<double> sorts;
        for (int column = 0; column < ArchiveGridColumnCount; ++column) {
            for (int click = 0; click < 2; ++click) {
                QElapsedTimer timer;
                timer.start();
                search->ArchiveGrid_HeadClick(column);
                pane.DataGrid2->viewport()->repaint();
                sorts.push_back(msSince(timer));
                std::fprintf(stderr, "sort %-20s %.1f ms\n", qPrintable(pane.DataGrid2->columnCaption(column)),
                             sorts.back());
            }
        }
        printFigure("sort_ms", *std::max_element(sorts.begin(), sorts.end()), "ms");
        printFigure("sort_median_ms", median(sorts), "ms");
    }
};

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
        SearchBench bench(archive.path, folder.path());
        if (!bench.type(typedTexts(archive.records), archive.suffix) || !SearchBench::readTexts(archive.path, archive.suffix))
            return 1;
        if (&archive == &archives->front())
            bench.sortEveryColumn();
    }

    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!buildCategoryFiles(archives->front().path, folder.path(), {}, &error)) {
        std::fprintf(stderr, "category build failed: %s\n", qPrintable(error));
        return 1;
    }
    printFigure("categories_s", static_cast<double>(timer.nsecsElapsed()) / 1e9, "s");
    return 0;
}
