// The lookup window opened by the ripper's "Free DB" and by Player 2: each looks up the disc it was opened for,
// in that disc's drive, and its names reach that disc only; closing the ripper during the lookup ends it.
#include "cd/AudioCdPlayer.h"
#include "cd/cdarchiv.h"
#include "cd/frmCDDB.h"
#include "cddb_server.h"
#include "platform/cddb/cddbdiscid.h"
#include "ripper_fixture.h"

#include <QComboBox>
#include <QPointer>

namespace sonavi::test {
namespace {

TEST_F(RipperWindowTest, ClosingTheRipperDuringItsLookupEndsTheLookup)
{
    open({{150}, {75}});
    // Owned as the main window owns it: deleted when closed, the lookup window its child.
    QPointer<frmCDRipper> ripper = window.release();
    ripper->setAttribute(Qt::WA_DeleteOnClose);
    CddbTestServer server;
    QPointer<frmCDDB> lookup;
    QObject::connect(ripper, &frmCDRipper::cddbWindowRequested, ripper, [&](const CddbDisc& disc) {
        lookup = new frmCDDB(state, settings, {QStringLiteral("127.0.0.1"), server.port(), {}}, disc, ripper);
        QObject::connect(lookup, &frmCDDB::namesForRipper, ripper, &frmCDRipper::takeCddbNames);
        lookup->show();
    });
    ripper->Command2->click();
    ASSERT_TRUE(lookup);
    ASSERT_TRUE(processEventsUntil([&] { return !lookup->opening(); }));

    server.onCommand = [&](const QByteArray& command) {
        if (command.startsWith("cddb query") && ripper)
            ripper->close();
    };
    lookup->Timer1_Timer();
    EXPECT_TRUE(runUntil([&] { return ripper.isNull() && lookup.isNull() && server.openConnections == 0; }))
        << "both windows are gone and the server's connection closed";
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
}

// Two drives with two different discs; the server knows both, each under its own names.
class TwoDiscsTest : public RipperWindowTest {
protected:
    void SetUp() override
    {
        RipperWindowTest::SetUp();
        for (int d = 0; d < 2; ++d) {
            discs[d] = std::make_shared<FakeCdDrive>(
                makeCdImage(dirs[d].path(), d == 0 ? std::vector<CdImageTrack> {{150}, {75}}
                                                   : std::vector<CdImageTrack> {{75}, {113}, {75}}));
            ids[d] = cddb::discId(*discs[d]->toc());
            const QByteArray id = ids[d].toLatin1();
            const QByteArray n = QByteArray::number(d);
            server.reply("cddb query " + id, "200 misc " + id + " x\r\n");
            server.reply("cddb read misc " + id,
                         cddbEntry("Band" + n + " / Platte" + n, {"Eins" + n, "Zwei" + n, "Drei" + n})
                             .replace("0a0b0c0d", id));
        }
        ASSERT_NE(ids[0], ids[1]);
        drives_.emplace(state, audio::CdDriveList {discs[0], discs[1]});
    }
    // The ripper on drive d.
    void openRipper(int d)
    {
        window = std::make_unique<frmCDRipper>(state, settings, ripFolder);
        ASSERT_TRUE(ripperRead(*window));
        QObject::connect(window.get(), &frmCDRipper::cddbWindowRequested, window.get(), [this](const CddbDisc& disc) {
            ripperLookup = new frmCDDB(state, settings, server_(), disc, window.get());
            QObject::connect(ripperLookup, &frmCDDB::namesForRipper, window.get(), &frmCDRipper::takeCddbNames);
        });
        window->cmbCDDrives->setCurrentIndex(window->cmbCDDrives->findData(d));
        window->cmbCDDrives_Click();
        ASSERT_TRUE(ripperRead(*window));
        ASSERT_EQ(window->disc().id, ids[d]);
    }
    CddbServer server_() const { return {QStringLiteral("127.0.0.1"), server.port(), {}}; }
    static void lookUp(frmCDDB* w)
    {
        ASSERT_TRUE(processEventsUntil([w] { return !w->opening(); })) << "the disc opened beside the window";
        w->Timer1_Timer();
        EXPECT_TRUE(runUntil([w] { return !w->CdBase1->Querying(); }));
    }
    QString recordFile(int d) const { return settings.DataFolder + "/CdArchiv/" + ids[d]; }
    QString ripperTitle(int row) const { return window->tracks.track(row).title; }

