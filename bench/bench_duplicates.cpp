// Duplicate search over a large archive: 100,000 records whose files exist, 5,000 of them with a twin (the
// same file name in another folder, the same title in other letter case). Runs the search under both
// options and prints the processor time of each and, as duplicates_s, of both together (the machine's other
// work does not count; the wall time of both stands beside it).
#include "archive/archivedatabase.h"
#include "archive/archiveschema.h"
#include "archivetools/duplicatesearch.h"

#include "benchfigure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <cstdio>
#include <ctime>

using namespace sonavi;

namespace {

int RecordCount() { return sonavi::bench::sized<int>(100000, 200); }
int Twins() { return sonavi::bench::sized<int>(5000, 20); }

using sonavi::bench::figure;
using sonavi::bench::word;

double processSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// A search that lists its rows and lets no event run: the window's own work is not measured.
class CountingSink final : public DuplicateSink {
public:
    int rows = 0;
    void showProgress(const QString&, int) override {}
    void addRow(const DuplicateRow&) override { ++rows; }
    void letWindowAnswer() override {}
    bool cancelRequested() const override { return false; }
    bool waitBeside(std::function<void()> work) override
    {
        work();
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString archive = folder.path() + QStringLiteral("/bench.mav");
    QString error;
    if (!createDatabaseFile(archive, DatabaseKind::Archive, &error)) {
        std::fprintf(stderr, "creating the archive failed: %s\n", qPrintable(error));
        return 1;
    }
    ArchiveDatabase database;
    if (!database.open(archive) || !database.beginBatch())
        return 1;
    QRandomGenerator random(4711);
    const int folders = sonavi::bench::sized(2000, 20);
    for (int f = 0; f < folders; ++f)
        QDir().mkpath(folder.path() + QStringLiteral("/Musik/Ordner %1").arg(f));
    int made = 0;
    const auto add = [&](const QString& path, const QString& title, const QString& artist) {
        FieldValues values;
        values.set(Field::Pfad, path);
        values.set(Field::Titel, title);
        values.set(Field::Interpret, artist);
        return touch(path) && database.append(values).has_value() && ++made;
    };
    for (int i = 0; made < RecordCount(); ++i) {
        const QString artist = word(random, 4 + random.bounded(10));
        const QString title = QStringLiteral("%1 %2 %3").arg(word(random, 3 + random.bounded(10)), word(random, 2 + random.bounded(10))).arg(i);
        const QString name = artist + QStringLiteral(" - ") + title + QStringLiteral(".mp3");
        const QString folderPath = folder.path() + QStringLiteral("/Musik/Ordner %1/").arg(random.bounded(folders));
        if (!add(folderPath + name, title, artist))
            return 1;
        if (i < Twins()) {
            const QString other = folder.path() + QStringLiteral("/Musik/Ordner %1/").arg((i * 7 + 1) % folders);
            if (other != folderPath && !add(other + name, title.toLower(), artist))
                return 1;
        }
    }
    if (!database.endBatch())
        return 1;
    database.close();

    // One search first, unmeasured: the archive and the folders are read once from the disk, as they are
    // by any search after the program's first.
    {
        CountingSink warmUp;
        runDuplicateSearch(archive, DuplicateOption::Titles, warmUp);
    }
    double total = 0;
    double wall = 0;
    for (const auto& [option, name] : {std::pair {DuplicateOption::FileNames, "duplicates_file_names_s"},
                                       std::pair {DuplicateOption::Titles, "duplicates_titles_s"}}) {
        CountingSink sink;
        QElapsedTimer timer;
        timer.start();
        const double start = processSeconds();
        const DuplicateOutcome outcome = runDuplicateSearch(archive, option, sink);
        const double seconds = processSeconds() - start;
        wall += timer.nsecsElapsed() / 1e9;
        if (outcome.end != DuplicateOutcome::End::Finished) {
            std::fprintf(stderr, "the search did not finish: %s\n", qPrintable(outcome.error));
            return 1;
        }
        // Every twin is a duplicate under both options.
        if (outcome.listed < Twins() || sink.rows < Twins()) {
            std::fprintf(stderr, "%s: the search listed %d of the %d twins\n", name, outcome.listed, Twins());
            return 1;
        }
        std::fprintf(stderr, "%s: %d records listed\n", name, outcome.listed);
        figure(name, seconds, "s");
        total += seconds;
    }
    figure("duplicates_s", total, "s");
    figure("duplicates_wall_s", wall, "s");
    return 0;
}
