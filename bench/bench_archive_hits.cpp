// The memory a quick search with many hits takes: an archive of 1,000,000 records opened in the grid as at
// start-up, then a quick search typed that matches about one record in six (a decade of the year), the grid
// scrolled to the middle and the end of the hits; the same with a text that matches nothing. Each run is a
// child process of its own, so that its peak memory is its own.
//
// peak_memory_open_1m_mb: the peak before the search (the archive open, its keyset read).
// peak_memory_hits_1m_mb / peak_memory_nohits_1m_mb: the peak after the search, the texts for the next ones read.
// peak_memory_reread_1m_mb: the peak after a title was changed and the texts were read anew.
// hits_first_rows_1m_ms, hits_last_row_1m_ms: the search to its first rows painted, the jump to its last row.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"

#include "bench_archive_build.h"
#include "benchfigure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <sys/resource.h>

using namespace sonavi;

namespace {

double peakMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The process's own memory and the pages of mapped files it has now, in kB.
std::pair<long, long> residentParts()
{
    std::pair<long, long> parts {0, 0};
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return parts;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            parts.first = line.mid(8).trimmed().split(' ').first().toLong();
        else if (line.startsWith("RssFile:"))
            parts.second = line.mid(8).trimmed().split(' ').first().toLong();
    }
    return parts;
}

// What the memory was made of at its highest, looked at every few milliseconds, for the log.
class MemoryWatch {
public:
    MemoryWatch()
        : thread_([this] {
            while (!stop_) {
                const auto [own, mapped] = residentParts();
                peakOwn_ = std::max(peakOwn_.load(), own);
                peakMapped_ = std::max(peakMapped_.load(), mapped);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~MemoryWatch()
    {
        stop_ = true;
        thread_.join();
    }
    void log(const char* when)
    {
        std::fprintf(stderr, "%s: highest own %ld MB, highest mapped %ld MB\n", when, peakOwn_ / 1024, peakMapped_ / 1024);
    }

private:
    std::atomic<bool> stop_ {false};
    std::atomic<long> peakOwn_ {0};
    std::atomic<long> peakMapped_ {0};
    std::thread thread_;
};

void waitFor(const std::function<bool()>& done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// One child: opens path in the grid, types text into the quick search and prints the figures with suffix.
int measureSearch(const QString& path, const QString& text, const QByteArray& suffix)
{
    QWidget form;
    QWidget* frame = new QWidget(&form);
    Config settings;
    ArchivePane pane {&form, archiveDatabase(), settings};
    form.resize(1200, 700);
    frame->setGeometry(0, 0, 1200, 700);
    pane.DataGrid2->setParent(frame);
    pane.DataGrid2->setGeometry(0, 40, 1200, 600);
    auto* search = new ArchiveSearch(&form, frame, pane);
    settings.ArchivPfad = path;
    settings.DataFolder = QFileInfo(path).absolutePath();
    pane.Data1->setDatabaseName(path);
    pane.Data1->setRecordSource(ArchiveQuery::defaultQuery());
    if (!pane.Data1->refresh())
        return 1;
    form.show();
    pane.Data1->waitForKeyset();
    QApplication::processEvents();
    if (suffix == "_hits")
        sonavi::bench::figure("peak_memory_open_1m_mb", peakMb(), "MB", 0);
    MemoryWatch watch;
    watch.log("open");

    bool shown = false;
    QObject::connect(pane.Data1, &ArchiveView::searchShown, &form, [&shown] { shown = true; });
    QObject::connect(pane.Data1, &ArchiveView::searchFailed, &form, [&shown] { shown = true; });
    QElapsedTimer timer;
    timer.start();
    search->Text1->setText(text);
    waitFor([&shown] { return shown; });
    pane.DataGrid2->viewport()->repaint();
    const double firstRows = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Every hit counted, and the texts for the next keys read.
    waitFor([&pane] { return pane.Data1->keysetLoaded() && pane.Data1->textSearchReady(); });
    const int hits = pane.Data1->count();
    watch.log("searched");

    timer.restart();
    QScrollBar* bar = pane.DataGrid2->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    pane.DataGrid2->viewport()->repaint();
    pane.Data1->moveLast();
    pane.DataGrid2->viewport()->repaint();
    const double lastRow = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (hits > 0 && pane.Data1->value(Field::Titel).isEmpty()) {
        std::fprintf(stderr, "the last hit shows no title\n");
        return 1;
    }
    watch.log("scrolled");
    sonavi::bench::figure(("peak_memory" + suffix + "_1m_mb").constData(), peakMb(), "MB", 0);
    sonavi::bench::figure(("search" + suffix + "_1m").constData(), hits, "hits", 0);
    if (suffix == "_hits") {
        sonavi::bench::figure("hits_first_rows_1m_ms", firstRows, "ms", 1);
        sonavi::bench::figure("hits_last_row_1m_ms", lastRow, "ms", 1);
        // A title changed, then the search box taken again: its texts are read anew.
        FieldValues values;
        values.set(Field::Album, QStringLiteral("Neu"));
        if (!pane.Data1->editCurrent(values))
            return 1;
        pane.Data1->prepareTextSearch();
        waitFor([&pane] { return pane.Data1->textSearchReady(); });
        watch.log("texts read anew");
        sonavi::bench::figure("peak_memory_reread_1m_mb", peakMb(), "MB", 0);
    }
    pane.Data1->closeDatabase();
    archiveDatabase().close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    if (const auto built = sonavi::bench::startArchiveBench(argc, argv))
        return *built;
    if (argc >= 5 && qstrcmp(argv[1], "--search") == 0) {
        QApplication app(argc, argv);
        return measureSearch(QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]), argv[4]);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("million.mav"));
    if (!sonavi::bench::buildArchiveApart(path, sonavi::bench::sized(1000000, 600)))
        return 1;
    // Years run from 1960 to 2019: a decade is one record in six.
    for (const auto& [text, suffix] : {std::pair("199", "_hits"), std::pair("Qy0xw9zj", "_nohits")}) {
        const QStringList arguments {QStringLiteral("--search"), path, QString::fromLatin1(text), QString::fromLatin1(suffix)};
        if (QProcess::execute(QCoreApplication::applicationFilePath(), arguments) != 0) {
            std::fprintf(stderr, "the search for %s failed\n", text);
            return 1;
        }
    }
    return 0;
}
