// The players' lists filled with many rows: an m3u of 100,000 and 1,000,000 rows added through its command, the
// start's saved lists of 200,000 rows each, and 10,000 / 100,000 / 1,000,000 archive titles added to Player 1's list
// after "Alle Titel auswählen". Each prints how long the rows took to arrive and the longest time the window's
// thread stood still meanwhile.
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"
#include "core/besidework.h"
#include "core/config.h"
#include "core/mainframes.h"
#include "core/pathlook.h"
#include "core/seams.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/Playlist.h"
#include "playlists/addfromarchive.h"
#include "playlists/playlistdatabase.h"

#include "benchfigure.h"
#include "windowping.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QMainWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace sonavi;

namespace {

// The dialogs of a run without a person: the open dialog names the benchmark's file, every question is answered yes.
class BenchDialogs final : public Dialogs {
public:
    // The path both open dialogs hand back, openFileNames as a list of one. It has to be set
    // before the command that asks for it is triggered.
    QString file;
    QMessageBox::StandardButton messageBox(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                           QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return QMessageBox::Yes;
    }
    QString messageWindow(QWidget*, const MessageWindowRequest&) override { return QStringLiteral("Ja"); }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return file; }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&) override { return {file}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&, Overwrite) override
    {
        // An empty path is also what Qt's own file dialogs return when the user cancels.
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    QString inputText(QWidget*, const QString&, const QString&, const QString&, bool*) override { return {}; }
};

// Both lists in a shown main window, as the program has them.
struct BenchWindow {
    // Member order matters here: members are destroyed in reverse, so controls goes first, while
    // the settings and the two frames it was built with still exist. The form goes last and
    // deletes the frames as its children.
    QMainWindow form;
    Config settings;
    QFrame* frame1 = new QFrame(&form);
    QFrame* frame2 = new QFrame(&form);
    std::unique_ptr<PlaylistControls> controls;

    explicit BenchWindow(const QString& dataFolder)
    {
        settings.DataFolder = dataFolder;
        form.resize(900, 600);
        frame1->setGeometry(0, 0, 440, 300);
        frame2->setGeometry(450, 0, 440, 300);
        MainFrames frames;
        frames.window = &form;
        frames.Frame1 = frame1;
        frames.Frame2 = frame2;
        controls = std::make_unique<PlaylistControls>(frames, settings);
        form.show();
        // Handles the events that showing the window queued, so that this work does not fall into
        // a measurement begun later.
        QApplication::processEvents();
    }
    Playlist& list(int n) { return *controls->playlist(n); }
};

// Runs the window until list n holds rows rows; the seconds it took and the longest block, as figures.
bool measureArrival(BenchWindow& window, int n, int rows, const QString& name, const std::function<void()>& start)
{
    // The ping exists before start() is called, and the clock already runs then, so work that
    // start() does before returning counts towards the seconds.
    bench::WindowPing ping;
    QElapsedTimer clock;
    clock.start();
    start();
    // The row count alone does not end the wait: the workers beside the window must have finished
    // too, so the seconds include their last work. After 20 minutes the wait gives up and the
    // function returns false without printing a figure.
    const bool arrived =
        ping.runUntil([&] { return window.list(n).count() >= rows && besideWorkersRunning() == 0; },
                      std::chrono::minutes(20));
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!arrived) {
        std::fprintf(stderr, "%s: %d of %d rows after %.0f s\n", qPrintable(name), window.list(n).count(), rows, seconds);
        return false;
    }
    bench::figure(qPrintable(name + QStringLiteral("_s")), seconds, "s", 3);
    bench::figure(qPrintable(name + QStringLiteral("_window_block_ms")), ping.longestMs(), "ms", 1);
    return true;
}

// Writes two lines per row, the #EXTINF line and the path, with the same file named in every row.
// The artists repeat after 4000: k = 4001 gives "Band 1 - Lied 4001".
bool writeM3u(const QString& path, int rows, const QString& file)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write("#EXTM3U\r\n");
    const QByteArray name = QFile::encodeName(file);
    for (int k = 0; k < rows; ++k)
        out.write("#EXTINF:215,Band " + QByteArray::number(k % 4000) + " - Lied " + QByteArray::number(k) + "\r\n" + name
                  + "\r\n");
    // QFile buffers its writes, so the last rows may reach the disk only here; the result tells
    // whether that worked.
    return out.flush();
}

