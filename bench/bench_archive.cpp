// Archive grid on a large archive: 100,000 and then 1,000,000 records, opened on "Select * From Daten
// Order By Interpret, Titel" as at start-up, then the count and a jump to the last record; prints the
// figures. The archives are made by a child process of the same program, so that the peak memory is
// the grid's alone.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/currentrecord.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"

#include "benchfigure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace sonavi;

namespace {

void figure(const char* name, double value, const char* unit) { sonavi::bench::figure(name, value, unit, 1); }
using sonavi::bench::word;

// One transaction and one prepared statement for every record.
bool buildArchive(const QString& path, int recordCount)
{
    QString error;
    if (!createDatabaseFile(path, DatabaseKind::Archive, &error)) {
        std::fprintf(stderr, "creating the archive failed: %s\n", qPrintable(error));
        return false;
    }
    SqliteConnection connection(path);
    QSqlDatabase db = connection.database();
    if (!connection.isOpen())
        return false;
    // The sort keys and the order index are made once at the end (one sort) rather than record by record;
    // a large page cache keeps the path index's pages in memory.
    QSqlQuery setup(db);
    if (!setup.exec(QStringLiteral("PRAGMA cache_size = -262144"))
        || !setup.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(ArchiveOrderIndexName))) || !db.transaction())
        return false;
    QRandomGenerator random(4711);
    QStringList artists;
    for (int i = 0; i < 4000; ++i)
        artists << word(random, 4 + random.bounded(10)) + u' ' + word(random, 3 + random.bounded(8));
    {
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO Daten (Titel, Interpret, Album, Bewertung, Stil, Zeit, Jahr, Pfad, "
                                           "Extra1, Extra3, Extra4) VALUES (?, ?, ?, '', 'Rock', ?, ?, ?, 'Kommentar', ?, ?)")))
            return false;
        for (int i = 0; i < recordCount; ++i) {
            const QString artist = artists.at(random.bounded(artists.size()));
            const QString title = word(random, 3 + random.bounded(12)) + u' ' + word(random, 2 + random.bounded(10));
            insert.bindValue(0, title);
            insert.bindValue(1, artist);
            insert.bindValue(2, word(random, 8));
            insert.bindValue(3, QStringLiteral("%1:%2").arg(random.bounded(10), 2, 10, QLatin1Char('0')).arg(random.bounded(60), 2, 10, QLatin1Char('0')));
            insert.bindValue(4, QString::number(1960 + random.bounded(60)));
            insert.bindValue(5, QStringLiteral("/home/musik/Sammlung/%1/%2 - %3.mp3").arg(artist, artist, title));
            insert.bindValue(6, QString::number(1 + random.bounded(20)));
            insert.bindValue(7, QString::number(80 + random.bounded(80)));
            if (!insert.exec()) {
                std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.lastError().text()));
                return false;
            }
        }
    }
    if (!db.commit() || !updateArchiveOrder(db, &error)) {
        std::fprintf(stderr, "the order failed: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Opens the archive at path in the grid as at start-up and prints the figures with suffix.
bool measure(const QString& path, int recordCount, const char* suffix)
{
    const auto name = [suffix](const char* figureName) {
        const QByteArray base(figureName);
        const qsizetype unit = base.lastIndexOf('_');
        return base.left(unit) + suffix + base.mid(unit);
    };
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
        return false;
    }
    pane.DataGrid2->viewport()->repaint();
    figure(name("first_rows_ms").constData(), static_cast<double>(timer.nsecsElapsed()) / 1e6, "ms");

    timer.restart();
    const int count = pane.Data1->recordCount().value_or(-1);
    pane.Label19->setText(QStringLiteral("%1 Titel").arg(count));
    figure(name("count_ms").constData(), static_cast<double>(timer.nsecsElapsed()) / 1e6, "ms");

    timer.restart();
    pane.Data1->moveLast();
    pane.DataGrid2->viewport()->repaint();
    const QString last = pane.currentRecord->value(Field::Titel);
    figure(name("last_record_ms").constData(), static_cast<double>(timer.nsecsElapsed()) / 1e6, "ms");

    if (count != recordCount || last.isEmpty()) {
        std::fprintf(stderr, "unexpected result: %d records, last title '%s'\n", count, qPrintable(last));
        return false;
    }
    // The full keyset is read meanwhile in the background; its time is told apart.
    timer.restart();
    pane.Data1->waitForKeyset();
    figure(name("keyset_wait_ms").constData(), static_cast<double>(timer.nsecsElapsed()) / 1e6, "ms");
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    figure(name("peak_memory_mb").constData(), static_cast<double>(usage.ru_maxrss) / 1024.0, "MB");
    pane.Data1->closeDatabase();
    archiveDatabase().close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // "--build PATH COUNT": the child that makes an archive.
    if (argc == 4 && qstrcmp(argv[1], "--build") == 0) {
        QCoreApplication app(argc, argv);
        return buildArchive(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt()) ? 0 : 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir folder;
    struct Size {
        int records;
        const char* suffix;
        QString path;
    };
    std::vector<Size> sizes {{100000, "", folder.filePath(QStringLiteral("default.mav"))},
                             {1000000, "_1m", folder.filePath(QStringLiteral("million.mav"))}};
    for (const Size& size : sizes) {
        QElapsedTimer timer;
        timer.start();
        const int status = QProcess::execute(QCoreApplication::applicationFilePath(),
                                             {QStringLiteral("--build"), size.path, QString::number(size.records)});
        if (status != 0) {
            std::fprintf(stderr, "building the archive of %d records failed\n", size.records);
            return 1;
        }
        figure((QByteArray("build") + size.suffix + "_s").constData(), static_cast<double>(timer.nsecsElapsed()) / 1e9, "s");
    }
    for (const Size& size : sizes) {
        if (!measure(size.path, size.records, size.suffix))
            return 1;
    }
    return 0;
}
