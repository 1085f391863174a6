// The burner window over the real burner library and its simulated drive: readiness, room and totals, the
// refusals, a whole burn with its events, the tray, and the export run's list.
#include "cd/burnercontrol.h"
#include "cd/burnerexportlist.h"
#include "cd/burnfigures.h"
#include "cd/frmBrenner.h"
#include "control/cDiscwright.h"
#include "simulateddrive.h"
#include "support/fake_seams.h"
#include "support/held_looks.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QSemaphore>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>

namespace sonavi::test {
namespace {

using discwright::sim::SimDisc;
using discwright::sim::SimulatedDrive;

TEST(BurnFigures, RoomTotalsSpeedsAndDrive)
{
    constexpr qint64 mib = 1048576;
    struct {
        qint64 bytes;
        qint64 whole;
    } totals[] = {{0, 0}, {mib / 2 - 1, 0}, {mib / 2, 0}, {mib + mib / 2, 2}, {2 * mib + mib / 2, 2}, {3 * mib - 1, 3}};
    for (const auto& t : totals)
        EXPECT_EQ(burnWholeMiB(t.bytes), t.whole) << t.bytes;

    // A decimal comma ends the number read back, a decimal point does not.
    const DiscRoom comma = discRoom(737280000, QLocale(QLocale::German, QLocale::Germany));
    // The full figure is 737280000 / 1060000 = 695.547..., not a count of MiB. Written with a
    // German comma, it is read back as far as the comma, so both text and value stop at 695.
    EXPECT_EQ(comma.text, QStringLiteral("695"));
    EXPECT_EQ(comma.value, 695.0);
    const DiscRoom point = discRoom(737280000, QLocale::c());
    EXPECT_EQ(point.text, QStringLiteral("695.547169811321"));
    EXPECT_NEAR(point.value, 695.547169811321, 1e-9);
    EXPECT_EQ(discRoom(0, QLocale::c()).text, QStringLiteral("0"));

    // The factor is the rate over 176 KB/s with its fraction dropped: 7040 / 176 is 40, and 1200 /
    // 176 is 6.8, shown as 6.
    EXPECT_EQ(burnSpeedText(7040), QStringLiteral("7040 KB/s (40x)"));
    EXPECT_EQ(burnSpeedText(1200), QStringLiteral("1200 KB/s (6x)"));
    EXPECT_EQ(burnDriveOf(QStringLiteral("/dev/sr1: SONAVI Writer 1.00")), QStringLiteral("/dev/sr1"));
    EXPECT_EQ(burnDriveOf(QStringLiteral("/dev/sr1")), QStringLiteral("/dev/sr1"));
}

// The name is the key, compared without case. A second file of the same name is refused even from
// another folder, and the row already there keeps its path.
TEST(BurnFileListModel, OneRowPerFileNameWhateverItsCase)
{
    BurnFileList list;
    EXPECT_TRUE(list.addFile(QStringLiteral("a.mp3"), QStringLiteral("/m/a.mp3"), QStringLiteral("1.0000 MB")));
    EXPECT_TRUE(list.hasFile(QStringLiteral("A.MP3")));
    EXPECT_FALSE(list.addFile(QStringLiteral("A.mp3"), QStringLiteral("/n/A.mp3"), QStringLiteral("2.0000 MB")));
    EXPECT_TRUE(list.addFile(QStringLiteral("b.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("0.5000 MB")));
    EXPECT_EQ(list.paths(), (QStringList {"/m/a.mp3", "/m/b.mp3"}));
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("img"));
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dateiname"));
    EXPECT_EQ(list.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(list.data(list.index(1, 1)).toString(), QStringLiteral("b.mp3"));
    EXPECT_EQ(list.data(list.index(1, 2)).toString(), QStringLiteral("0.5000 MB"));
}

TEST(BurnerLibrary, AMissingLibraryIsReportedAndNoWindowShown)
{
    FakeSeams seams;
    QWidget main;
    // The loader is handed in, so the test can point it at a library path that does not exist.
    BurnerExportList list(&main, [](QString* error) {
        return BurnerControl::load(error, QStringLiteral("/nonexistent/folder/discwright"));
    });
    ExportBurnerList& asExport = list;
    EXPECT_FALSE(asExport.hasFile(QStringLiteral("a.mp3")));
    asExport.addFile(QStringLiteral("a.mp3"), QStringLiteral("/m/a.mp3"), QStringLiteral("1.0000 MB"));
    asExport.showWindow();
    EXPECT_EQ(list.window(), nullptr);
    // Three calls went through the list, yet there is one message: the failed load is not reported
    // again at each access.
    ASSERT_EQ(seams.dialogs.asked.size(), 1);
    EXPECT_TRUE(seams.dialogs.asked[0].text.startsWith(
        QStringLiteral("Der CD-Brenner kann nicht geöffnet werden: die Brennerbibliothek \"discwright\"")));
    EXPECT_FALSE(main.findChild<frmBrenner*>());
}

// Runs the real window and control against a simulated drive. The export list loads the window
// through loader() at its first access, so a test can still change the disc before that.
class BurnerWindowTest : public ::testing::Test {
protected:
    BurnerWindowTest()
    {
        drive.disc = SimDisc::blankCdR();
        drive.writeSpeeds = {{7040, 0}, {1408, 0}};
    }
    // Deletes the objects waiting for deleteLater() while the drive, the folder and the main
    // widget still exist; members are destroyed after this body has run.
    ~BurnerWindowTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The library's control over the simulated drive, whose waits pass at once.
    std::unique_ptr<BurnerControl> loadControl(QString* error = nullptr)
    {
        auto control = BurnerControl::load(error, QStringLiteral(DISCWRIGHT_LIBRARY_FILE), &drive);
        // The loader may return null, so the control is asked for its inner object only after a
        // success. Waits are replaced by nothing to keep the tests quick, and temporary files go
        // to the test's own folder.
        if (auto* inner = control ? control->findChild<discwright::cDiscwright*>() : nullptr) {
            inner->transport().setSleep([](int) {});
            inner->setTempDir(dir.path());
        }
        return control;
    }
    BurnerExportList::ControlLoader loader()
    {
        return [this](QString* error) { return loadControl(error); };
    }
    // A window loaded as the export run loads it, with files of the given sizes listed; its totals fill in once
    // the looks at the files have answered.
    frmBrenner* listed(const QList<qint64>& sizes)
    {
        frmBrenner* w = listedLooking(sizes);
        EXPECT_TRUE(looksAnswered());
        return w;
    }
    // Makes the files and shows the window but does not wait for the looks, for tests that hold
    // them back. File number i is filled with the letter 'a' + i, so a test can find its content
    // on the disc by counting that letter. The size text "x" is no number: the totals come from
    // the files themselves.
    frmBrenner* listedLooking(const QList<qint64>& sizes)
    {
        for (int i = 0; i < sizes.size(); ++i) {
            const QString name = QStringLiteral("t%1.mp3").arg(i + 1);
            const QString path = dir.filePath(name);
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(sizes[i], char('a' + i)));
            f.close();
            exportList.addFile(name, path, QStringLiteral("x"));
        }
        exportList.showWindow();
        frmBrenner* w = exportList.window();
        if (w)
            QObject::connect(w->sbar, &QStatusBar::messageChanged, w, [this](const QString& text) {
                // Clearing the status bar also sends a message, an empty one; leaving it out keeps
                // the recorded sequence to the texts a user reads.
                if (!text.isEmpty())
                    statuses << text;
            });
        return w;
    }
    // Lets the control's timer run the burn to its end.
    void burnToEnd(frmBrenner& w)
    {
        // The result is -1 until a burn has ended, and the control may still be busy after that,
        // so both have to settle. The bound on the rounds turns a burn that hangs into a failed
        // check. Those checks end this helper alone; the calling test goes on.
        for (int i = 0; i < 200000 && (w.cDiscwright1->lastResult() == -1 || w.cDiscwright1->isBusy()); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(w.cDiscwright1->isBusy());
        ASSERT_NE(w.cDiscwright1->lastResult(), -1);
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    FakeSeams seams;
    QTemporaryDir dir;
    SimulatedDrive drive;
    QWidget main;
    // Declared after the folder, the drive and the main widget it works with, so it is destroyed
    // before them.
    BurnerExportList exportList {&main, loader()};
    QStringList statuses;
};

// A long list keeps the order the titles came in and one row per name, however its letters are cased.
TEST(BurnFileListModel, ALongListKeepsItsOrderAndOneRowPerName)
{
    BurnFileList list;
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("Lied %1 Übermut.mp3").arg(i);
        EXPECT_TRUE(list.addFile(name, "/a/" + name, QStringLiteral("x")));
        expected << "/a/" + name;
        // The upper-case form also changes the Ü, so the comparison has to fold letters beyond
        // ASCII.
        EXPECT_FALSE(list.addFile(name.toUpper(), "/b/" + name, QStringLiteral("y")));
        EXPECT_TRUE(list.hasFile(name.toLower()));
    }
    EXPECT_FALSE(list.hasFile(QStringLiteral("Lied 3000 Übermut.mp3")));
    EXPECT_EQ(list.rowCount(), 3000);
    EXPECT_EQ(list.paths(), expected);
    // The count reaches far past the end and is cut there: of 3000 rows, the last two come back.
    EXPECT_EQ(list.paths(2998, 5000), expected.mid(2998));
    EXPECT_EQ(list.data(list.index(1234, BurnFileList::ColName)).toString(), QStringLiteral("Lied 1234 Übermut.mp3"));
}

TEST_F(BurnerWindowTest, LoadingListsTheWriterItsSpeedsAndTheReadyDisc)
{
    ExportBurnerList& asExport = exportList;
    // This question alone loads the window, which stays hidden until showWindow() is called.
    EXPECT_FALSE(asExport.hasFile(QStringLiteral("t1.mp3")));
    // The first access has loaded the window before any row comes.
    frmBrenner* w = exportList.window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(w->cboDrv->count(), 1);
    EXPECT_TRUE(w->cboDrv->itemText(0).startsWith(drive.path() + QStringLiteral(": SONAVI")));
    const QStringList speeds = items(w->cboSpeed);
    EXPECT_TRUE(speeds.contains(QStringLiteral("7040 KB/s (40x)"))) << speeds.join(u',').toStdString();
    EXPECT_TRUE(speeds.contains(QStringLiteral("1408 KB/s (8x)")));
    EXPECT_EQ(speeds.last(), QStringLiteral("Max."));
    EXPECT_EQ(w->cboSpeed->currentIndex(), speeds.size() - 1);
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Bereit"));
    // The room shown is the disc's free blocks times 2048 bytes, put through the same formatting
    // as in the figures test.
    EXPECT_EQ(w->lblDisc->text(), discRoom(drive.disc.capacityBlocks() * 2048).text);
    EXPECT_NE(w->lblDisc->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->cmdBurn->isEnabled());
    EXPECT_TRUE(w->cmdCancel->isEnabled());
    EXPECT_EQ(w->lblAnzahl->text(), QStringLiteral("0"));

    listed({3 * 1048576 / 2, 1048576});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(exportList.window(), w);
    EXPECT_TRUE(asExport.hasFile(QStringLiteral("T1.MP3")));
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("2")); // 2.5 MiB, halves to even
    EXPECT_EQ(w->lblAnzahl->text(), QStringLiteral("2"));

    // A file that grew meanwhile counts with its new size when the window comes to the front.
    QFile grown(dir.filePath(QStringLiteral("t2.mp3")));
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write(QByteArray(2 * 1048576, 'z'));
    grown.close();
    // Activation is sent by hand, as the test cannot rely on a window system to bring the window
    // to the front. The second file is now 3 MiB, and 1.5 + 3 = 4.5 goes to the even 4.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_TRUE(looksAnswered());
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("4")); // 4.5 MiB
}

// Follows one burn from the click to the disc: the messages in their exact order, the buttons
// during and after it, then the data the drive has taken in.
TEST_F(BurnerWindowTest, ABurnWritesTheListedFilesAndShowsItsEventsInOrder)
{
    frmBrenner* w = listed({1048576, 600000});
    ASSERT_NE(w, nullptr);
    // Drops the messages from loading, as the list is compared as a whole below.
    statuses.clear();
    int lastPercent = -1;
    QObject::connect(w->prg, &QProgressBar::valueChanged, w, [&](int p) { lastPercent = p; });
    w->cmdBurn->click();
    EXPECT_FALSE(w->cmdBurn->isEnabled()); // no second burn inside the first
    burnToEnd(*w);

    EXPECT_EQ(statuses, (QStringList {"Dateien werden eingelesen, bitte warten...",
                                      "Brennvorgang gestartet, bitte warten...",
                                      "Brennen abschliessen, bitte warten...", "Brennen beendet"}));
    EXPECT_EQ(lastPercent, 100);
    EXPECT_TRUE(seams.dialogs.asked.isEmpty());
    EXPECT_TRUE(w->cmdOpenCD->isEnabled());
    EXPECT_TRUE(w->cmdClose->isEnabled());
    EXPECT_FALSE(w->cmdBurn->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());

    // The disc holds both files and the window's volume name; the fastest speed was asked for; ejected.
    EXPECT_EQ(drive.disc.tracks, 1);
    // At least, not exactly: the image has structures of its own around the files, and the same
    // byte can occur there too.
    EXPECT_GE(drive.disc.data.count('a'), 1048576);
    EXPECT_GE(drive.disc.data.count('b'), 600000);
    // The volume name of an ISO 9660 image lies 40 bytes into sector 16 and is 32 bytes long,
    // padded with spaces, which trimmed() takes off.
    const QByteArray volume = drive.disc.data.mid(16 * 2048 + 40, 32).trimmed();
    EXPECT_EQ(QString::fromLatin1(volume).toUpper(), QStringLiteral("SONAVI_CD-BRENNER")) << volume.constData();
    EXPECT_TRUE(drive.trayOpen);

    // Only a tray action or a drive choice allows the next burn; the written disc is not blank any more.
    w->cmdCloseTray_Click();
    EXPECT_FALSE(drive.trayOpen);
    EXPECT_EQ(w->sbar->currentMessage(),
              QStringLiteral("CD-Brenner nicht bereit, oder keine beschreibbare CD im Laufwerk"));
    EXPECT_EQ(w->lblDisc->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->cmdBurn->isEnabled());
}

// A disc that already holds data is refused even when it could be appended to, as are closed and
// pressed discs and an empty drive. The disc is put in before the control and the window are made,
// since the window checks readiness while it loads.
TEST_F(BurnerWindowTest, DiscsThatCannotTakeTheBurnAreNotReady)
{
    const SimDisc discs[] = {SimDisc::appendableCdR(3000), SimDisc::closedCdR(3000), SimDisc::pressedCd(3000),
                             SimDisc {}};
    for (const SimDisc& disc : discs) {
        drive.disc = disc;
        auto control = loadControl();
        ASSERT_NE(control, nullptr);
        frmBrenner w(std::move(control));
        EXPECT_EQ(w.sbar->currentMessage(),
                  QStringLiteral("CD-Brenner nicht bereit, oder keine beschreibbare CD im Laufwerk"))
            << int(disc.state);
        EXPECT_EQ(w.lblDisc->text(), QStringLiteral("0"));
        EXPECT_FALSE(w.cmdBurn->isEnabled());
        EXPECT_FALSE(w.cmdCancel->isEnabled());
        EXPECT_EQ(w.cboSpeed->itemText(w.cboSpeed->count() - 1), QStringLiteral("Max."));
    }
}

// Moving the tray either way is followed by a new check of the disc, so the status ends with the
// result of that check and the burn button follows it. cmdClose closes the tray here, not the
// window.
TEST_F(BurnerWindowTest, TheTrayButtonsMoveTheTrayAndCheckAgain)
{
    frmBrenner* w = listed({});
    ASSERT_NE(w, nullptr);
    statuses.clear();
    w->cmdOpenCD->click();
    EXPECT_TRUE(drive.trayOpen);
    EXPECT_EQ(statuses.first(), QStringLiteral("CD-Fach wird geöffnet, bitte warten..."));
    EXPECT_EQ(statuses.last(), QStringLiteral("CD-Brenner nicht bereit, oder keine beschreibbare CD im Laufwerk"));
    EXPECT_FALSE(w->cmdBurn->isEnabled());
    statuses.clear();
    w->cmdClose->click();
    EXPECT_FALSE(drive.trayOpen);
    EXPECT_EQ(statuses, (QStringList {"CD-Fach wird geschlossen, bitte warten...", "Bereit"}));
    EXPECT_TRUE(w->cmdBurn->isEnabled());
    EXPECT_EQ(w->cboSpeed->currentText(), QStringLiteral("Max."));
}

TEST_F(BurnerWindowTest, StartingIsRefusedWithoutDataOrRoom)
{
    frmBrenner* w = listed({});
    ASSERT_NE(w, nullptr);
    // Nothing is listed, so the start is refused with a message, and the button stays enabled for
    // another try once there are files.
    w->cmdBurn->click();
    ASSERT_EQ(seams.dialogs.asked.size(), 1);
    EXPECT_EQ(seams.dialogs.asked[0].text,
              QStringLiteral("Es sind keine MP3-Daten vorhanden, oder diese wurden verschoben"));
    EXPECT_TRUE(w->cmdBurn->isEnabled());

    // A disc of a few seconds has no room for 2 MiB.
    w->close();
    // Lead-out at 0:08:00 is 8 x 75 = 600 frames; less the 150 before the first sector, that
    // leaves 450 sectors or 921600 bytes, under the 2 MiB listed next. The disc still counts as
    // ready, because the size is compared when the burn starts.
    drive.disc.atipLeadOut = {0, 8, 0};
    w = listed({2 * 1048576});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Bereit"));
    w->cmdBurn->click();
    ASSERT_EQ(seams.dialogs.asked.size(), 2);
    EXPECT_EQ(seams.dialogs.asked[1].text, QStringLiteral("Die zu brennenden Dateien sind für diese CD zu gross"));
    // Opcode 0x2A is WRITE(10): neither refusal let anything reach the disc.
    EXPECT_EQ(drive.count(0x2A), 0);
}

// The room is counted in bytes, the files in whole sectors: files whose MiB are more than the disc's shown figure
// are burnt when their sectors fit.
TEST_F(BurnerWindowTest, FilesThatFitTheDiscInBytesAreBurnt)
{
    drive.disc.atipLeadOut = {0, 8, 0}; // 450 sectors: 921600 bytes, shown as 0.86...
    frmBrenner* w = listed({800000});   // 391 sectors, shown as 1 MiB
    ASSERT_NE(w, nullptr);
    // 800000 bytes are 0.76 MiB, rounded to 1, while the disc shows 921600 / 1060000 = 0.869.
    // Comparing the two shown figures would refuse this burn; comparing bytes lets it through.
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->lblDisc->text().startsWith(QStringLiteral("0.869")));
    w->cmdBurn->click();
    EXPECT_TRUE(seams.dialogs.asked.isEmpty());
    burnToEnd(*w);
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Brennen beendet"));
    EXPECT_GE(drive.disc.data.count('a'), 800000);
}

// Less than half a MiB shows as 0 MiB, but it is data: it is burnt.
TEST_F(BurnerWindowTest, AFileOfLessThanHalfAMebibyteIsBurnt)
{
    // One byte below the half, so it rounds to 0. The check for missing data therefore cannot rest
    // on the figure in the label.
    frmBrenner* w = listed({1048576 / 2 - 1});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("0"));
    w->cmdBurn->click();
    EXPECT_TRUE(seams.dialogs.asked.isEmpty());
    burnToEnd(*w);
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Brennen beendet"));
    EXPECT_GE(drive.disc.data.count('a'), 1048576 / 2 - 1);
}

TEST_F(BurnerWindowTest, AFileTheControlRefusesIsReportedAndTheOthersAreBurnt)
{
    frmBrenner* w = listed({1048576});
    ASSERT_NE(w, nullptr);
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    // This row is added directly, because listed() would create the file. The path does not exist,
    // so the control refuses it when the burn hands the files over; the message names it and the
    // burn goes on with the rest.
    exportList.addFile(QStringLiteral("gone.mp3"), gone, QStringLiteral("1.0000 MB"));
    w->cmdBurn->click();
    ASSERT_EQ(seams.dialogs.asked.size(), 1);
    EXPECT_EQ(seams.dialogs.asked[0].title, QStringLiteral("Error"));
    EXPECT_EQ(seams.dialogs.asked[0].text, QStringLiteral("Diese Datei konnte nicht hinzugefügt werden: ") + gone);
    burnToEnd(*w);
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Brennen beendet"));
    EXPECT_GE(drive.disc.data.count('a'), 1048576);
}

TEST_F(BurnerWindowTest, AFailedBurnShowsTheErrorAndFreesTheTray)
{
    frmBrenner* w = listed({1048576});
    ASSERT_NE(w, nullptr);
    // The -1 keeps the fault in force, so repeating a write cannot rescue the burn.
    drive.failNext(0x2A, 3, 0x0C, 0x00, -1); // every WRITE fails
    w->cmdBurn->click();
    burnToEnd(*w);
    // The error text has to remain in the status bar; the usual end message must not replace it.
    // The tray buttons come back so that the disc can be taken out.
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Write error"));
    EXPECT_TRUE(w->cmdOpenCD->isEnabled());
    EXPECT_TRUE(w->cmdClose->isEnabled());
}

// A window closed during a burn is hidden but stays alive until the burn has ended, as the control
// is still working inside it. The next access from an export replaces it with an empty one.
TEST_F(BurnerWindowTest, ClosingDuringABurnCancelsItAndTheNextExportGetsAFreshWindow)
{
    frmBrenner* w = listed({3 * 1048576});
    ASSERT_NE(w, nullptr);
    QPointer<frmBrenner> first(w);
    // Escape closes the window as its close button does.
    QObject::connect(w->cDiscwright1, &BurnerControl::BurnProgress, w, [w](int) {
        // Progress may be signalled again after the window is hidden; the check keeps it from
        // being closed twice.
        if (w->isVisible())
            w->reject();
    });
    w->cmdBurn->click();
    burnToEnd(*w);
    ASSERT_TRUE(first);
    EXPECT_EQ(w->cDiscwright1->lastResult(), 11); // cancelled
    EXPECT_FALSE(w->isVisible());

    ExportBurnerList& asExport = exportList;
    EXPECT_FALSE(asExport.hasFile(QStringLiteral("t1.mp3")));
    // The pointer has gone null, so the old window was deleted by the access above, and w must not
    // be used from here on.
    EXPECT_FALSE(first);
    ASSERT_NE(exportList.window(), nullptr);
    EXPECT_EQ(exportList.window()->files.rowCount(), 0);
}

TEST_F(BurnerWindowTest, WhileAShareHoldsTheLooksTheWindowShowsTheRowsAndTheTotalComesWithTheAnswer)
{
    HeldLooks share;
    seams.files.before = share.stand();
    share.hold();
    // listed() would wait for answers that are being held back, so the variant that does not wait
    // is used.
    frmBrenner* w = listedLooking({3 * 1048576, 1048576});
    ASSERT_NE(w, nullptr);
    // Waits until a look has really begun; before that, a total of 0 would prove nothing about the
    // hold.
    ASSERT_TRUE(processEventsUntil([&] { return !share.asked().isEmpty(); }));
    EXPECT_EQ(w->lblAnzahl->text(), QStringLiteral("2"));
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("0"));
    share.letGo();
    EXPECT_TRUE(looksAnswered());
    // The looks run on another thread, which is why a slow share cannot freeze the window.
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("4"));

    // Activation looks again; a look the share holds leaves the total as it was until it answers.
    QFile(dir.filePath(QStringLiteral("t2.mp3"))).resize(3 * 1048576);
    // The hold comes before the activation, so the new look is caught and the old total of 4 can
    // be seen. Once released, 3 + 3 MiB make 6.
    share.hold();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("4"));
    share.letGo();
    EXPECT_TRUE(looksAnswered());
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("6"));
}