// Triggers the m3u command once for each size. The command gets its path from dialogs.file, so the
// list is written and named there before the trigger.
bool m3uAdds(const QTemporaryDir& dir, BenchDialogs& dialogs)
{
    const QString mp3 = dir.filePath(QStringLiteral("lied.mp3"));
    // Creates an empty file, so the path named in the rows exists. The temporary QFile closes it
    // again at the end of the statement.
    QFile(mp3).open(QIODevice::WriteOnly);
    for (const auto& [rows, name] : {std::pair(bench::sized(100'000, 100), "m3u_add_100k"),
                                     std::pair(bench::sized(1'000'000, 1000), "m3u_add_1m")}) {
        // A new window for each size starts with its own list. Rows left from the 100,000 run
        // would count towards the 1,000,000 that measureArrival waits for and shorten the time.
        BenchWindow window(dir.path());
        dialogs.file = dir.filePath(QStringLiteral("liste.m3u"));
        if (!writeM3u(dialogs.file, rows, mp3))
            return false;
        if (!measureArrival(window, 1, rows, QString::fromLatin1(name),
                            [&window] { window.controls->m3uHinzufuegen->trigger(); }))
            return false;
    }
    return true;
}

// The start's saved lists: the default playlist database with rows rows in each table, one title of ten million
// characters among them, written as another program could have written it.
bool startLists(const QTemporaryDir& dir)
{
    BenchWindow window(dir.path());
    const int rows = bench::sized(200'000, 200);
    // The database file is created inside this folder, so the folder has to be there first.
    QDir().mkpath(dir.filePath(QStringLiteral("Wiedergabeliste")));
    window.settings.WiedergabelistePfad = dir.filePath(QStringLiteral("Wiedergabeliste/default.mav"));
    if (!createDatabaseFile(window.settings.WiedergabelistePfad, DatabaseKind::Playlists))
        return false;
    {
        // The inner block ends the writing connection before ListeFuellen reads the same file.
        SqliteConnection connection(window.settings.WiedergabelistePfad);
        QSqlDatabase db = connection.database();
        // One transaction spans the rows of both tables. Without it SQLite would commit after
        // every insert, 400,000 times at full size.
        db.transaction();
        for (const QString table : {QStringLiteral("Player1"), QStringLiteral("Player2")}) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO %1 (Titel, Interpret, Zeit, Extra4, Extra1, Pfad) "
                                          "VALUES (?, 'Interpret', '3:20', '42', '', ?)")
                               .arg(table));
            for (int k = 0; k < rows; ++k) {
                // The eighth row of each table gets the long title; the others get short ones such
                // as "Titel 8".
                insert.addBindValue(k == 7 ? QString(10'000'000, u'T') : QStringLiteral("Titel %1").arg(k));
                insert.addBindValue(QStringLiteral("/home/musik/%1.mp3").arg(k));
                if (!insert.exec())
                    return false;
            }
        }
        if (!db.commit())
            return false;
    }
    bench::WindowPing ping;
    QElapsedTimer clock;
    clock.start();
    bool filled = false;
    // Queued rather than called directly, so the filling starts inside runUntil, where the ping
    // can see how long it holds the thread. The captured locals outlive that wait.
    QTimer::singleShot(0, [&] { filled = window.controls->ListeFuellen(); });
    ping.runUntil([&] { return filled; }, std::chrono::minutes(10));
    // The row counts decide whether the start worked, not the result of the wait. They must match
    // exactly, since both tables were written with the same number of rows.
    if (window.list(1).count() != rows || window.list(2).count() != rows)
        return false;
    bench::figure("start_lists_s", double(clock.nsecsElapsed()) / 1e9, "s", 3);
    bench::figure("start_lists_window_block_ms", ping.longestMs(), "ms", 1);
    // The window paints the rows of the long title.
    window.controls->List[1]->scrollToRow(8);
    clock.restart();
    // repaint() paints before it returns, whereas update() would only queue the painting and leave
    // the clock with next to nothing to measure.
    window.controls->List[1]->viewport()->repaint();
    bench::figure("start_lists_repaint_ms", double(clock.nsecsElapsed()) / 1e6, "ms", 1);
    return true;
}

