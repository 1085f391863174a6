// Playlists a user was sent: m3u files and ".wil" databases as they come, long texts, devices, pipes, sockets,
// folders and damaged pages included. Each is read as far as it is sound, and only regular files become rows.

#include "playlist_fixture.h"

#include "archive/archiveschema.h"
#include "playlists/m3ucommands.h"
#include "playlists/playlistdatabase.h"
#include "playlists/rowfiles.h"
#include "playlists/savedplaylists.h"
#include "support/events_until.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/stat.h>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// Fixture with one regular file and a set of things that are none, made in a folder of their own.
// They carry the ending .mp3, so the ending cannot be what gets them refused. The helpers write
// m3u and ".wil" files that name them.
class ReceivedListsTest : public PlaylistTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the folder below is derived from settings.DataFolder.
        PlaylistTest::SetUp();
        folder = settings.DataFolder + QStringLiteral("/Empfangen/");
        ASSERT_TRUE(QDir().mkpath(folder));
        good = makeFile(QStringLiteral("gut.mp3"));
        // What a list may name that is no regular file; each named like a sound file.
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("pipe.mp3")).constData(), 0600), 0);
        // The option has to be set before listen to have an effect. The name given to listen is an
        // absolute path, so the socket appears in this folder and not in the system's temporary
        // one.
        socket.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(socket.listen(folder + QStringLiteral("sock.mp3")));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("ordner.mp3")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("zero.mp3")));
        // QFile::link makes symbolic links. The target /proc/self/mem reports itself as a regular
        // file, so asking for the file type alone would let it through.
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), folder + QStringLiteral("mem.mp3")));
    }
    void TearDown() override
    {
        // Closing the server also removes its socket file, which lies in the data folder, so this
        // happens before the base class tears down.
        socket.close();
        PlaylistTest::TearDown();
    }

    // The paths a list must refuse, and why.
    QList<std::pair<const char*, QString>> refused() const
    {
        // The last path has a name of more than 5000 characters, beyond what Linux accepts for a
        // name or a whole path, so looking it up fails in another way than for a missing file.
        return {{"a device", QStringLiteral("/dev/zero")},
                {"a link to a device", folder + QStringLiteral("zero.mp3")},
                {"a file of the system's own", QStringLiteral("/proc/self/mem")},
                {"a link to a file of the system's own", folder + QStringLiteral("mem.mp3")},
                {"a pipe", folder + QStringLiteral("pipe.mp3")},
                {"a socket", folder + QStringLiteral("sock.mp3")},
                {"a folder", folder + QStringLiteral("ordner.mp3")},
                {"a path no file has", QStringLiteral("/m/") + QString(5000, u'x') + QStringLiteral(".mp3")}};
    }

    QString writeList(const QString& name, const QByteArray& content)
    {
        // WriteOnly empties a file that exists already, so a name can be used again for each case.
        // The content is complete on disk once the file object goes out of scope at the return.
        QFile file(folder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // A ".wil" whose Player1 holds rows (title, path) and Player2 one row.
    QString writeWil(const QString& name, const QList<std::pair<QString, QString>>& rows)
    {
        const QString path = folder + name;
        EXPECT_TRUE(createDatabaseFile(path, DatabaseKind::Playlists));
        const QString connection = QStringLiteral("received-wil");
        {
            // Database and queries live in this inner block because removeDatabase below needs
            // every handle on the connection to be gone by then.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            // One transaction around all the rows, as SQLite would otherwise commit each insert to
            // disk by itself.
            db.transaction();
            QSqlQuery insert(db);
            // The fields not named here stay unset and come back empty, so a row reads "Gut|||||"
            // and its path.
            insert.prepare(QStringLiteral("INSERT INTO Player1 (Titel, Pfad) VALUES (?, ?)"));
            for (const auto& [title, file] : rows) {
                insert.addBindValue(title);
                insert.addBindValue(file);
                EXPECT_TRUE(insert.exec());
            }
            QSqlQuery(db).exec(QStringLiteral("INSERT INTO Player2 (Titel, Pfad) VALUES ('Zwei', '/m/zwei.mp3')"));
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return path;
    }

    // The page of table Player1's first rows with its header overwritten: SQLite then finds the file damaged.
    void damagePlayer1(const QString& path)
    {
        int root = 0;
        int pageSize = 0;
        const QString connection = QStringLiteral("received-damage");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Player1'")));
            ASSERT_TRUE(query.next());
            root = query.value(0).toInt();
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA page_size")) && query.next());
            pageSize = query.value(0).toInt();
            // The connection is closed before the file is changed by hand, so no open connection
            // holds the old page.
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1. With root page 3 and a page size of 4096, for instance,
        // the page starts at byte 8192.
        ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
        // The first byte of the page header gives the page type, and 0xff is no valid type, so
        // reading the table fails while the file still opens as a database.
        file.write(QByteArray(16, '\xff'));
    }

    // Adds an m3u file to list 1 through the menu action, with the file dialog answered in
    // advance, and returns when the work is done.
    void addM3u(const QString& path)
    {
        controls->AktiveListe = 1;
        fakes.dialogs.fileNames.push_back(path);
        controls->m3uHinzufuegen->trigger();
        ASSERT_TRUE(processEventsUntil([] { return besideWorkersRunning() == 0; }));
        // The workers have ended by now; one more pass delivers what they may have left in the
        // event queue.
        QCoreApplication::processEvents();
    }

    // Ends with a slash, so file names are simply put behind it.
    QString folder;
    QString good;
    QLocalServer socket;
};


// Runs each list through the menu action and compares the rows and the message, if one is due.
// Texts longer than 200 characters are cut to 200.
TEST_F(ReceivedListsTest, AnM3uTakesItsRegularFilesAndCutsItsTexts)
{
    struct Case {
        const char* name;
        QByteArray list;
        QStringList rows; // what the list shows afterwards
        QString said;
    };
    const QByteArray longText(10'000'000, 'A');
    const QByteArray goodLine = QFile::encodeName(good);
    // Builds entries from the refused paths that end in .mp3, which leaves out the bare /dev/zero
    // and /proc/self/mem. Each has a proper #EXTINF line, so nothing but its path can be the
    // reason for refusing it.
    QByteArray refusedLines = "#EXTM3U\r\n";
    for (const auto& [why, path] : refused())
        if (path.endsWith(QLatin1String(".mp3")))
            refusedLines += "#EXTINF:1," + QByteArray(why) + " - x\r\n" + QFile::encodeName(path) + "\r\n";
    const QString cut = QString(200, u'A');
    // An #EXTINF text splits at " - " into artist and title, and its seconds are kept as they are.
    // An entry without that line gets both from the file name and the time 0, as "Band - Weg.mp3"
    // shows.
    const QList<Case> cases {
        {"a good list", "#EXTM3U\r\n#EXTINF:215,Band - Lied\r\n" + goodLine + "\r\n",
         {QStringLiteral("Lied|Band|215|||") + good}, {}},
        // A file on a share not at hand now is a row all the same: a list does not ask whether its files exist.
        {"a file not at hand", "/nicht/da/Band - Weg.mp3\r\n", {QStringLiteral("Weg|Band|0|||/nicht/da/Band - Weg.mp3")}, {}},
        {"a 10 MB text in one row", "#EXTINF:20," + longText + " - T\r\n" + goodLine + "\r\n",
         {QStringLiteral("T|") + cut + QStringLiteral("|20|||") + good}, {}},
        {"a 10 MB title", "#EXTINF:20,Band - " + longText + "\r\n" + goodLine + "\r\n",
         {cut + QStringLiteral("|Band|20|||") + good}, {}},
        {"only rows naming devices, pipes, sockets and folders", refusedLines, {},
         QStringLiteral("Keine gültige m3u Datei!")},
        {"those rows beside a good one", refusedLines + "#EXTINF:215,Band - Lied\r\n" + goodLine + "\r\n",
         {QStringLiteral("Lied|Band|215|||") + good}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.dialogs.asked.clear();
        addM3u(writeList(QStringLiteral("liste.m3u"), c.list));
        EXPECT_EQ(rowsOf(playlist(1)), c.rows);
        // The file dialog is not among texts(), so a list that yields rows leaves this empty.
        EXPECT_EQ(fakes.dialogs.texts(), c.said.isEmpty() ? QStringList() : QStringList {c.said});
        playlist(1).clear();
    }
}

TEST_F(ReceivedListsTest, EveryRefusedPathIsRefusedAndRegularOrMissingOnesAreNot)
{
    for (const auto& [why, path] : refused())
        EXPECT_TRUE(refusedRowPath(path)) << why;
    // Not being there is no ground for refusal. The Windows path is simply one more missing file
    // on this system.
    EXPECT_FALSE(refusedRowPath(good));
    EXPECT_FALSE(refusedRowPath(QStringLiteral("/nicht/da.mp3")));
    EXPECT_FALSE(refusedRowPath(QStringLiteral("C:\\Musik\\l.mp3")));
}

TEST_F(ReceivedListsTest, AWilIsReadAsFarAsItIsSound)
{
    // Each list starts with a row of its own, so appending can be told from replacing, and a
    // failed read has something to leave untouched.
    playlist(1).append(row(QStringLiteral("Eigen"), QStringLiteral("/m/eigen.mp3")));
    playlist(2).append(row(QStringLiteral("Anders"), QStringLiteral("/m/anders.mp3")));
    const QStringList own1 = rowsOf(playlist(1));
    const QStringList own2 = rowsOf(playlist(2));
    const QString longTitle(10'000'000, u'A');

    QList<std::pair<QString, QString>> rows {{QStringLiteral("Gut"), good}, {longTitle, good}};
    for (const auto& [why, path] : refused())
        rows.append({QString::fromLatin1(why), path});
    const QString sound = writeWil(QStringLiteral("Empfangen.wil"), rows);
    openPlaylistFile(sound, {QMessageBox::Yes});
    // Of the ten rows written for Player1 only the two with the regular file arrive, the second
    // with its title cut from ten million characters to 200.
    EXPECT_EQ(rowsOf(playlist(1)), own1 + QStringList({QStringLiteral("Gut|||||") + good,
                                                       QString(200, u'A') + QStringLiteral("|||||") + good}));
    EXPECT_EQ(rowsOf(playlist(2)), own2 + QStringList {QStringLiteral("Zwei|||||/m/zwei.mp3")});
    EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Empfangen"));

    // A damaged page: said with the file's name, and the lists stay as they were.
    QList<std::pair<QString, QString>> many;
    for (int n = 0; n < 400; ++n)
        many.append({QStringLiteral("Titel %1").arg(n), good});
    const QString damaged = writeWil(QStringLiteral("Kaputt.wil"), many);
    damagePlayer1(damaged);
    const QStringList before1 = rowsOf(playlist(1));
    const QStringList before2 = rowsOf(playlist(2));
    fakes.dialogs.asked.clear();
    // No would mean replacing the rows in the lists. They have to survive even so, because the
    // file cannot be read.
    openPlaylistFile(damaged, {QMessageBox::No});
    EXPECT_EQ(rowsOf(playlist(1)), before1);
    EXPECT_EQ(rowsOf(playlist(2)), before2);
    EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Empfangen"));
    // A single text means that the damage is found before the question about appending is asked,
    // so the queued No is not used.
    ASSERT_EQ(fakes.dialogs.texts().size(), 1);
    EXPECT_EQ(fakes.dialogs.texts()[0],
              QStringLiteral("Die Wiedergabeliste:\n%1\nist beschädigt und kann nicht gelesen werden.").arg(damaged));
    EXPECT_EQ(settings.WiedergabelistePfad, settings.DataFolder + QStringLiteral("/Wiedergabeliste/default.mav"));

    // The same file as the saved lists of the start: said, nothing appended.
    settings.WiedergabelistePfad = damaged;
    // ListeFuellen reads from the path in the settings and shows no dialog of its own here; the
    // failure comes back as false and a text.
    QString error;
    EXPECT_FALSE(controls->ListeFuellen(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("beschädigt"))) << error.toStdString();
    EXPECT_EQ(rowsOf(playlist(1)), before1);
}

// A row that names a device, from a list of the time before rows were looked at, starts nothing on a double click.
TEST_F(ReceivedListsTest, ADoubleClickedDeviceRowIsNoStartedTitle)
{
    for (const auto& [why, path] : refused()) {
        // A link into /proc looks like a regular file to the window's look; the add refuses it (above).
        if (path.endsWith(QLatin1String("mem.mp3")))
            continue;
        SCOPED_TRACE(why);
        // Each case starts with an empty list, so row 1 is always the path being tried.
        playlist(1).clear();
        hooks.calls.clear();
        playlist(1).appendRows({row(QStringLiteral("Gerät"), path)});
        list(1).selectRow(1);
        emit list(1).DblClick(1);
        // The file is looked at in the background, so what the double click led to can be checked
        // only after the answer has come.
        ASSERT_TRUE(looksAnswered());
        EXPECT_TRUE(hooks.calls.contains(QStringLiteral("showFileNotFound 1")));
        EXPECT_FALSE(hooks.calls.contains(QStringLiteral("PlaySelected 1")));
        EXPECT_EQ(playlist(1).mark(1), NoMark);
        // 0 stands for no playing row.
        EXPECT_EQ(playlist(1).playingRow(), 0);
    }
}

} // namespace
