// The track editor and the CDDB lookup window over a made disc and a loopback CDDB server.
#include "cd/cdarchiv.h"
#include "cd/frmCDDB.h"
#include "cd/frmCdDaten.h"
#include "core/besidework.h"
#include "support/cd_image.h"
#include "cddb_server.h"
#include "platform/cddb/cddbdiscid.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"

#include <QCheckBox>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// Works the track editor and the lookup window through their own controls and compares what they
// leave behind. SetUp puts a made disc of three tracks, its id and its rows into the shared
// CdState; serve scripts the server's replies, and opened and lookUp bring a lookup window to the
// point where Command2 can hand its names over. Caller 1 stands for Player 2, whose names go to
// the record file and the state's rows, and caller 2 for the ripper, which gets them by signal
// alone.
class CdWindowsTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        useFreshDataFolder(settings);
        QDir().mkpath(settings.DataFolder + "/CdArchiv");
        drive_ = std::make_shared<FakeCdDrive>(makeCdImage(dir_.path(), {{150}, {75}, {75}}));
        drives_.emplace(state_, audio::CdDriveList {drive_});
        // Computed from the made disc's own table of contents. The same id names the record file
        // and stands in the server's replies, so the tests follow one disc throughout.
        id_ = cddb::discId(*drive_->toc());
        state_.setAudioCdDiscId(id_);
        state_.setAudioCdTrackCount(3);
        state_.setAudioCdMode(true);
        // The blanks around the first row's names are there on purpose: the editor has to show and
        // store them trimmed.
        state_.setTracks({{" Eins ", " Band "}, {"Zwei", "Band"}, {"Track 3", ""}});
    }
    void TearDown() override
    {
        // A closed window waits for its deferred delete. Sending it here destroys the window while
        // the state, settings and server it was given still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The lookup window of caller against the test server, one second later and to the lookup's end.
    frmCDDB* lookUp(int caller)
    {
        frmCDDB* w = opened(caller);
        // Called directly in place of the timer's own tick, so the test need not wait for it.
        w->Timer1_Timer();
        EXPECT_TRUE(runUntil([w] { return !w->CdBase1->Querying(); }));
        return w;
    }
    frmCDDB* opened(int caller)
    {
        state_.setCddbCaller(caller);
        auto* w = new frmCDDB(state_, settings,
                              {QStringLiteral("127.0.0.1"), server_.port(), QStringLiteral("dj@example.org")}, disc());
        EXPECT_TRUE(processEventsUntil([w] { return !w->opening(); })) << "the disc opened beside the window";
        EXPECT_TRUE(w->Timer1->isActive());
        return w;
    }
    // Player 2's disc.
    CddbDisc disc() const { return {id_, drive_->source()}; }
    void serve(const QByteArray& dtitle, const QList<QByteArray>& titles)
    {
        server_.reply("cddb query", "200 misc " + id_.toLatin1() + " x\r\n");
        // The canned entry carries the id 0a0b0c0d; it is replaced by the disc's own, so that the
        // query's match and the entry name the same disc.
        server_.reply("cddb read", cddbEntry(dtitle, titles).replace("0a0b0c0d", id_.toLatin1()));
    }

    QTemporaryDir dir_;
    FakeSeams seams_;
    std::shared_ptr<FakeCdDrive> drive_;
    std::optional<CdDrivesForTest> drives_;
    QString id_;
    AudioCdSource source_;
    CdState state_ {source_};
    CddbTestServer server_;
};

TEST_F(CdWindowsTest, TheEditorNamesTheTracksAndWritesThemOnce)
{
    frmCdDaten w(state_, settings, nullptr);
    EXPECT_EQ(w.rows.rowCount(), 3);
    // The first row is shown without being clicked.
    EXPECT_EQ(w.Text1->text(), "Band");
    EXPECT_EQ(w.Text2->text(), "Eins");

    w.ListView1->setCurrentIndex(w.rows.index(2, 0));
    EXPECT_EQ(w.Text2->text(), "Track 3");
    w.Text2->setText("Drei");
    w.Text1->setText("Gast");
    // The box is ticked after the artist was typed, so ticking alone must carry "Gast" from the
    // selected third row to the others.
    w.Check1->click();
    EXPECT_EQ(w.rows.item(0, 1)->text(), "Gast");
    w.Check1->click();
    // Unticking does not bring back the "Band" that row 1 had at the start: its artist is now
    // empty.
    EXPECT_EQ(w.rows.item(1, 1)->text(), "");
    w.Text1->setText("Alle");
    EXPECT_EQ(w.rows.item(1, 1)->text(), "") << "unticked, only the selected row";
    // Ticked again, the box spreads the text as it stands now, "Alle", which is why all three rows
    // are stored with it.
    w.Check1->click();
    EXPECT_EQ(w.rows.item(1, 1)->text(), "Alle");

    w.Command1->click();
    const QByteArray once = fileBytes(settings.DataFolder + "/CdArchiv/" + id_);
    // The second write must leave the same bytes: records are written over their old places and
    // not appended.
    w.Command1->click();
    EXPECT_EQ(fileBytes(settings.DataFolder + "/CdArchiv/" + id_), once);
    const QList<CdTrackRow> expected {{"Eins", "Alle"}, {"Zwei", "Alle"}, {"Drei", "Alle"}};
    EXPECT_EQ(readCdArchiv(settings.DataFolder, id_, 3), expected);
    EXPECT_EQ(state_.tracks(), expected);
}