// An archive of records whose paths name files of their own, all there.
bool buildArchive(const QString& path, const QString& files, int records)
{
    if (!createDatabaseFile(path, DatabaseKind::Archive))
        return false;
    QDir().mkpath(files);
    SqliteConnection connection(path);
    QSqlDatabase db = connection.database();
    // Keeps the inserts in one transaction, for the same reason as in startLists.
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Daten (Titel, Interpret, Zeit, Pfad) VALUES (?, ?, '3:20', ?)"));
    for (int k = 0; k < records; ++k) {
        const QString file = QStringLiteral("%1/%2.mp3").arg(files).arg(k);
        QFile(file).open(QIODevice::WriteOnly);
        insert.addBindValue(QStringLiteral("Titel %1").arg(k));
        // With 10,000 records, "Interpret 0" gets three titles: k = 0, 4000 and 8000.
        insert.addBindValue(QStringLiteral("Interpret %1").arg(k % 4000));
        insert.addBindValue(file);
        if (!insert.exec())
            return false;
    }
    QString error;
    // The archive order is updated only once the commit has succeeded; a failure of either makes
    // the build fail.
    return db.commit() && updateArchiveOrder(db, &error);
}

// For each size, builds an archive, opens it in a pane beside the playlists, selects all titles
// and adds them to list 1, then removes the archive and its files before the next size.
bool archiveAdds(const QTemporaryDir& dir)
{
    for (const auto& [records, name] : {std::pair(bench::sized(10'000, 30), "archive_add_10k"),
                                        std::pair(bench::sized(100'000, 300), "archive_add_100k"),
                                        std::pair(bench::sized(1'000'000, 3000), "archive_add_1m")}) {
        const QString archive = dir.filePath(QStringLiteral("archiv_%1.mav").arg(records));
        const QString files = dir.filePath(QStringLiteral("titel"));
        QElapsedTimer made;
        // Times the making of the archive separately; it is printed as plain text and is not part
        // of the figure.
        made.start();
        if (!buildArchive(archive, files, records))
            return false;
        std::printf("archive of %d titles made in %.1f s\n", records, double(made.elapsed()) / 1000);
        BenchWindow window(dir.path());
        window.settings.ArchivPfad = archive;
        // Declared after window and so destroyed before it, while the form and settings it was
        // given still exist.
        ArchivePane pane(&window.form, archiveDatabase(), window.settings);
        pane.DataGrid2->setPlaylists(&window.controls->archiveSide());
        pane.Data1->setDatabaseName(archive);
        pane.Data1->setRecordSource(ArchiveQuery::defaultQuery());
        if (!pane.Data1->refresh())
            return false;
        // Both steps run inside the measured call, so selecting the titles counts towards the time
        // as well as adding them.
        const bool measured = measureArrival(window, 1, records, QString::fromLatin1(name), [&pane, &window] {
            pane.DataGrid2->MAAlleTitelAuswaehlen();
            TitelzumPlayer1hinzufuegen_Click(*window.controls, pane);
        });
        // The cleanup comes before the check of measured, so it also happens after a timeout. The
        // view and the shared database are closed first, because the archive file is deleted
        // below.
        pane.Data1->closeDatabase();
        archiveDatabase().close();
        // The next size uses the same folder and the same names from 0.mp3 upwards, so it starts
        // again from an empty one.
        QDir(files).removeRecursively();
        QFile::remove(archive);
        if (!measured)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Runs before QApplication is constructed, which reads the same argc and argv.
    bench::takeWindowBenchArguments(argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    BenchDialogs dialogs;
    // The seams hold a pointer to this local object, so it is set before the first window is built
    // and must live as long as the windows do.
    seams().dialogs = &dialogs;
    if (!m3uAdds(dir, dialogs)) {
        std::fprintf(stderr, "the m3u adds failed\n");
        return 1;
    }
    if (!startLists(dir)) {
        std::fprintf(stderr, "the start's lists failed\n");
        return 1;
    }
    if (!archiveAdds(dir)) {
        std::fprintf(stderr, "the archive adds failed\n");
        return 1;
    }
    return 0;
}
