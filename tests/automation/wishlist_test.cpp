/*
 * Drives the wish list from the name question, through the rows of its window, to the fixed-width
 * records in the data folder. A test scripts the dialog answers and the clock, adds wishes through
 * the holder and compares the rows with what the file gives back. Adding a wish stores it at once,
 * while deletions made in the window reach the file when the window closes. The window's rows and
 * the file are therefore two copies of one list, and the order of closing, pending deletion and
 * reopening decides which copy a check sees.
 */
#include "automation/frmWunschzettel.h"
#include "automation/wishlist.h"
#include "support/data_folder.h"
#include "support/fake_seams.h"
#include "support/filesizelimit.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Counts bytes, not characters: "Künstler - Lied" has 15 characters but 16 bytes in UTF-8, so a
// field of 100 gets 84 blanks. A text longer than the width would come back uncut.
QByteArray padded(const QByteArray& text, int width) { return text + QByteArray(width - text.size(), ' '); }

class WishList : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        // SetUp runs after the members are built, so the holder already exists here. The folder
        // has to be in place before the first wish or the first call to window().
        test::useFreshDataFolder(settings);
        fakes.clock.current = QDateTime(QDate(2026, 4, 9), QTime(22, 5));
    }
    // Asks for a wish of the archive title with this answer to the name question.
    void wish(const QString& artist, const QString& title, const QString& path, const QString& name)
    {
        // The answer is queued first because the question is asked and answered inside the call
        // below. If the wish is refused before the question, the name stays queued for the next
        // one.
        fakes.dialogs.fileNames.push_back(name);
        holder.TitelZumWunschzettelHinzufuegen(artist, title, path);
    }
    // Asks the holder each time instead of keeping a pointer, since a closed window is deleted and
    // a later one takes its place.
    QTreeWidget& rows() { return *holder.window()->ListView1; }

    test::FakeSeams fakes;
    QWidget main;
    // Declared last, so it is built after the parent widget and the settings it is given, and
    // destroyed before them.
    WishListWindow holder {&main, settings};
};

TEST_F(WishList, TheFirstWishWritesItsRecordByteForByte)
{
    // The blanks around the name must be gone in the record and in the row; both expect plain
    // "Anna".
    wish("Künstler", "Lied", "/musik/lied.mp3", "  Anna  ");

    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].kind, "inputText");
    EXPECT_EQ(fakes.dialogs.asked[0].title, "Wunschzettel");
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Geben Sie bitte den Namen des Wunschkandidaten ein:");
    // The length 2 is passed because the literal holds a zero byte, at which a plain C string
    // would end. With the four padded fields the record takes 2 + 100 + 100 + 60 + 20 = 282 bytes.
    const QByteArray expected = QByteArray("\x01\x00", 2) + padded("/musik/lied.mp3", 100) +
                                padded("K\xC3\xBCnstler - Lied", 100) + padded("Anna", 60) +
                                padded("09.04.2026 22:05", 20);
    ASSERT_EQ(expected.size(), 282);
    EXPECT_EQ(test::fileBytes(wishListPath(settings.DataFolder)), expected);
    // Loaded hidden, with the wish as a row that keeps its date.
    ASSERT_EQ(rows().topLevelItemCount(), 1);
    EXPECT_FALSE(holder.window()->isVisible());
    EXPECT_EQ(rows().topLevelItem(0)->text(0), "Künstler - Lied");
    EXPECT_EQ(rows().topLevelItem(0)->text(1), "Anna");
    EXPECT_EQ(rows().topLevelItem(0)->text(2), "09.04.2026 22:05");
}

TEST_F(WishList, CancelAddsNothingAndAnEmptyNameIsAWish)
{
    // Refuses one question only; the two wishes after it are accepted. Cancel and an empty name
    // must stay distinct, as only the first means that there is no wish.
    fakes.dialogs.inputAccepted = {false};
    wish("A", "T", "/m/a.mp3", "Bob");
    EXPECT_FALSE(QFile::exists(wishListPath(settings.DataFolder)));

    wish("A", "T", "/m/a.mp3", "");
    wish("A", "T", "/m/a.mp3", "Carl"); // the same title twice: two wishes
    const auto stored = readWishes(settings.DataFolder);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].GewuenschtVon, "");
    EXPECT_EQ(stored[1].Nr, 2);
    EXPECT_EQ(rows().topLevelItemCount(), 2);
}

