// "Titel abspielen" of the wish list, through the main window's wiring: a wish leaves the list once it plays on
// Player 1, also when its file answers only after a share held it past the read's deadline; a wish whose file will
// not play is said in the message window and stays listed.
#include "title_fixture.h"

#include "automation/frmWunschzettel.h"
#include "playlists/PlaylistControls.h"
#include "support/stalled_open.h"

#include <QTreeWidget>

namespace sonavi::test {
namespace {

class WishStart : public TitleStartTest {
protected:
    void SetUp() override
    {
        TitleStartTest::SetUp();
        for (int deck = 1; deck <= 2; ++deck)
            QObject::connect(&player(deck), &Deck::titleStarted, &deckSet(),
                             [this](const StartedTitle& t) { started << t.title; });
    }
    // The wish list holding a wish of Gast for path, marked.
    frmWunschzettel& wishFor(const QString& path)
    {
        frmWunschzettel& list = *form->findChild<WishListWindow*>(QStringLiteral("WishListWindow"))->window();
        WishRecord wish;
        wish.Pfad = path;
        wish.Titel = QStringLiteral("Band - Wunsch");
        wish.GewuenschtVon = QStringLiteral("Gast");
        wish.Zeit = QStringLiteral("01.02.2026 18:30");
        EXPECT_TRUE(list.addWish(wish));
        list.ListView1->clearSelection();
        lastRow(list)->setSelected(true);
        return list;
    }
    static QTreeWidgetItem* lastRow(const frmWunschzettel& list)
    {
        return list.ListView1->topLevelItem(list.ListView1->topLevelItemCount() - 1);
    }
    QString wishCaption() const { return form->playlistControls()->Label16->text(); }

    QStringList started; // the titles the decks announced
};

TEST_F(WishStart, AWishWhoseShareAnswersLatePlaysOnceItAnswersAndLeavesTheList)
{
    const QString path = makeTitle("wunsch.mp3");
    frmWunschzettel& list = wishFor(path);
    HeldLooks share;
    holdOpensOn(share);
    share.hold();
    list.TitelAbspielen_Click();
    ASSERT_TRUE(processEventsUntil([&] { return share.asked().contains(path); }));
    EXPECT_TRUE(aTimerFires()) << "the window answers while the share holds the file";
    EXPECT_EQ(list.wishes().size(), 1) << "taken before it plays";
    EXPECT_TRUE(started.isEmpty());
    EXPECT_NE(controls->LSong[1]->text(), "Wunsch");
    EXPECT_FALSE(wishCaption().contains("Gast"));

    deckSet().loader().setOpen(audio::openDecoderToPlay); // the share is back
    share.letGo();
    settle();
    EXPECT_EQ(started, QStringList {"Wunsch"});
    EXPECT_EQ(player(1).Path(), path);
    EXPECT_TRUE(player(1).sounds());
    EXPECT_EQ(controls->LSong[1]->text(), "Wunsch");
    EXPECT_EQ(controls->LArtist[1]->text(), "Band");
    EXPECT_EQ(wishCaption(), "Player 1       gewünscht von: Gast");
    EXPECT_TRUE(list.wishes().isEmpty());
    EXPECT_FALSE(share.askedOnWindowThread());
}

// A file that is gone, one that is no sound, and one whose open stands still past the read's deadline after its look.
TEST_F(WishStart, AWishWhoseFileWillNotPlayIsSaidAndStaysListed)
{
    const QString folder = testSettings().DataFolder + "/Musik";
    QDir().mkpath(folder);
    QFile text(folder + "/notizen.mp3");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("keine Musik") > 0);
    text.close();
    const struct Case {
        const char* name;
        QString path;
        bool stalls;
    } cases[] = {
        {"gone", folder + "/weg.mp3", false},
        {"no sound", text.fileName(), false},
        {"an open past the deadline", makeTitle("still.mp3"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StalledOpen stalled;
        if (c.stalls)
            deckSet().loader().setOpen(stalled.open(), stalled.deadline());
        else
            deckSet().loader().setOpen(audio::openDecoderToPlay);
        frmWunschzettel& list = wishFor(c.path);
        const int listed = list.wishes().size();
        fakes.dialogs.asked.clear();
        started.clear();
        list.TitelAbspielen_Click();
        ASSERT_TRUE(processEventsUntil([this] { return !fakes.dialogs.asked.isEmpty(); }));
        ASSERT_EQ(fakes.dialogs.asked.size(), 1);
        EXPECT_EQ(fakes.dialogs.asked[0].kind, "messageWindow");
        EXPECT_TRUE(fakes.dialogs.asked[0].text.contains("\"Band - Wunsch\"")) << fakes.dialogs.asked[0].text.toStdString();
        ASSERT_EQ(list.wishes().size(), listed);
        EXPECT_EQ(list.wishes().last().Pfad, c.path);
        EXPECT_TRUE(lastRow(list)->isSelected());
        EXPECT_TRUE(started.isEmpty());
        EXPECT_FALSE(player(1).sounds());
        EXPECT_EQ(controls->LSong[1]->text(), "");
        EXPECT_EQ(controls->LArtist[1]->text(), "Datei nicht gefunden");
        EXPECT_FALSE(wishCaption().contains("Gast"));
        stalled.release();
    }
}

} // namespace
} // namespace sonavi::test
