// The ripper window: drives, reading a disc with its stored names, the editor, the popup menu, listening,
// the tray and the settings it keeps.
#include "cd/cdarchiv.h"
#include "cd/frmCDDB.h"
#include "platform/audio/audio.h"
#include "platform/cddb/cddbdiscid.h"
#include "ripper_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <tuple>

namespace sonavi::test {
namespace {

// Goes through the model's display role, so a test compares the text the list shows, not the
// stored track. The row counts lines of the list, which differs from the disc track once a data
// track has no line.
QString ripperCell(const frmCDRipper& w, int row, int column)
{
    return w.tracks.data(w.tracks.index(row, column), Qt::DisplayRole).toString();
}

TEST_F(RipperWindowTest, DrivesAreListedWithTheirCddbSupport)
{
    open({{75}}, 2);
    ASSERT_EQ(window->cmbCDDrives->count(), 2);
    EXPECT_EQ(window->cmbCDDrives->itemText(0), drive->source() + ": Sonavi Testlaufwerk  Mit CDDB-Unterstützung");
    EXPECT_EQ(window->cmbCDDrives->itemText(1),
              dir.path() + "/none.cue: Sonavi Testlaufwerk  Ohne CDDB-Unterstützung");
    EXPECT_EQ(window->lblMaxReadSpeed->text(), "7.056 Kbps");
    EXPECT_TRUE(window->cmdButton[5]->isEnabled());

    // The second drive holds no disc.
    window->cmbCDDrives->setCurrentIndex(1);
    // The handler is called directly, so the new index has to be set before it. The disc is then
    // read beside the window, and the results may be checked only once ripperRead has returned
    // true.
    window->cmbCDDrives_Click();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(status(), "Keine CD gefunden!");
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    EXPECT_FALSE(window->cmdButton[0]->isEnabled());
    EXPECT_FALSE(window->Command2->isEnabled());
}

// The editor shows the names of a row of the disc in the chosen drive: none when that drive has no disc, or one
// that cannot be read.
TEST_F(RipperWindowTest, ADriveWithoutAReadableDiscLeavesTheEditorEmpty)
{
    // An empty sheet stands for no file at all, so the first pass has a drive without a disc. The
    // second pass writes text that is not a cue sheet.
    for (const QByteArray& sheet : {QByteArray(), QByteArray("kein CUE-Blatt\n")}) {
        SCOPED_TRACE(sheet.isEmpty() ? "no disc" : "unreadable");
        QFile::remove(dir.filePath("none.cue"));
        if (!sheet.isEmpty()) {
            QFile file(dir.filePath("none.cue"));
            // The file object closes at the end of this block, so the text is on disk before
            // open() sets up the drives.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(sheet);
        }
        open({{75}}, 2);
        // The first drive has to fill the editor here, or the empty fields checked below would
        // prove nothing.
        EXPECT_EQ(window->txtCDArtist->text(), "Interpret 1");
        EXPECT_EQ(window->txtCDTitel->text(), "Titel1");
        window->cmbCDDrives->setCurrentIndex(1);
        window->cmbCDDrives_Click();
        ASSERT_TRUE(ripperRead(*window));
        EXPECT_TRUE(window->tracks.tracks().isEmpty());
        EXPECT_EQ(window->txtCDArtist->text(), "");
        EXPECT_EQ(window->txtCDTitel->text(), "");
        // Back on the first drive the names return, so emptying the editor is tied to the chosen
        // drive and does not last.
        window->cmbCDDrives->setCurrentIndex(0);
        window->cmbCDDrives_Click();
        ASSERT_TRUE(ripperRead(*window));
        EXPECT_EQ(window->txtCDTitel->text(), "Titel1");
        window.reset();
    }
}

// The chosen drive's disc is read beside the window: while the read stands still (a drive spinning up, an image on
// a share that pauses) the window answers and says it is reading; the list follows the answer.
TEST_F(RipperWindowTest, TheDiscIsReadBesideTheWindow)
{
    open({{75}, {75}});
    // Set before the choice is made. Otherwise the read could finish before the checks on the
    // waiting window.
    drive->holdReads();
    QTimer::singleShot(0, window.get(), [this] { window->cmbCDDrives_Click(); }); // the choice is an event
    // Either condition ends the wait. A read on the window's thread is then reported by the next
    // check and does not show up as a mere timeout.
    ASSERT_TRUE(processEventsUntil([this] { return drive->readWaits() || drive->readOnWindowThread(); }));
    EXPECT_FALSE(drive->readOnWindowThread()) << "the disc was read on the window's thread";
    ASSERT_TRUE(aTimerFires());
    // Checked after the timer has fired: had the read already ended, a running event loop would
    // say nothing about the window during a read.
    EXPECT_TRUE(drive->readWaits()) << "the timer fired while the read stood still";
    EXPECT_EQ(status(), "CD-Laufwerk inizialisieren ...");
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    // The held read has to be let go before waiting for its end.
    drive->letReadsGo();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(window->tracks.tracks().size(), 2);
    EXPECT_EQ(status(), "CD-Laufwerk bereit");
}

TEST_F(RipperWindowTest, NoDriveSaysSoAndStartsNothing)
{
    // The empty drive list has to be in place before the window is built, so this test makes both
    // itself and does not use open().
    drives_.emplace(state, audio::CdDriveList {});
    window = std::make_unique<frmCDRipper>(state, settings, ripFolder);
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Kein CD-Laufwerk gefunden"});
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
    EXPECT_FALSE(window->cmdButton[7]->isEnabled());
}

TEST_F(RipperWindowTest, ReadingADiscTakesItsStoredNamesTrimmed)
{
    // The image is made ahead of the window only to work out the disc's ID from its table of
    // contents. open() gets the same track layout, so the window arrives at the same ID and finds
    // the names stored under it.
    const QString cue = makeCdImage(dir.path(), {{150}, {75}, {75, false}});
    const QString id = cddb::discId(*FakeCdDrive(cue).toc());
    // One record for two audio tracks, title before artist. The spaces test the trimming, and the
    // second row, which has no record, keeps its default name.
    ASSERT_TRUE(writeCdArchiv(settings.DataFolder, id, {{"  Erster  ", " Band "}}));
    open({{150}, {75}, {75, false}});
    EXPECT_EQ(window->disc().id, id);
    ASSERT_EQ(window->tracks.tracks().size(), 2) << "the data track has no row";
    EXPECT_EQ(ripperCell(*window, 0, RipperTrackModel::ColInterpret), "Band");
    EXPECT_EQ(ripperCell(*window, 0, RipperTrackModel::ColTitel), "Erster");
    EXPECT_EQ(ripperCell(*window, 1, RipperTrackModel::ColInterpret), "Interpret 2") << "beyond the file";
    // A CD second has 75 frames, so the 150 frames of the first track make two seconds.
    EXPECT_EQ(ripperCell(*window, 0, RipperTrackModel::ColZeit), "[00:02]");
    EXPECT_EQ(window->txtCDArtist->text(), "Band");
    EXPECT_EQ(window->txtCDTitel->text(), "Erster");
    EXPECT_EQ(status(), "CD-Laufwerk bereit");
    EXPECT_TRUE(window->Command2->isEnabled());

    // Closing keeps the edited names in the disc's file.
    window->ListView1->setCurrentIndex(window->tracks.index(1, 1));
    window->txtCDTitel->setText("Zweiter");
    // Qt sends textEdited only for typing, not for setText, so the test sends it by hand.
    emit window->txtCDTitel->textEdited("Zweiter");
    window->close();
    const auto rows = readCdArchiv(settings.DataFolder, id, 2);
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[1], (CdTrackRow {"Zweiter", "Interpret 2"}));
}

TEST_F(RipperWindowTest, DataFirstDiscNamesFollowTheDiscTrack)
{
    // Record n and lookup entry n - 1 belong to disc track n, whatever row shows it.
    const std::vector<CdImageTrack> disc = {{75, false}, {75}, {113}};
    const QString id = cddb::discId(*FakeCdDrive(makeCdImage(dir.path(), disc)).toc());
    ASSERT_TRUE(writeCdArchiv(settings.DataFolder, id, {{"Datenspur", "Mischmodus"}, {"Töne Zwei", "Band"},
                                                        {"Töne Drei", "Band"}}));
    seams().processes = real;
    open(disc);
    ASSERT_EQ(window->tracks.tracks().size(), 2);
    // Row 0 shows disc track 2, because the data track in front has no row. It therefore takes the
    // second record, not the first.
    EXPECT_EQ(ripperCell(*window, 0, RipperTrackModel::ColNr), "2");
    EXPECT_EQ(ripperCell(*window, 0, RipperTrackModel::ColTitel), "Töne Zwei");
    EXPECT_EQ(ripperCell(*window, 1, RipperTrackModel::ColTitel), "Töne Drei");
    EXPECT_EQ(window->txtCDTitel->text(), "Töne Zwei");

    window->tracks.setAllChecked(true);
    click(7);
    // The files may be opened only after this last status. Until then the rip may still be writing
    // them.
    ASSERT_TRUE(waitForStatus("Rippen beendet")) << status().toStdString();
    // File name, title and track number all follow the disc track: row 0 gives "02 - ..." and the
    // tag number 2, not 1.
    for (const auto& [file, title, nr] : {std::tuple {"02 - Band - Töne Zwei.mp3", "Töne Zwei", 2u},
                                          std::tuple {"03 - Band - Töne Drei.mp3", "Töne Drei", 3u}}) {
        SCOPED_TRACE(file);
        TagLib::FileRef f(QFile::encodeName(mp3(QString::fromUtf8(file))).constData());
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(TStringToQString(f.tag()->title()), QString::fromUtf8(title));
        EXPECT_EQ(f.tag()->track(), nr);
    }

    // A lookup's entries and the default artists go by the disc track as well.
    window->takeCddbNames({id, "Album", {{"Daten", "X"}, {"Zwei", "Y"}, {"Drei", "Z"}}});
    EXPECT_EQ(ripperCell(*window, 0, RipperTrackModel::ColTitel), "Zwei");
    EXPECT_EQ(ripperCell(*window, 1, RipperTrackModel::ColInterpret), "Z");
    EXPECT_EQ(window->txtCDTitel->text(), "Zwei");
    // Ticking and unticking the box puts the default artists back over "Y" and "Z". Their numbers
    // are the disc tracks 2 and 3, not the rows 1 and 2.
    window->Check1->click();
    window->Check1->click();
    EXPECT_EQ(ripperCell(*window, 0, RipperTrackModel::ColInterpret), "Interpret 2");
    EXPECT_EQ(ripperCell(*window, 1, RipperTrackModel::ColInterpret), "Interpret 3");

    window->close();
    // The data track's record keeps its stored names, although the lookup had "Daten" by "X" for
    // it. Only tracks with a row took new names.
    EXPECT_EQ(readCdArchiv(settings.DataFolder, id, 3),
              (QList<CdTrackRow> {{"Datenspur", "Mischmodus"}, {"Zwei", "Interpret 2"}, {"Drei", "Interpret 3"}}));
}

TEST_F(RipperWindowTest, DataFirstDiscWithoutStoredNamesLeavesTheDataTrackUnnamed)
{
    const std::vector<CdImageTrack> disc = {{75, false}, {75}};
    open(disc);
    const QString id = window->disc().id;
    window->close();
    // Even without stored names the data track gets a record, with a placeholder title and no
    // artist. That keeps "Titel2" in second place, where the next reading looks for disc track 2.
    EXPECT_EQ(readCdArchiv(settings.DataFolder, id, 2),
              (QList<CdTrackRow> {{unnamedTrackTitle(1), ""}, {"Titel2", "Interpret 2"}}));
}

TEST_F(RipperWindowTest, ArtistForAllTitlesAndBack)
{
    open({{75}, {75}, {75}});
    window->txtCDArtist->setText("Die Band");
    // The first click copies the editor's artist to every row; the second one restores each row's
    // default.
    window->Check1->click();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(window->tracks.track(row).artist, "Die Band");
    window->Check1->click();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(window->tracks.track(row).artist, QStringLiteral("Interpret %1").arg(row + 1));
}

TEST_F(RipperWindowTest, PopupMenuChecksAndOffersWhatFits)
{
    open({{75}, {75}});
    window->ListView1->setCurrentIndex(window->tracks.index(1, 1));
    // Which of the two entries is enabled depends on whether the current row is checked, so the
    // menu is opened again after the change.
    window->ListView1_RightClick();
    EXPECT_TRUE(window->MarkiertenTitelRippen->isEnabled());
    EXPECT_FALSE(window->MarkierungRueckgaengig->isEnabled());
    window->RipperMenue->hide();
    window->MarkiertenTitelRippen->trigger();
    EXPECT_TRUE(window->tracks.track(1).checked);
    window->ListView1_RightClick();
    EXPECT_FALSE(window->MarkiertenTitelRippen->isEnabled());
    EXPECT_TRUE(window->MarkierungRueckgaengig->isEnabled());
    window->RipperMenue->hide();
    window->AlleTitel->trigger();
    // Only row 1 was checked before. Row 0 as the first checked one shows that the entry reached
    // the others too; -1 below means that none is left.
    EXPECT_EQ(window->tracks.firstChecked(), 0);
    window->Rueckgaengig->trigger();
    EXPECT_EQ(window->tracks.firstChecked(), -1);
}

TEST_F(RipperWindowTest, ListeningWithPauseVolumeAndSeek)
{
    open({{75}, {75 * 4}});
    window->ListView1->setCurrentIndex(window->tracks.index(1, 1));
    click(0);
    EXPECT_EQ(status(), "Wiedergabe Titel [2]");
    EXPECT_EQ(window->playback->state(), audio::kActivePlaying);
    click(1);
    EXPECT_EQ(status(), "Pause");
    click(1);
    EXPECT_EQ(status(), "Wiedergabe Titel [2]");

    // The slider runs upside down: its value -100 is volume 100.
    window->SliderVolume->setValue(-100);
    EXPECT_EQ(window->Frame2->title(), "Lautstärke : 100");
    window->SliderVolume->setValue(0);
    EXPECT_EQ(window->Frame2->title(), "Lautstärke : 0");

    // The position is a share of the track, not a time: 5000 is halfway, shown as 00:02 of the 300
    // frames or four seconds.
    window->playback->seek(5000);
    window->tmrPlaybackPosition_Timer();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(window->SliderPosition->value(), 5000);
    EXPECT_EQ(window->lblTrackPosition->text(), "00:02 / 00:04");

    click(2);
    EXPECT_EQ(status(), "Stop");
    window->tmrPlaybackPosition_Timer();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(window->SliderPosition->value(), 0);
    EXPECT_EQ(window->lblTrackPosition->text(), "");
}

TEST_F(RipperWindowTest, ClickOnACheckBoxDoesNotPlay)
{
    open({{75}});
    window->show();
    window->tracks.setData(window->tracks.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // Column 0 holds the check box, so a click there leaves playback stopped, while a click on
    // another column of the same row starts it.
    window->ListView1_Click(window->tracks.index(0, 0));
    EXPECT_EQ(window->playback->state(), audio::kActiveStopped);
    window->ListView1_Click(window->tracks.index(0, 2));
    ripperSettle(); // the track opens beside the window
    EXPECT_EQ(window->playback->state(), audio::kActivePlaying);
}

TEST_F(RipperWindowTest, TrayButtonsAndATrayOpenedByHand)
{
    open({{75}, {75}});
    click(0);
    click(5);
    EXPECT_EQ(drive->calls.last(), "eject");
    EXPECT_EQ(status(), "CD-Fach offen");
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    EXPECT_FALSE(window->cmdButton[0]->isEnabled());
    // The test calls the timer's handler itself. This tick asks the drive for its state, and an
    // open tray must not bring the list back.
    window->tmrPlaybackPosition_Timer();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(window->chkRWFlags[14]->checkState(), Qt::Checked);
    EXPECT_TRUE(window->tracks.tracks().isEmpty());

    click(6);
    EXPECT_EQ(status(), "CD-Fach geschlossen");
    // Closing the tray changes only the status. The disc is read again on the next tick.
    window->tmrPlaybackPosition_Timer();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(window->tracks.tracks().size(), 2) << "the closed tray's disc is read again";
    EXPECT_EQ(status(), "CD-Laufwerk bereit");

    window->ListView1->setCurrentIndex(window->tracks.index(0, 1));
    click(0);
    // Opens the tray on the drive itself, without the window's button, so only the tick can notice
    // it and stop the playback.
    drive->open = true;
    window->tmrPlaybackPosition_Timer();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    EXPECT_EQ(window->playback->state(), audio::kActiveStopped);
}

TEST_F(RipperWindowTest, ReadErrorWhileListeningEmptiesTheList)
{
    open({{75}});
    click(0);
    emit window->playback->readError();
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"There was an error playing back and Audio CD stream. Most probable "
                                                  "cause is the CD drive was opened."});
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    EXPECT_EQ(window->playback->state(), audio::kActiveStopped);
}