TEST_F(CdWindowsTest, TheEditorWritesOnlyTheRowsItHas)
{
    state_.setTracks({});
    frmCdDaten empty(state_, settings, nullptr);
    EXPECT_EQ(empty.Text1->text(), "");
    EXPECT_EQ(empty.Text2->text(), "");

    state_.setTracks({{"Eins", "A"}, {"Zwei", "B"}});
    frmCdDaten w(state_, settings, nullptr);
    w.Command1->click();
    // The disc has three tracks but the state only two rows. Two records of 122 bytes make 244;
    // filling up to the disc's tracks would give 366.
    EXPECT_EQ(fileBytes(settings.DataFolder + "/CdArchiv/" + id_).size(), 2 * 122);
}

TEST_F(CdWindowsTest, ASamplersEntriesAreTakenApartAtTheSeparator)
{
    // Each title is split into artist and title: "Anna / Eins" gives Anna and Eins. The third has
    // no separator, so it stays whole as the title and takes the album's artist, "Various".
    serve("Various / Hits", {"Anna / Eins", "Bert / Zwei", "Ohne Trenner"});
    frmCDDB* w = lookUp(1);
    EXPECT_EQ(w->txtStatus->text(), "Fertig");
    EXPECT_EQ(w->txtTitle->text(), "Hits");
    EXPECT_EQ(w->txtArtist->text(), "Various");
    w->Command2->click();
    const QList<CdTrackRow> expected {{"Eins", "Anna"}, {"Zwei", "Bert"}, {"Ohne Trenner", "Various"}};
    EXPECT_EQ(readCdArchiv(settings.DataFolder, id_, 3), expected);
    EXPECT_EQ(state_.tracks(), expected);
    // Accepting the names also gives the caller back: 0 means that no lookup is open.
    EXPECT_EQ(state_.CddbCaller(), 0);
}

// Names longer than the album box are shown from their start.
TEST_F(CdWindowsTest, LongAlbumNamesShowTheirStart)
{
    const QString artist = "Das Orchester der Stadt mit seinen Gaesten aus aller Welt und dem Chor";
    const QString album = "Die groessten Erfolge aus fuenfzig Jahren, neu aufgenommen und erweitert";
    serve((artist + " / " + album).toLatin1(), {"Eins"});
    frmCDDB* w = lookUp(1);
    EXPECT_EQ(w->txtTitle->text(), album);
    EXPECT_EQ(w->txtArtist->text(), artist);
    // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its tail; only
    // a cursor at 0 shows the beginning.
    EXPECT_EQ(w->txtTitle->cursorPosition(), 0);
    EXPECT_EQ(w->txtArtist->cursorPosition(), 0);
}

TEST_F(CdWindowsTest, ANormalAlbumGivesEveryRowTheAlbumArtistAndExtraNamesReachOnlyTheFile)
{
    // The state has one row while the entry names three tracks. The file gets all three, the state
    // only the one it has room for.
    state_.setTracks({{"Track 1", ""}});
    serve("Band / Platte", {"Eins", "Zwei", "Drei"});
    lookUp(1)->Command2->click();
    const QList<CdTrackRow> expected {{"Eins", "Band"}, {"Zwei", "Band"}, {"Drei", "Band"}};
    EXPECT_EQ(readCdArchiv(settings.DataFolder, id_, 3), expected);
    EXPECT_EQ(state_.tracks(), QList<CdTrackRow> {expected.first()});
}

TEST_F(CdWindowsTest, TitlesBeyondTheDiscsTracksReachTheFile)
{
    serve("Band / Platte", {"Eins", "Zwei", "Drei", "Bonus"});
    lookUp(1)->Command2->click();
    const QList<CdTrackRow> expected {{"Eins", "Band"}, {"Zwei", "Band"}, {"Drei", "Band"}, {"Bonus", "Band"}};
    EXPECT_EQ(readCdArchiv(settings.DataFolder, id_, 4), expected);
    // The state keeps its three rows; "Bonus" has no row there and is found in the file alone.
    EXPECT_EQ(state_.tracks(), expected.mid(0, 3));
}

