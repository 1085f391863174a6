// The duplicate window: its run states, the details of a clicked row and the two commands.
#include "archivetools_fixture.h"
#include "support/data_folder.h"
#include "support/full_disk.h"
#include "support/held_looks.h"

#include "archivetools/duplicatedetails.h"
#include "archivetools/duplicatelist.h"
#include "archivetools/frmDoubletten.h"
#include "platform/audio/audio.h"
#include "support/events_until.h"
#include "support/stalled_open.h"
#include "support/tag_fixtures.h"
#include "support/textfit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QStyleOptionComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <unistd.h>

namespace sonavi::test {
namespace {

class DuplicateWindowTest : public ArchiveToolsTest {
protected:
    frmDoubletten& open()
    {
        window = new frmDoubletten(openData1(), nullptr);
        window->popupMenu = [this](QMenu* menu, const QPoint&) {
            popups << menu;
            popupStates = {window->InPapierkorb->isEnabled(), window->AusMAloeschen->isEnabled()};
        };
        return *window;
    }
    void click(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        window->List1->setCurrentIndex(window->rows->index(row, 0));
        window->List1_MouseUp(button, {});
        ASSERT_TRUE(processEventsUntil([this] { return !window->detailsOpening(); }));
    }
    // The move into the trash runs beside the window: the click returns before it has answered.
    void moveToTrash()
    {
        window->InPapierkorb_Click();
        ASSERT_TRUE(window->movingToTrash());
        ASSERT_TRUE(processEventsUntil([this] { return !window->movingToTrash(); }));
    }
    QStringList details() const
    {
        QStringList lines;
        for (int i = 0; i < window->List3->count(); ++i)
            lines << window->List3->item(i)->text();
        return lines;
    }
    void TearDown() override
    {
        delete window.data();
        ArchiveToolsTest::TearDown();
    }

    QPointer<frmDoubletten> window;
    QList<QMenu*> popups;
    std::pair<bool, bool> popupStates;
};

TEST_F(DuplicateWindowTest, EmptyArchiveMakesTheSearchImpossible)
{
    frmDoubletten& w = open();
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Datei-Namen"));
    EXPECT_TRUE(w.lblHinweis->toPlainText().startsWith(QStringLiteral("Die Doubletten-Suche liegt momentan")));
    w.Command1_Click();
    EXPECT_EQ(w.lblHinweis->toPlainText(), QStringLiteral("Suche nicht möglich"));
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.Command2->isEnabled());
}

// The option box, the last column's heading and the button's captions of both states are read whole.
TEST_F(DuplicateWindowTest, TextsFitTheirControls)
{
    frmDoubletten& w = open();
    w.show();
    QStyleOptionComboBox option;
    option.initFrom(w.Combo1);
    option.subControls = QStyle::SC_All;
    const QRect field = w.Combo1->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                          w.Combo1);
    for (int i = 0; i < w.Combo1->count(); ++i)
        EXPECT_LE(w.Combo1->fontMetrics().horizontalAdvance(w.Combo1->itemText(i)), field.width())
            << w.Combo1->itemText(i).toStdString();
    EXPECT_LE(w.Combo1->geometry().right(), w.Frame1->contentsRect().right());

    QHeaderView* header = w.List1->header();
    EXPECT_EQ(w.rows->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Dateigröße"));
    EXPECT_GE(header->sectionSize(3), header->sectionSizeHint(3));
    EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3), w.List1->viewport()->width());

    for (const QString caption : {QStringLiteral("      Suche starten"), QStringLiteral("     Suche abbrechen")}) {
        w.Command1->setText(caption);
        EXPECT_EQ(clippedTexts(&w), "") << caption.toStdString();
    }
    for (QWidget* button : {static_cast<QWidget*>(w.Command1), static_cast<QWidget*>(w.Command2)}) {
        EXPECT_FALSE(w.Frame3->geometry().intersects(button->geometry()));
        EXPECT_LE(button->geometry().right(), w.List1->geometry().right());
    }
}

TEST_F(DuplicateWindowTest, FinishedRunColoursTheComparedColumn)
{
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    frmDoubletten& w = open();
    w.Command1_Click();
    EXPECT_EQ(w.rows->rowCount(), 3);
    EXPECT_EQ(w.rows->redColumn(), DuplicateList::ColPfad);
    EXPECT_EQ(w.rows->row(0).size, duplicateSizeText(2048));
    EXPECT_EQ(w.lblHinweis->toPlainText(), QStringLiteral("Es wurden 2 Doubletten im Dateinamen gefunden."));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Suche abgeschlossen  100%"));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("      Suche starten"));

    w.Combo1->setCurrentIndex(1);
    w.Command1_Click();
    EXPECT_EQ(w.rows->rowCount(), 0);
    EXPECT_EQ(w.rows->redColumn(), DuplicateList::ColTitel);
}

