// Archive grid on a large archive: 100,000 records, opened on "Select * From Daten Order By Interpret,
// Titel" as at start-up, then the count and a jump to the last record; prints the figures.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace sonavi;

namespace {

constexpr int RecordCount = 100000;

void figure(const char* name, double value, const char* unit)
{
    std::printf("figure: %s = %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

QString word(QRandomGenerator& random, int length)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß");
    QString out;
    for (int i = 0; i < length; ++i)
        out += letters.at(random.bounded(letters.size()));
    out[0] = out[0].toUpper();
    return out;
}

bool buildArchive(const QString& path)
{
    if (!createDatabaseFile(path, DatabaseKind::Archive))
        return false;
    ArchiveDatabase& database = archiveDatabase();
    if (!database.open(path) || !database.beginBatch())
        return false;
    QRandomGenerator random(4711);
    QStringList artists;
    for (int i = 0; i < 4000; ++i)
        artists << word(random, 4 + random.bounded(10)) + u' ' + word(random, 3 + random.bounded(8));
    for (int i = 0; i < RecordCount; ++i) {
        const QString artist = artists.at(random.bounded(artists.size()));
        const QString title = word(random, 3 + random.bounded(12)) + u' ' + word(random, 2 + random.bounded(10));
        FieldValues values;
        values.set(Field::Titel, title);
        values.set(Field::Interpret, artist);
        values.set(Field::Album, word(random, 8));
        values.set(Field::Bewertung, QString());
        values.set(Field::Stil, QStringLiteral("Rock"));
        values.set(Field::Zeit, QStringLiteral("%1:%2").arg(random.bounded(10), 2, 10, QLatin1Char('0')).arg(random.bounded(60), 2, 10, QLatin1Char('0')));
        values.set(Field::Jahr, QString::number(1960 + random.bounded(60)));
        values.set(Field::Pfad, QStringLiteral("/home/musik/Sammlung/%1/%2 - %3.mp3").arg(artist, artist, title));
        values.set(Field::Extra1, QStringLiteral("Kommentar"));
        values.set(Field::Extra3, QString::number(1 + random.bounded(20)));
        values.set(Field::Extra4, QString::number(80 + random.bounded(80)));
        if (!database.append(values))
            return false;
    }
    return database.endBatch();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.mav"));
    if (!buildArchive(path)) {
        std::fprintf(stderr, "building the archive failed: %s\n", qPrintable(archiveDatabase().lastError()));
        return 1;
    }
    archiveDatabase().close();

    QWidget form;
    form.resize(1000, 700);
    ArchivePane pane(&form, archiveDatabase());
    pane.DataGrid2->setGeometry(0, 0, 1000, 600);
    form.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    pane.Data1->setDatabaseName(path);
    pane.Data1->setRecordSource(ArchiveQuery::defaultQuery());
    if (!pane.Data1->refresh()) {
        std::fprintf(stderr, "query failed: %s\n", qPrintable(pane.Data1->lastError()));
        return 1;
    }
    pane.DataGrid2->viewport()->repaint();
    figure("first_rows_ms", static_cast<double>(timer.nsecsElapsed()) / 1e6, "ms");

    timer.restart();
    const int count = pane.Data1->recordCount().value_or(-1);
    pane.Label19->setText(QStringLiteral("%1 Titel").arg(count));
    figure("count_ms", static_cast<double>(timer.nsecsElapsed()) / 1e6, "ms");

    timer.restart();
    pane.Data1->moveLast();
    pane.DataGrid2->viewport()->repaint();
    const QString last = pane.boundLabel(Field::Titel)->text();
    figure("last_record_ms", static_cast<double>(timer.nsecsElapsed()) / 1e6, "ms");

    if (count != RecordCount || last.isEmpty()) {
        std::fprintf(stderr, "unexpected result: %d records, last title '%s'\n", count, qPrintable(last));
        return 1;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    figure("peak_memory_mb", static_cast<double>(usage.ru_maxrss) / 1024.0, "MB");
    archiveDatabase().close();
    return 0;
}