// The image header is built beside the window: while its build is held the window takes a cancel, which ends the
// burn before anything is written.
TEST_F(BurnerWindowTest, WhileTheImageBuildIsHeldTheWindowAnswersAndItsCancelHolds)
{
    frmBrenner* w = listed({1048576});
    ASSERT_NE(w, nullptr);
    auto* inner = w->cDiscwright1->findChild<discwright::cDiscwright*>();
    ASSERT_NE(inner, nullptr);
    // Shared by the build, the call queued to the window and the test, and owned by all three
    // through the shared pointer, so none of them can outlive it. The flag is atomic because the
    // build sets it on its own thread.
    struct Held {
        QSemaphore gate;
        std::atomic<bool> answered {false};
        QString status;
    };
    auto held = std::make_shared<Held>();
    // The build asks the project's clock for the image's dates; there the test holds it until the window has
    // taken the cancel.
    inner->project()->setClock([held, w = QPointer<frmBrenner>(w)] {
        // Queued, so it runs on the window's thread while the build waits below. The status is
        // stored before the release, so it is complete when the build goes on.
        QMetaObject::invokeMethod(
            w, [held, w] {
                EXPECT_TRUE(w->burning());
                w->cmdCancel->click();
                held->status = w->sbar->currentMessage();
                held->gate.release();
            },
            Qt::QueuedConnection);
        // A limited wait: if the build were blocking the window, the queued click could never run,
        // and this returns false after the time limit instead of hanging.
        held->answered = held->gate.tryAcquire(1, int(kGenerousWait.count()));
        return QDateTime::currentDateTime();
    });
    w->cmdBurn->click();
    burnToEnd(*w);
    EXPECT_TRUE(held->answered);
    EXPECT_EQ(held->status, QStringLiteral("Brennvorgang wurde abgebrochen!"));
    EXPECT_EQ(w->cDiscwright1->lastResult(), 11); // cancelled
    EXPECT_EQ(drive.count(0x2A), 0);
    // The closing message of the control replaces the cancel text, so the status alone does not
    // tell a cancelled burn from a finished one; the result 11 does.
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Brennen beendet"));
}

TEST_F(BurnerWindowTest, ACancelWhileTheFilesGoToTheControlStartsNoBurn)
{
    frmBrenner* w = listed({1048576});
    ASSERT_NE(w, nullptr);
    // The window answers while the control looks at the files.
    QTimer::singleShot(0, w, [w] { w->cmdCancel->click(); });
    // The cancel was queued just before this click. It gets its turn inside the click, because the
    // window handles events while the files go to the control, so the cancel text is already there
    // when the click returns.
    w->cmdBurn->click();
    EXPECT_EQ(w->sbar->currentMessage(), QStringLiteral("Brennvorgang wurde abgebrochen!"));
    EXPECT_FALSE(w->burning());
    // Gives a start that was still queued the chance to show itself; the result must remain -1
    // after these rounds.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(w->cDiscwright1->lastResult(), -1); // never run
    EXPECT_EQ(drive.count(0x2A), 0);
    EXPECT_FALSE(w->cmdBurn->isEnabled());
}

} // namespace
} // namespace sonavi::test
