// Searching and sorting a large archive: 100,000 records in the grid of an archive pane, then the quick
// search typed prefix by prefix, a header click on every column, and the category files built; prints
// the figures (milliseconds from the change to the repainted first rows, the count known).
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveschema.h"
#include "archive/archivesearchpane.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"
#include "archive/categoryfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sonavi;

namespace {

constexpr int RecordCount = 100000;

void printFigure(const char* name, double value, const char* unit)
{
    std::printf("figure: %s = %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A made-up name of syllables, some with umlauts.
QString name(QRandomGenerator& random, int syllables)
{
    static const char* parts[] = {"ka", "lo", "mü", "ra", "te", "sö", "nik", "bär", "vel", "do", "grü", "an", "ish", "zu"};
    QString out;
    for (int i = 0; i < syllables; ++i)
        out += QString::fromUtf8(parts[random.bounded(static_cast<int>(std::size(parts)))]);
    out[0] = out[0].toUpper();
    return out;
}

bool fillArchive(const QString& path)
{
    if (!createDatabaseFile(path, DatabaseKind::Archive) || !archiveDatabase().open(path))
        return false;
    QRandomGenerator random(2026);
    QStringList artists, styles, comments;
    for (int i = 0; i < 5000; ++i)
        artists << name(random, 2) + u' ' + name(random, 2 + random.bounded(2));
    for (int i = 0; i < 40; ++i)
        styles << name(random, 2);
    for (int i = 0; i < 300; ++i)
        comments << name(random, 3);
    archiveDatabase().beginBatch();
    for (int i = 0; i < RecordCount; ++i) {
        const QString artist = artists.at(random.bounded(artists.size()));
        const QString title = name(random, 2 + random.bounded(3)) + u' ' + name(random, 1 + random.bounded(3));
        FieldValues values;
        values.set(Field::Titel, title);
        values.set(Field::Interpret, artist);
        values.set(Field::Album, name(random, 3));
        values.set(Field::Stil, styles.at(random.bounded(styles.size())));
        values.set(Field::Bewertung, QString::number(1 + random.bounded(5)));
        values.set(Field::Extra1, comments.at(random.bounded(comments.size())));
        values.set(Field::Zeit, QStringLiteral("%1:%2").arg(random.bounded(9)).arg(random.bounded(60), 2, 10, QChar(u'0')));
        values.set(Field::Jahr, QString::number(1960 + random.bounded(66)));
        values.set(Field::Pfad, QStringLiteral("/musik/%1/%2.mp3").arg(artist, title));
        values.set(Field::Extra2, QStringLiteral("%1.%2.2026, 12:00 Uhr").arg(1 + random.bounded(28)).arg(1 + random.bounded(12)));
        values.set(Field::Extra4, QString::number(70 + random.bounded(100)));
        if (!archiveDatabase().append(values))
            return false;
    }
    return archiveDatabase().endBatch();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    config().DataFolder = folder.path();
    config().ArchivPfad = folder.filePath(QStringLiteral("archiv.mav"));
    if (!fillArchive(config().ArchivPfad)) {
        std::fprintf(stderr, "building the archive failed: %s\n", qPrintable(archiveDatabase().lastError()));
        return 1;
    }

    QWidget form;
    form.resize(1200, 700);
    auto* frame = new QWidget(&form);
    frame->setGeometry(0, 0, 1200, 700);
    ArchivePane pane(&form, archiveDatabase());
    pane.DataGrid2->setParent(frame);
    pane.DataGrid2->setGeometry(0, 40, 1200, 600);
    ArchiveSearch search(&form, frame, pane);
    pane.Data1->setDatabaseName(config().ArchivPfad);
    pane.Data1->setRecordSource(ArchiveQuery::defaultQuery());
    if (!pane.Data1->refresh())
        return 1;
    form.show();
    QApplication::processEvents();

    // Twenty prefixes typed: four words, from their second to their sixth letter.
    std::vector<double> typed;
    for (const QString& word : {QStringLiteral("kalo"), QStringLiteral("Bärvel"), QStringLiteral("grüni"),
                                QStringLiteral("söTE")}) {
        const QString full = word + QStringLiteral("xyz");
        for (int length = 2; length <= 6; ++length) {
            QElapsedTimer timer;
            timer.start();
            search.Text1->setText(full.left(length));
            pane.DataGrid2->viewport()->repaint();
            typed.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            std::fprintf(stderr, "%-8s %s (%.1f ms)\n", qPrintable(full.left(length)),
                         qPrintable(search.Label23->text()), typed.back());
        }
    }
    printFigure("quicksearch_ms", median(typed), "ms");
    printFigure("quicksearch_max_ms", *std::max_element(typed.begin(), typed.end()), "ms");

    search.ResetArchiveSearch();
    std::vector<double> sorts;
    for (int column = 0; column < ArchiveGridColumnCount; ++column) {
        for (int click = 0; click < 2; ++click) {
            QElapsedTimer timer;
            timer.start();
            search.ArchiveGrid_HeadClick(column);
            pane.DataGrid2->viewport()->repaint();
            sorts.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            std::fprintf(stderr, "sort %-20s %.1f ms\n", qPrintable(pane.DataGrid2->columnCaption(column)),
                         sorts.back());
        }
    }
    printFigure("sort_ms", *std::max_element(sorts.begin(), sorts.end()), "ms");
    printFigure("sort_median_ms", median(sorts), "ms");

    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!buildCategoryFiles(config().ArchivPfad, config().DataFolder, {}, &error)) {
        std::fprintf(stderr, "category build failed: %s\n", qPrintable(error));
        return 1;
    }
    printFigure("categories_s", static_cast<double>(timer.nsecsElapsed()) / 1e9, "s");
    pane.Data1->closeDatabase();
    archiveDatabase().close();
    return 0;
}