TEST_F(DuplicateWindowTest, CancelDuringTheSecondPassEmptiesTheList)
{
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    addTitle(QStringLiteral("C/y.mp3"), QStringLiteral("c"));
    frmDoubletten& w = open();
    QObject::connect(w.rows, &QAbstractItemModel::rowsInserted, &w, [&w] {
        EXPECT_EQ(w.Command1->text(), QStringLiteral("     Suche abbrechen"));
        EXPECT_FALSE(w.Command2->isEnabled());
        w.Command1_Click(); // the cancel
    });
    w.Command1_Click();
    EXPECT_EQ(w.rows->rowCount(), 0);
    EXPECT_EQ(w.lblHinweis->toPlainText(), QStringLiteral("Suche abgebrochen ..."));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Suche abgeschlossen  100%"));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("      Suche starten"));
    EXPECT_TRUE(w.Command2->isEnabled());
}

// The records' files are looked at beside the window: it answers while a share holds the looks, and its cancel
// ends the run at once.
TEST_F(DuplicateWindowTest, TheFilesAreLookedAtBesideTheWindowAndACancelEndsTheWait)
{
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    frmDoubletten& w = open();
    HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    bool cancelledWhileHeld = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (share.asked().isEmpty())
            return;
        tick.stop();
        cancelledWhileHeld = share.passed() == 0;
        w.Command1_Click(); // the cancel
    });
    tick.start(1);

    w.Command1_Click();

    EXPECT_TRUE(cancelledWhileHeld) << "the window's events came while the look was held";
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(w.rows->rowCount(), 0);
    EXPECT_EQ(w.lblHinweis->toPlainText(), QStringLiteral("Suche abgebrochen ..."));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("      Suche starten"));
    share.letGo();
}

TEST_F(DuplicateWindowTest, MissingFileRowOffersOnlyTheArchiveCommand)
{
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 gone = addTitle(QStringLiteral("B/gone.mp3"), QStringLiteral("b"), true);
    frmDoubletten& w = open();
    w.Command1_Click();
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, QStringLiteral("Hinweis"));
    EXPECT_EQ(fakes.dialogs.asked[0].text, missingFilesMessage(1));
    EXPECT_TRUE(w.FehlendeDateienGelistet);
    ASSERT_EQ(w.rows->rowCount(), 1);

    click(0, Qt::RightButton);
    EXPECT_TRUE(details().isEmpty());
    EXPECT_EQ(data1->count(), 1); // the grid shows the record's path
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popupStates, std::make_pair(false, true));
    w.AusMAloeschen_Click();
    EXPECT_FALSE(archiveDatabase().record(gone).isValid());
    EXPECT_EQ(w.rows->rowCount(), 0);
}

TEST_F(DuplicateWindowTest, DetailsAndArchiveCommandActOnTheClickedRecord)
{
    // Two records of one path: the click narrows the grid to both, the command deletes the clicked one.
    const qint64 first = addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 second = addRecord(QStringLiteral("b"), QStringLiteral("Artist of b"), musicPath(QStringLiteral("A/x.mp3")));
    frmDoubletten& w = open();
    w.Command1_Click();
    ASSERT_EQ(w.rows->rowCount(), 3);
    const int row = w.rows->rowOfRecord(second);

    click(2, Qt::RightButton); // the separator
    EXPECT_TRUE(details().isEmpty());
    EXPECT_TRUE(popups.isEmpty());

    click(row, Qt::RightButton);
    EXPECT_EQ(data1->count(), 2);
    ASSERT_EQ(details().size(), 6);
    EXPECT_EQ(details()[0], QStringLiteral("Datei-Pfad:\t") + musicPath(QStringLiteral("A/x.mp3")));
    EXPECT_EQ(details()[2], QStringLiteral("Titel:\tb"));
    EXPECT_EQ(popupStates, std::make_pair(true, true));
    w.AusMAloeschen_Click();
    EXPECT_TRUE(archiveDatabase().record(first).isValid());
    EXPECT_FALSE(archiveDatabase().record(second).isValid());
    EXPECT_EQ(w.rows->rowOfRecord(second), -1);
    EXPECT_EQ(w.rows->rowCount(), 2);
    EXPECT_TRUE(QFile::exists(musicPath(QStringLiteral("A/x.mp3"))));
    EXPECT_EQ(details().size(), 6); // the details stay until the next click

    // Closing sets the grid back to the whole archive.
    w.close();
    EXPECT_EQ(data1->recordSource(), ArchiveQuery::defaultQuery());
}