TEST_F(WishList, AnOverLongPathIsRefused)
{
    // Both paths have 51 characters, so only a count of UTF-8 bytes tells them apart: 1 + 49 * 2 +
    // 1 = 100 fits the field, 1 + 50 * 2 = 101 does not.
    const QString fits = "/" + QString(49, QChar(u'ü')) + "x"; // 100 bytes
    const QString tooLong = "/" + QString(50, QChar(u'ü'));  // 101 bytes
    wish("A", "T", tooLong, "Dora");
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].kind, "messageBox"); // no name asked
    EXPECT_TRUE(fakes.dialogs.asked[0].text.contains(tooLong));
    EXPECT_FALSE(QFile::exists(wishListPath(settings.DataFolder)));

    // The name queued for the refused wish was not used up; it is dropped so that the next
    // question gets its own answer.
    fakes.dialogs.fileNames.clear();
    wish("A", "T", fits, "Dora");
    ASSERT_EQ(readWishes(settings.DataFolder).size(), 1);
    EXPECT_EQ(readWishes(settings.DataFolder)[0].Pfad, fits);
}

TEST_F(WishList, TheRowsRoundTripThroughTheFile)
{
    wish("A", "Eins", "/m/1.mp3", "Anna");
    fakes.clock.current = fakes.clock.current.addDays(1);
    wish("B", "Zwei", "/m/2.mp3", QString(70, QChar('n'))); // the name is cut to 60 in the file
    wish("C - D", "Drei", "/m/3.mp3", "Carl");
    holder.window()->close();
    // Closing leaves the window's deletion pending, and no event loop runs here to carry it out.
    // Without this the next call could return the old window, and nothing would be read from the
    // file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frmWunschzettel* again = holder.window(); // a new window from the file
    const auto wishes = again->wishes();
    ASSERT_EQ(wishes.size(), 3);
    EXPECT_EQ(wishes[0].Zeit, "09.04.2026 22:05");
    EXPECT_EQ(wishes[1].Zeit, "10.04.2026 22:05"); // each wish keeps its own date
    EXPECT_EQ(wishes[1].GewuenschtVon, QString(60, QChar('n')));
    EXPECT_EQ(wishes[2].Titel, "C - D - Drei");
    EXPECT_EQ(wishes[2].Pfad, "/m/3.mp3");
    // The text is split at its first " - ", so an artist who has that separator in the name does
    // not come back whole: "C - D" with "Drei" returns as "C" and "D - Drei". Without a separator
    // everything is the title.
    const auto split = splitWishText(wishes[2].Titel);
    EXPECT_EQ(split.artist, "C");
    EXPECT_EQ(split.title, "D - Drei");
    EXPECT_EQ(splitWishText("ohne Trenner").title, "ohne Trenner");
}