TEST_F(CdWindowsTest, NamesOfALevelFiveServerAreReadAsIsoLatin1)
{
    // The server refuses the higher protocol level, so the bytes that follow are ISO-8859-1 and
    // not UTF-8.
    server_.reply("proto", "501 Illegal protocol level.\r\n");
    // The literal is split after \xDC because b and e are hex digits too and would be taken into
    // the escape.
    const QByteArray name = "J\xFCrgen \xDC" "berma\xDF";
    serve(name + " / Lieder", {"Eins", name, "Drei"});
    frmCDDB* w = lookUp(1);
    const QString expected = QStringLiteral("Jürgen Übermaß");
    EXPECT_EQ(w->txtArtist->text(), expected);
    w->Command2->click();
    EXPECT_EQ(state_.tracks().value(1).title, expected);
    const auto stored = readCdArchiv(settings.DataFolder, id_, 3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(0).artist, expected);
    EXPECT_EQ(stored->value(1).title, expected);
}

// The server takes the query and keeps silent while the window is closed: nothing may arrive afterwards.
TEST_F(CdWindowsTest, ClosingTheWindowDuringALookupEndsItAndWritesNothing)
{
    const QList<CdTrackRow> rows = state_.tracks();
    // The pointer turns null when the window is destroyed, which is how the wait below sees its
    // end.
    QPointer<frmCDDB> w = opened(1);
    // Closes the window from within the server's handling of the query, so the close falls in the
    // middle of the lookup. No reply to the query is scripted in this test.
    server_.onCommand = [&](const QByteArray& command) {
        if (command.startsWith("cddb query") && w)
            w->close();
    };
    w->show();
    w->Timer1_Timer();
    EXPECT_TRUE(runUntil([&] { return w.isNull() && server_.openConnections == 0; }))
        << "the window is gone and the server's connection closed";
    EXPECT_FALSE(QFile::exists(settings.DataFolder + "/CdArchiv/" + id_));
    EXPECT_EQ(state_.tracks(), rows);
    EXPECT_EQ(state_.AudioCdDiscId(), id_);
    EXPECT_EQ(state_.CddbCaller(), 0);
    EXPECT_TRUE(seams_.dialogs.texts().isEmpty());
}

// The window's close while its disc's read stands still (an image on a share whose server is gone) ends the
// window's wait at once: the read is left to its worker, and nothing of the window runs on after it.
TEST_F(CdWindowsTest, ClosingTheWindowWhileItsDiscOpensEndsTheWait)
{
    // Reads are held before the window is made, so that it cannot finish opening the disc before
    // the close.
    drive_->holdReads();
    QPointer<frmCDDB> w = new frmCDDB(state_, settings, {QStringLiteral("127.0.0.1"), server_.port(), {}}, disc());
    w->show();
    bool closed = false;
    // Stays -1 until measured; the wait below ends as soon as a level of 0 or more is stored.
    int levelAfterTheClose = -1;
    bool readStoodAfterTheClose = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!closed) {
            // The close waits until a read really stands still; closed earlier, the window would
            // not be in the state tested here.
            if (drive_->readWaits() && w) {
                w->close();
                closed = true;
            }
            return;
        }
        // The first tick after the close: below the window's wait, unless the wait still runs.
        watch.stop();
        // Each nested event loop raises the level by one. A window still waiting in a loop of its
        // own would give at least 1 here.
        levelAfterTheClose = QThread::currentThread()->loopLevel();
        readStoodAfterTheClose = drive_->readWaits();
        // Released only after the measurements. Otherwise the worker would stay in its read and
        // the last wait of this test could not succeed.
        drive_->letReadsGo();
    });
    watch.start(5);
    ASSERT_TRUE(processEventsUntil([&] { return levelAfterTheClose >= 0; }));
    EXPECT_EQ(levelAfterTheClose, 0) << "the window's wait for its disc went on after the close";
    EXPECT_TRUE(readStoodAfterTheClose);
    EXPECT_FALSE(drive_->readOnWindowThread());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(state_.CddbCaller(), 0);
    // The worker outlives the window, so it is waited for before the fixture's drive goes away.
    EXPECT_TRUE(processEventsUntil([] { return besideWorkersRunning() == 0; }));
}