// The record goes first and the file only after it: a file that cannot go to the trash is reported, its
// record is gone all the same, as in the delete window.
// The clicked file's length comes from an open beside the window: the click returns at once, the grid and
// the popup do not wait, and the details follow the answer; a newer click supersedes it, and an open that
// never answers gives the details with the length unknown, at the deadline.
TEST_F(DuplicateWindowTest, TheDetailsFollowAnOpenBesideTheWindow)
{
    ASSERT_TRUE(audio::InitOffline(0));
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    frmDoubletten& w = open();
    w.Command1_Click();
    ASSERT_EQ(w.rows->rowCount(), 3);
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        popups.clear();
        StalledOpen slow(answers ? audio::kOpenDeadline : std::chrono::milliseconds(100));
        w.setOpen(slow.open(), slow.deadline());
        w.List1->setCurrentIndex(w.rows->index(1, 0));
        w.List1_MouseUp(Qt::LeftButton, {});
        ASSERT_TRUE(processEventsUntil([&slow] { return slow.opens() == 1; }));
        w.List1->setCurrentIndex(w.rows->index(0, 0));
        w.List1_MouseUp(Qt::RightButton, {});
        EXPECT_EQ(popups.size(), 1) << "the popup does not wait for the file";
        EXPECT_TRUE(details().isEmpty());
        ASSERT_TRUE(processEventsUntil([&slow] { return slow.opens() == 2; }));
        if (answers)
            slow.release();
        ASSERT_TRUE(processEventsUntil([&w] { return !w.detailsOpening(); }));
        processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
        ASSERT_EQ(details().size(), 6) << "only the last click's details";
        EXPECT_EQ(details()[0], QStringLiteral("Datei-Pfad:\t") + musicPath(QStringLiteral("A/x.mp3")));
        EXPECT_EQ(details()[3].endsWith(QStringLiteral("Spielzeit: 00:01")), answers) << details()[3].toStdString();
        EXPECT_EQ(details()[3].endsWith(QStringLiteral("Spielzeit: 00:00")), !answers) << details()[3].toStdString();
    }
    while (audio::Free()) {
    }
}

// The details of a file in a folder of the user's come from beside the window: its tags and times are read there
// too, by a tag session of their own.
TEST_F(DuplicateWindowTest, TheDetailsOfAUsersFileAreReadBesideTheWindow)
{
    QTemporaryDir users;
    const QString path = users.filePath(QStringLiteral("x.mp3"));
    ASSERT_TRUE(makeMp3(path, 22050, 1));
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 theirs = addRecord(QStringLiteral("b"), QStringLiteral("Artist of b"), path);
    frmDoubletten& w = open();
    w.Command1_Click();
    click(w.rows->rowOfRecord(theirs));
    ASSERT_EQ(details().size(), 6);
    EXPECT_EQ(details()[0], QStringLiteral("Datei-Pfad:\t") + path);
    EXPECT_TRUE(details()[4].contains(QStringLiteral("Samplerate:\t22050hz"))) << details()[4].toStdString();
    EXPECT_FALSE(details()[5].endsWith(QStringLiteral("geändert: "))) << "the file's time";
}