TEST_F(WishList, PlayingMovingAndDeleting)
{
    for (const char* title : {"Eins", "Zwei", "Drei", "Vier", "Fünf"})
        wish("A", QString::fromUtf8(title), QStringLiteral("/m/%1.mp3").arg(QString::fromUtf8(title)), "Wer");
    frmWunschzettel& w = *holder.window();
    // The entries are optional because the signal is also sent when no row is marked, then without
    // a wish.
    QList<std::optional<WishPlay>> played;
    QList<std::pair<int, QString>> moved;
    QObject::connect(&holder, &WishListWindow::playWish,
                     [&played](const std::optional<WishPlay>& wish) { played.append(wish); });
    QObject::connect(&holder, &WishListWindow::addToPlaylist,
                     [&moved](int player, const QString& title, const QString&, const QString&) {
                         moved.append({player, title});
                     });

    // Several marked: the topmost is asked to play, and only it leaves the list once it plays.
    w.ListView1->topLevelItem(1)->setSelected(true);
    w.ListView1->topLevelItem(3)->setSelected(true);
    w.TitelAbspielen_Click();
    ASSERT_EQ(played.size(), 1);
    ASSERT_TRUE(played[0].has_value());
    EXPECT_EQ(played[0]->title, "Zwei");
    EXPECT_EQ(played[0]->artist, "A");
    EXPECT_EQ(played[0]->name, "Wer");
    EXPECT_EQ(played[0]->path, "/m/Zwei.mp3");
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 5) << "taken before it plays";
    // The row goes only when the player reports the wish back. "Zwei" leaves, and the marked
    // "Vier" moves from index 3 to 2.
    holder.wishPlayed(*played[0]);
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 4);
    EXPECT_TRUE(w.ListView1->topLevelItem(2)->isSelected()); // "Vier" stays marked

    // Moving takes the topmost marked one; the others stay marked.
    w.ListView1->topLevelItem(0)->setSelected(true);
    w.TitelzumPlayerHinzufuegen_Click(2);
    EXPECT_EQ(moved, (QList<std::pair<int, QString>>({{2, "Eins"}})));
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 3);
    EXPECT_TRUE(w.ListView1->topLevelItem(1)->isSelected());

    // Deleting marked rows removes all of them; nothing marked plays nothing.
    w.ListView1->topLevelItem(0)->setSelected(true);
    // "Drei" is marked here and "Vier" still is from the start, so both go and "Fünf" remains.
    w.TitelLoeschen_Click();
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(0), "A - Fünf");
    w.ListView1->clearSelection();
    w.TitelAbspielen_Click();
    ASSERT_EQ(played.size(), 2);
    EXPECT_FALSE(played[1].has_value());
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 1);

    w.close();
    ASSERT_EQ(readWishes(settings.DataFolder).size(), 1);
    EXPECT_EQ(readWishes(settings.DataFolder)[0].Titel, "A - Fünf");

    // A wish asked to play that plays once its window has been closed leaves the stored list; one the list no
    // longer holds changes nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmWunschzettel& again = *holder.window();
    again.ListView1->topLevelItem(0)->setSelected(true);
    again.TitelAbspielen_Click();
    ASSERT_EQ(played.size(), 3);
    // played[0] is "Zwei", which left the list long ago, so the open window keeps its row.
    // played[2] is "Fünf"; it is reported after the close has written the rows, so it has to be
    // taken out of the file.
    holder.wishPlayed(*played[0]);
    again.close();
    holder.wishPlayed(*played[2]);
    EXPECT_TRUE(readWishes(settings.DataFolder).isEmpty());
}

TEST_F(WishList, DeletingAllLeavesAnEmptyFileAndAnEmptyPopup)
{
    wish("A", "T", "/m/a.mp3", "X");
    frmWunschzettel& w = *holder.window();
    w.showMenu(QPoint(0, 0));
    EXPECT_TRUE(w.TitelAbspielen->isEnabled());
    w.Menue->hide();

    w.AlleTitelLoeschen_Click();
    // The file is changed beside the calling thread, so its state means something only after this
    // wait. Deleting all wishes removes the file; closing the window then writes one of zero
    // bytes.
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    EXPECT_FALSE(QFile::exists(wishListPath(settings.DataFolder)));
    w.showMenu(QPoint(0, 0));
    for (QAction* item : w.Menue->actions())
        if (!item->isSeparator())
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    w.Menue->hide();
    w.close();
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    EXPECT_TRUE(QFile::exists(wishListPath(settings.DataFolder)));
    EXPECT_EQ(QFile(wishListPath(settings.DataFolder)).size(), 0);
}

// A wish that does not reach the file (a full disk) is said to be lost and shows no row that the next
// start would not have; each wish is told apart.
TEST_F(WishList, AWishThatCannotBeStoredIsReportedAndNotShown)
{
    wish("A", "Eins", "/m/1.mp3", "Anna");
    const QByteArray before = test::fileBytes(wishListPath(settings.DataFolder));
    fakes.dialogs.asked.clear();
    {
        // One record of 282 bytes is stored, so the limit is 382. A second record would need 564,
        // which means the write can start but not finish, and no fragment may stay behind.
        const test::FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 100);
        for (int i = 0; i < 3; ++i)
            wish("B", QStringLiteral("Zwei %1").arg(i), "/m/2.mp3", "Bert");
    }
    EXPECT_EQ(test::fileBytes(wishListPath(settings.DataFolder)), before);
    EXPECT_EQ(readWishes(settings.DataFolder).size(), 1);
    EXPECT_EQ(rows().topLevelItemCount(), 1);
    int told = 0;
    // The name questions are in the same list, so only message boxes with this text count, one for
    // each of the three wishes.
    for (const auto& asked : fakes.dialogs.asked)
        told += asked.kind == "messageBox" && asked.text.contains("konnte nicht gespeichert werden");
    EXPECT_EQ(told, 3);
}

} // namespace