TEST_F(CdWindowsTest, TheRipperGetsTheNamesAndNoFile)
{
    serve("Band / Platte", {"Eins", "Zwei", "Drei"});
    // Caller 2 is the ripper: accepting sends namesForRipper, and the player's record file must
    // not appear.
    frmCDDB* w = lookUp(2);
    CddbNames got;
    QObject::connect(w, &frmCDDB::namesForRipper, [&](const CddbNames& n) { got = n; });
    w->Command2->click();
    EXPECT_EQ(got.album, "Platte");
    EXPECT_EQ(got.rows.size(), 3);
    EXPECT_FALSE(QFile::exists(settings.DataFolder + "/CdArchiv/" + id_));
}

// Player 2's lookup and the ripper's at once: closing either leaves the other's "Übernehmen" to its own opener.
TEST_F(CdWindowsTest, TwoLookupsEachHandTheirNamesToTheirOwnOpener)
{
    serve("Band / Platte", {"Eins", "Zwei", "Drei"});
    const QString file = settings.DataFolder + "/CdArchiv/" + id_;
    for (const bool closePlayersFirst : {true, false}) {
        SCOPED_TRACE(closePlayersFirst ? "Player 2's closed first" : "the ripper's closed first");
        // Each round starts without the file, so its presence or absence tells what this round
        // did.
        QFile::remove(file);
        frmCDDB* players = lookUp(1);
        // Opening the second window sets the shared caller to 2 while the first is still open, and
        // closing one changes it again. Each window must therefore hand over by the caller it was
        // opened with.
        frmCDDB* rippers = lookUp(2);
        int ripperNames = 0;
        QObject::connect(rippers, &frmCDDB::namesForRipper, [&](const CddbNames& n) { ripperNames = int(n.rows.size()); });
        if (closePlayersFirst) {
            players->close();
            rippers->Command2->click();
            EXPECT_EQ(ripperNames, 3);
            EXPECT_FALSE(QFile::exists(file));
        } else {
            rippers->close();
            players->Command2->click();
            EXPECT_EQ(ripperNames, 0);
            EXPECT_TRUE(readCdArchiv(settings.DataFolder, id_, 3));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CdWindowsTest, AfterLeavingTheModeOnlyTheFileIsWritten)
{
    serve("Band / Platte", {"Eins", "Zwei", "Drei"});
    frmCDDB* w = lookUp(1);
    // The mode is left after the lookup has ended but before the names are accepted, so the window
    // still has names to store while the state must not signal any changed track.
    state_.setAudioCdMode(false);
    const QList<CdTrackRow> before = state_.tracks();
    int changes = 0;
    QObject::connect(&state_, &CdState::trackChanged, [&] { ++changes; });
    w->Command2->click();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(readCdArchiv(settings.DataFolder, id_, 3));
}

TEST_F(CdWindowsTest, FailedLookupsAreShownAndNothingIsWritten)
{
    server_.reply("cddb query", "202 No match found\r\n");
    frmCDDB* w = lookUp(1);
    EXPECT_TRUE(seams_.dialogs.texts().last().contains("nicht gefunden"));
    EXPECT_EQ(w->tracks.rowCount(), 0);
    w->close();
    EXPECT_FALSE(QFile::exists(settings.DataFolder + "/CdArchiv/" + id_));

    // Without a greeting the server accepts the connection and says nothing, so only the client's
    // time-out can end the second lookup.
    server_.greeting.clear();
    state_.setCddbCaller(1);
    frmCDDB silent(state_, settings, {QStringLiteral("127.0.0.1"), server_.port(), {}}, disc());
    ASSERT_TRUE(processEventsUntil([&] { return !silent.opening(); }));
    // Shortened before the lookup starts, so that the silent server does not hold up the test.
    silent.CdBase1->Timeout = 100;
    silent.Command1_Click();
    runUntil([&] { return !silent.CdBase1->Querying(); });
    EXPECT_EQ(silent.txtStatus->text(), "Fehler!");
}

TEST_F(CdWindowsTest, WithoutInternetTheWindowCloses)
{
    seams_.network.connected = false;
    QPointer<frmCDDB> w = new frmCDDB(state_, settings, {QStringLiteral("127.0.0.1"), server_.port(), {}}, disc());
    w->show();
    ASSERT_TRUE(processEventsUntil([w] { return !w->opening(); }));
    w->Timer1_Timer();
    EXPECT_TRUE(seams_.dialogs.texts().last().startsWith("Es besteht z.Zt. keine Internetverbindung."));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // No command reached the server: the missing connection is noticed before the lookup talks to
    // it.
    EXPECT_TRUE(server_.commands.isEmpty());
}

} // namespace
} // namespace sonavi::test