TEST_F(DuplicateWindowTest, TrashCommandDeletesTheRecordAndThenMovesTheFile)
{
    const qint64 keep = addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 trash = addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    const qint64 stuck = addTitle(QStringLiteral("C/x.mp3"), QStringLiteral("c"));
    frmDoubletten& w = open();
    w.Command1_Click();
    const QString path = musicPath(QStringLiteral("B/x.mp3"));

    click(w.rows->rowOfRecord(trash), Qt::RightButton);
    moveToTrash();
    EXPECT_FALSE(archiveDatabase().record(trash).isValid());
    EXPECT_TRUE(archiveDatabase().record(keep).isValid());
    EXPECT_EQ(w.rows->rowOfRecord(trash), -1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/x.mp3")));
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    // A file the trash does not take keeps its record.
    fakes.files.untrashable << musicPath(QStringLiteral("C/x.mp3"));
    click(w.rows->rowOfRecord(stuck), Qt::RightButton);
    moveToTrash();
    EXPECT_TRUE(archiveDatabase().record(stuck).isValid());
    EXPECT_NE(w.rows->rowOfRecord(stuck), -1);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_TRUE(fakes.dialogs.asked[0].text.contains(QStringLiteral("\"x.mp3\"")));
    EXPECT_TRUE(fakes.dialogs.asked[0].text.endsWith(QStringLiteral("Der Titel bleibt im Musikarchiv.")));
}

// On a full music disk the trash cannot write the note that would let it give the file back, and without a free
// inode it cannot make the note at all: the move answers beside the window, the file stays whole where it was, its
// record stays, and the reason is said. With a little space left the note fits, and the move works.
TEST_F(DuplicateWindowTest, ATrashWithoutRoomKeepsTheFileAndItsRecord)
{
    FullDisk disk(musicPath({}), 512, 64);
    FULL_DISK_OR_SKIP(disk);
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 trash = addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    const qint64 later = addTitle(QStringLiteral("C/x.mp3"), QStringLiteral("c"));
    frmDoubletten& w = open();
    w.Command1_Click();
    const QString trashFolder = disk.path() + QStringLiteral("/.Trash-") + QString::number(::getuid());
    const auto inTrash = [&trashFolder] {
        return QDir(trashFolder + QStringLiteral("/files")).entryList(QDir::Files)
               + QDir(trashFolder + QStringLiteral("/info")).entryList(QDir::Files);
    };
    const auto keeps = [&](qint64 nr, const QString& path, const QString& why) {
        const QByteArray bytes = fileBytes(path);
        const QStringList trashed = inTrash();
        fakes.dialogs.asked.clear();
        click(w.rows->rowOfRecord(nr), Qt::RightButton);
        moveToTrash();
        EXPECT_TRUE(archiveDatabase().record(nr).isValid());
        EXPECT_NE(w.rows->rowOfRecord(nr), -1);
        EXPECT_EQ(fileBytes(path), bytes);
        EXPECT_EQ(inTrash(), trashed);
        EXPECT_EQ(fakes.dialogs.texts(),
                  QStringList {QStringLiteral("Die Datei \"x.mp3\" konnte nicht in den Papierkorb verschoben werden:\n%1"
                                              "\nDer Titel bleibt im Musikarchiv.")
                                   .arg(why)});
    };

    disk.fill(0);
    keeps(trash, musicPath(QStringLiteral("B/x.mp3")), QStringLiteral("Der Datenträger ist voll"));

    disk.fill(bytesLeft(SpaceLeft::ALittle));
    click(w.rows->rowOfRecord(trash), Qt::RightButton);
    fakes.dialogs.asked.clear();
    moveToTrash();
    EXPECT_FALSE(archiveDatabase().record(trash).isValid());
    EXPECT_FALSE(QFile::exists(musicPath(QStringLiteral("B/x.mp3"))));
    EXPECT_TRUE(fileBytes(trashFolder + QStringLiteral("/info/x.mp3.trashinfo")).contains("Path="));
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    disk.release();
    disk.takeInodes();
    keeps(later, musicPath(QStringLiteral("C/x.mp3")),
          QStringLiteral("Der Datenträger kann keine weiteren Dateien aufnehmen"));
}

// Another program holds the archive: both commands say so and change nothing, the file stays where it is. The file
// that went to the trash first is back in its place, its record whole, while the box is still up: an end that does
// not wait for the box leaves nothing in the trash.
TEST_F(DuplicateWindowTest, ALockedArchiveIsReportedAndNothingChanges)
{
    const qint64 first = addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    frmDoubletten& w = open();
    w.Command1_Click();
    archiveDatabase().setBusyTimeout(0);
    const struct {
        const char* command;
        void (frmDoubletten::*click)();
    } commands[] = {{"InPapierkorb", &frmDoubletten::InPapierkorb_Click},
                    {"AusMAlöschen", &frmDoubletten::AusMAloeschen_Click}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        fakes.dialogs.asked.clear();
        click(w.rows->rowOfRecord(first), Qt::RightButton);
        QList<std::optional<int>> counts;
        QObject::connect(&w, &frmDoubletten::archiveCountChanged, [&counts](std::optional<int> n) { counts << n; });
        QStringList whileShown;
        fakes.dialogs.whileShown = [&](const AskedDialog&) {
            if (!QFile::exists(musicPath(QStringLiteral("A/x.mp3"))))
                whileShown << "the file is not in its place";
            if (!archiveDatabase().record(first).isValid())
                whileShown << "the record is gone";
            if (!QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files")).isEmpty())
                whileShown << "the trash holds the file";
        };
        {
            const OtherProgramLock lock(settings.ArchivPfad);
            (w.*c.click)();
            ASSERT_TRUE(processEventsUntil([&w] { return !w.movingToTrash(); }));
        }
        // The file that went to the trash first comes back beside the window.
        ASSERT_TRUE(processEventsUntil([this] { return QFile::exists(musicPath(QStringLiteral("A/x.mp3"))); }));
        EXPECT_TRUE(archiveDatabase().record(first).isValid());
        EXPECT_NE(w.rows->rowOfRecord(first), -1);
        // The file that went to the trash first is back, and nothing of it is left there.
        EXPECT_TRUE(QFile::exists(musicPath(QStringLiteral("A/x.mp3"))));
        EXPECT_TRUE(QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files")).isEmpty());
        EXPECT_TRUE(QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/info")).isEmpty());
        ASSERT_TRUE(processEventsUntil([this] { return !fakes.dialogs.asked.isEmpty(); }));
        ASSERT_EQ(fakes.dialogs.asked.size(), 1);
        EXPECT_TRUE(fakes.dialogs.asked[0].text.startsWith(
            QStringLiteral("Der Titel konnte nicht aus dem Musikarchiv gelöscht werden")));
        EXPECT_EQ(whileShown, QStringList {});
        EXPECT_EQ(counts.size(), 0);
        fakes.dialogs.whileShown = {};
    }
}

// The archive's title count follows a removal, counted over the whole archive, not the narrowed grid.
TEST_F(DuplicateWindowTest, ARemovalTellsTheArchivesNewTitleCount)
{
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 second = addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"));
    addTitle(QStringLiteral("C/y.mp3"), QStringLiteral("c"));
    frmDoubletten& w = open();
    w.Command1_Click();
    QList<std::optional<int>> counts;
    QObject::connect(&w, &frmDoubletten::archiveCountChanged, [&counts](std::optional<int> n) { counts << n; });
    click(w.rows->rowOfRecord(second), Qt::RightButton);
    w.AusMAloeschen_Click();
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0], std::optional<int>(2));
}

TEST_F(DuplicateWindowTest, TrashCommandDeletesOnlyTheClickedOfTwoRecordsOfOnePath)
{
    const qint64 first = addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 second = addRecord(QStringLiteral("b"), QStringLiteral("Artist of b"), musicPath(QStringLiteral("A/x.mp3")));
    frmDoubletten& w = open();
    w.Command1_Click();
    click(w.rows->rowOfRecord(first), Qt::RightButton);
    moveToTrash();
    EXPECT_FALSE(archiveDatabase().record(first).isValid());
    EXPECT_TRUE(archiveDatabase().record(second).isValid());
    EXPECT_EQ(w.rows->rowOfRecord(first), -1);
    EXPECT_NE(w.rows->rowOfRecord(second), -1);
    EXPECT_EQ(fakes.files.trashed, QStringList {musicPath(QStringLiteral("A/x.mp3"))});
}

TEST(DuplicateDetails, LinesAndTimes)
{
    EXPECT_EQ(duplicatePlayingTime(62 * 60 + 5.4), QStringLiteral("62:05"));
    EXPECT_EQ(duplicatePlayingTime(59.9), QStringLiteral("00:59"));
    const QDateTime time(QDate(2004, 3, 5), QTime(9, 7, 3), Qt::UTC);
    EXPECT_EQ(FileTimeToText(time), QStringLiteral("05.03.2004  09:07:03"));
    EXPECT_EQ(FileTimeToText({}), QString());

    DuplicateRow row {7, QStringLiteral("/m/x.mp3"), QStringLiteral("Art"), QStringLiteral("Tit"), QStringLiteral("1,0 KB")};
    DuplicateFileFacts facts {128, QStringLiteral("MPEG 1.0"), 44100, QStringLiteral("Joint Stereo"), 3725.4, {}, time};
    EXPECT_EQ(duplicateDetailLines(row, facts),
              (QStringList {"Datei-Pfad:\t/m/x.mp3", "Interpret:\tArt", "Titel:\tTit",
                            "Bitrate:\t128kbit \tDateigröße:\t1,0 KB\tSpielzeit: 62:05",
                            "Version:\tMPEG 1.0\tSamplerate:\t44100hz, Joint Stereo\tErstellt: ",
                            "Zuletzt geändert: 05.03.2004  09:07:03"}));
}

} // namespace
} // namespace sonavi::test
