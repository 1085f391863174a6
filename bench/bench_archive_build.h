#pragma once
// The large archives of the archive benchmarks: made by a child process of the benchmark itself, so that
// the peak memory the benchmark measures is the grid's alone.

#include "archive/archiveschema.h"
#include "benchfigure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <optional>
#include <vector>

namespace sonavi::bench {

// One transaction and one prepared statement for every record.
inline bool buildArchive(const QString& path, int recordCount)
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
    for (int i = 0; i < sized(4000, 40); ++i)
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

// Makes the archive at path in a child process; false when it fails.
inline bool buildArchiveApart(const QString& path, int recordCount)
{
    const int status = QProcess::execute(QCoreApplication::applicationFilePath(),
                                         {QStringLiteral("--build"), path, QString::number(recordCount)});
    if (status != 0)
        std::fprintf(stderr, "building the archive of %d records failed\n", recordCount);
    return status == 0;
}

// The start of an archive benchmark: the offscreen platform unless another is set, and with "--build PATH
// COUNT" the child that makes an archive; its exit status, or none when the benchmark itself runs.
inline std::optional<int> startArchiveBench(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 4 || qstrcmp(argv[1], "--build") != 0)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    return buildArchive(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt()) ? 0 : 1;
}

struct BenchArchive {
    int records;
    QByteArray suffix; // of the figures measured on it
    QString path;
};

// The archives the benchmarks measure, of 100,000 and 1,000,000 records (a few hundred in the short mode), made in folder with the time each
// took printed; none when one fails.
inline std::optional<std::vector<BenchArchive>> buildBenchArchives(const QString& folder)
{
    std::vector<BenchArchive> archives {{sized(100000, 300), "", folder + QStringLiteral("/default.mav")},
                                        {sized(1000000, 600), "_1m", folder + QStringLiteral("/million.mav")}};
    for (const BenchArchive& archive : archives) {
        QElapsedTimer timer;
        timer.start();
        if (!buildArchiveApart(archive.path, archive.records))
            return std::nullopt;
        figure(("build" + archive.suffix + "_s").constData(), static_cast<double>(timer.nsecsElapsed()) / 1e9, "s", 1);
    }
    return archives;
}

} // namespace sonavi::bench