    QTemporaryDir dirs[2];
    std::shared_ptr<FakeCdDrive> discs[2];
    QString ids[2];
    CddbTestServer server;
    QPointer<frmCDDB> ripperLookup;
};

TEST_F(TwoDiscsTest, TheRippersLookupOnTheSecondDriveNamesThatDriveAndFilesUnderItsDisc)
{
    openRipper(1);
    window->Command2->click();
    ASSERT_TRUE(ripperLookup);
    lookUp(ripperLookup);
    EXPECT_EQ(ripperLookup->txtTitle->text(), "Platte1");
    ripperLookup->Command2->click();
    EXPECT_EQ(ripperTitle(0), "Eins1");
    EXPECT_EQ(ripperTitle(2), "Drei1");
    EXPECT_EQ(window->txtCDAlbum->text(), "Platte1");
    window->close();
    EXPECT_EQ(readCdArchiv(settings.DataFolder, ids[1], 3),
              (QList<CdTrackRow> {{"Eins1", "Band1"}, {"Zwei1", "Band1"}, {"Drei1", "Band1"}}));
    EXPECT_FALSE(QFile::exists(recordFile(0))) << "drive 0's disc keeps no names of the lookup";
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
}

// Texts the server escapes show as the disc's texts, and a title with a tab rips (its name leaves the tab out,
// lame's tag keeps it) where the escape's backslash would stop the run.
TEST_F(TwoDiscsTest, EscapedTextsOfTheServerShowAndRipAsTheDiscsTexts)
{
    const QByteArray id = ids[0].toLatin1();
    server.reply("cddb read misc " + id, cddbEntry("Band / Platte", {"Tab\\tTab", "Zwei"}).replace("0a0b0c0d", id));
    openRipper(0);
    window->Command2->click();
    ASSERT_TRUE(ripperLookup);
    lookUp(ripperLookup);
    ripperLookup->Command2->click();
    EXPECT_EQ(ripperTitle(0), "Tab\tTab");

    window->tracks.setAllChecked(false);
    window->tracks.setChecked(0, true);
    window->cmdButton[7]->click();
    ripperSettle();
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    EXPECT_EQ(fakes.processes.calls[0].arguments.at(7), "Tab\tTab");
}

// The ripper shows the other drive's disc by the time "Übernehmen" is pressed: its rows keep their names.
TEST_F(TwoDiscsTest, NamesOfTheDiscTheRipperNoLongerShowsAreLeft)
{
    openRipper(0);
    window->Command2->click();
    ASSERT_TRUE(ripperLookup);
    lookUp(ripperLookup);
    window->cmbCDDrives->setCurrentIndex(window->cmbCDDrives->findData(1));
    window->cmbCDDrives_Click();
    ASSERT_TRUE(ripperRead(*window));
    ripperLookup->Command2->click();
    EXPECT_EQ(ripperTitle(0), "Titel1");
    EXPECT_EQ(window->txtCDAlbum->text(), "");
    window->close();
    EXPECT_FALSE(QFile::exists(recordFile(0)));
    EXPECT_EQ(readCdArchiv(settings.DataFolder, ids[1], 1), (QList<CdTrackRow> {{"Titel1", "Interpret 1"}}));
}

// Player 2 plays drive 0's disc; its lookup is done when the ripper reads drive 1's disc and closes.
TEST_F(TwoDiscsTest, PlayersLookupAfterTheRipperReadTheOtherDriveFilesUnderPlayersDisc)
{
    AudioCdPlayer player(state, settings, nullptr, nullptr);
    fakes.dialogs.captions = {QStringLiteral("Ja")};
    player.AudioCdStarten_Click();
    ASSERT_TRUE(state.AudioCdMode());
    ASSERT_EQ(state.AudioCdDiscId(), ids[0]);
    state.setCddbCaller(1);
    QPointer<frmCDDB> players = new frmCDDB(state, settings, server_(), player.cddbDisc());
    lookUp(players);

    openRipper(1);
    window->close();
    EXPECT_EQ(state.AudioCdDiscId(), ids[0]) << "Player 2's disc stays its own";
    const QByteArray rippers = fileBytes(recordFile(1));
    EXPECT_EQ(rippers.size(), 3 * 122);

    players->Command2->click();
    EXPECT_EQ(readCdArchiv(settings.DataFolder, ids[0], 2),
              (QList<CdTrackRow> {{"Eins0", "Band0"}, {"Zwei0", "Band0"}}));
    EXPECT_EQ(state.tracks().value(1), (CdTrackRow {"Zwei0", "Band0"}));
    EXPECT_EQ(fileBytes(recordFile(1)), rippers) << "the ripper's disc keeps its names";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A disc changed in the drive after the window opened for it is not looked up: its names would be filed under
// the disc before it.
TEST_F(TwoDiscsTest, ALookupForADiscNoLongerInItsDriveTakesNothing)
{
    state.setCddbCaller(1);
    QPointer<frmCDDB> w = new frmCDDB(state, settings, server_(), {ids[1], discs[0]->source()});
    lookUp(w);
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Im Laufwerk liegt eine andere CD."});
    EXPECT_EQ(w->tracks.rowCount(), 0);
    EXPECT_TRUE(server.commands.isEmpty()) << "nothing is asked of the server";
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace sonavi::test