TEST_F(RipperWindowTest, SettingsComeAndGoWithTheWindow)
{
    open({{75}});
    EXPECT_EQ(window->Text1->text(), data + "/Musik");
    EXPECT_EQ(window->Text1->cursorPosition(), 0) << "a long folder shows its start";
    EXPECT_EQ(window->Label10->text(), "128 kbit");
    window->Slider1->setValue(9);
    EXPECT_EQ(window->Label10->text(), "320 kbit");
    EXPECT_EQ(window->Slider1->toolTip(), "320 kbit");

    const QString other = data + "/Andere";
    QDir().mkpath(other);
    // The picker's answer has to be queued before the click that opens it.
    fakes.dialogs.fileNames.push_back(other);
    window->Command1->click();
    EXPECT_EQ(window->Text1->text(), other);
    EXPECT_EQ(window->Text1->cursorPosition(), 0);
    window->reject(); // Escape

    // The new window is built before the old one is destroyed, so the settings it loads must
    // already have been saved by reject().
    window = std::make_unique<frmCDRipper>(state, settings, ripFolder);

    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(window->Text1->text(), other);
    EXPECT_EQ(window->Label10->text(), "320 kbit");
    // Cancelling the picker goes back to the saved folder.
    window->Text1->setText("zwischendurch");
    // No answer is queued this time, which counts as cancelling. The typed text was never saved
    // and gives way to the stored folder.
    window->Command1->click();
    EXPECT_EQ(window->Text1->text(), other);
}

} // namespace
} // namespace sonavi::test
