// The main window's key preview and mouse wheel, as a user meets them in the whole window.

#include "mainwindow_fixture.h"

#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "decks/Mix.h"
#include "decks/MixerControls.h"
#include "decks/TransportControls.h"
#include "core/twips.h"
#include "app/Form1Layout.h"
#include "app/keyhelp.h"
#include "support/textfit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace sonavi::test {

// Sends key and wheel events to single widgets the way Qt delivers them, so the tests also cover
// how an event gets from whichever control receives it to the window's own handling.
class KeysAndWheel : public MainWindowTest {
protected:
    void key(QEvent::Type type, int qtKey, bool repeat = false)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, QString(), repeat);
        // A key goes to the widget with the focus, and the form receives it directly only when no
        // widget has the focus.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), &event);
    }
    void wheel(QWidget* over, int angle)
    {
        // The angle is vertical and in the units of QWheelEvent, 120 for one notch, negative for
        // scrolling down. The pixel delta is left empty, as with an ordinary mouse wheel.
        QWheelEvent event(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    }
};

TEST_F(KeysAndWheel, HeldMTalksOverThroughItsRepeatsAndGivesTheVolumeBack)
{
    load();
    Mix& mix = form->deckSet().mix();
    form->mixerControls()->hscroll1->setValue(80);
    // Ducking is a percentage of the current volume: 50 percent of 80 gives the 40 expected while
    // talking.
    testSettings().DuckingLevel = QStringLiteral("50");

    key(QEvent::KeyRelease, Qt::Key_M); // a release without talk-over leaves the volume alone
    EXPECT_EQ(mix.masterVolume(), 80);

    key(QEvent::KeyPress, Qt::Key_M);
    EXPECT_TRUE(mix.talkOver());
    EXPECT_EQ(mix.masterVolume(), 40);
    for (int k = 0; k < 3; ++k) { // Qt reports a held key as release and press pairs
        // The release of such a pair carries the repeat flag. Taken for a real one, it would end
        // the talk-over and bring the volume back to 80 while the key is still down.
        key(QEvent::KeyRelease, Qt::Key_M, true);
        key(QEvent::KeyPress, Qt::Key_M, true);
    }
    EXPECT_TRUE(mix.talkOver());
    EXPECT_EQ(mix.masterVolume(), 40);
    key(QEvent::KeyRelease, Qt::Key_M);
    EXPECT_FALSE(mix.talkOver());
    EXPECT_EQ(mix.masterVolume(), 80);
}

TEST_F(KeysAndWheel, WheelOverAnyPartOfTheWindowScrollsTheArchiveGrid)
{
    load();
    ArchiveView& data1 = *form->archivePane()->Data1;
    data1.database().beginBatch();
    for (int n = 0; n < 200; ++n) {
        FieldValues values;
        // Padding the number to three digits, "Titel 000" to "Titel 199", makes the order by text
        // the same as the order by number.
        values.set(Field::Titel, QStringLiteral("Titel %1").arg(n, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(data1.database().append(values));
    }
    data1.database().endBatch();
    ASSERT_TRUE(data1.refresh());
    form->show();
    // The scroll bar gets its range only when the shown grid is laid out, and a value set before
    // that would be cut to the old range.
    QApplication::processEvents();
    QScrollBar* bar = form->archivePane()->DataGrid2->verticalScrollBar();
    // Starting at 10 leaves room in both directions.
    bar->setValue(10);

    testSettings().WheelRows = QStringLiteral("3");
    wheel(list(1)->viewport(), -120); // over a playlist: the archive moves on
    EXPECT_EQ(bar->value(), 13);
    wheel(form->archivePane()->DataGrid2->viewport(), 120);
    EXPECT_EQ(bar->value(), 10);
    wheel(form->centralWidget(), 0);
    EXPECT_EQ(bar->value(), 10);
    testSettings().WheelRows = QStringLiteral("10");
    // Two notches of 10 rows move the grid from 10 to 30, even though the pointer is over a slider
    // that could take the wheel itself.
    wheel(form->mixerControls()->hscroll1, -240);
    EXPECT_EQ(bar->value(), 30);
    // The wheel event over this playlist must not have scrolled the playlist as well.
    EXPECT_EQ(list(1)->verticalScrollBar()->value(), 0);
}

TEST_F(KeysAndWheel, KeyHelpShowsTheFocusedControlsKeysForTwentyTicksInTheWideLayoutOnly)
{
    load();
    auto* panel = form->findChild<KeyHelpPanel*>();
    ASSERT_NE(panel, nullptr);
    const QList<KeyHelpRow> rows {{52, QStringLiteral("Lautstärke erhöhen")}, {56, QStringLiteral("Lautstärke verringern")},
                                  {58, QStringLiteral("Mute")}, {55, QStringLiteral("Mikrofonansage")}};
    form->show();

    struct Case {
        int width;
        const char* enabled;
        bool shows;
    };
    // The first two cases each fail one condition, the width or the setting. The one that shows
    // the panel has to stay last, because the checks after the loop read the rows it filled in.
    for (const Case& c : {Case {12000, "1", false}, Case {15500, "0", false}, Case {15500, "1", true}}) {
        form->resize(twipsToPixels(c.width), twipsToPixels(8000));
        QApplication::processEvents();
        testSettings().KeyHelpEnabled = isExactlyOne(QString::fromLatin1(c.enabled));
        // Hidden before each round, so a visible panel can only come from this round's signal.
        panel->FrameTastatur->hide();
        emit form->transportControls()->showKeyHelp(rows);
        EXPECT_EQ(!panel->FrameTastatur->isHidden(), c.shows) << c.width << " " << c.enabled;
    }
    // The rows count from 1, so the fourth entry is in index 4. Row 5 has no entry and must lose
    // both its text and its picture.
    EXPECT_EQ(panel->Label26[4]->text(), QStringLiteral("Mikrofonansage"));
    EXPECT_FALSE(panel->ImageTastatur[4]->isHidden());
    EXPECT_TRUE(panel->ImageTastatur[5]->isHidden());
    EXPECT_EQ(panel->Label26[5]->text(), QString());
    EXPECT_TRUE(panel->TimerTastatur->isActive());

    // Calls the timer's slot directly instead of waiting: after 19 ticks the panel is still there,
    // and the 20th hides it.
    for (int tick = 1; tick < 20; ++tick)
        panel->TimerTastatur_Timer();
    EXPECT_FALSE(panel->FrameTastatur->isHidden());
    panel->TimerTastatur_Timer();
    EXPECT_TRUE(panel->FrameTastatur->isHidden());

    emit form->transportControls()->showKeyHelp(rows);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A click on the panel closes it at once, without waiting for the ticks.
    QApplication::sendEvent(panel->FrameTastatur, &release);
    EXPECT_TRUE(panel->FrameTastatur->isHidden());
}

TEST_F(KeysAndWheel, TheGridAndThePlaylistsShowTheirKeysWhenTheyTakeTheFocus)
{
    load();
    auto* panel = form->findChild<KeyHelpPanel*>();
    ASSERT_NE(panel, nullptr);
    testSettings().KeyHelpEnabled = true;
    // Lays the window out directly at a width above the wide limit, so the test does not need to
    // show or resize it.
    layoutMainWindow(form->mainControls(), 15500, 8000); // the wide layout
    const struct {
        QWidget* control;
        QStringList texts;
    } cases[] = {
        {form->archivePane()->DataGrid2,
         {"Titel zum Player 2", "Titel zum Player 1", "Auswahl nach unten", "Auswahl nach oben", "Titel abspielen",
          "Titel vorhören", ""}},
        {form->playlistControls()->List[1],
         {"Titel nach unten versch.", "Titel nach oben versch.", "Auswahl nach unten", "Auswahl nach oben",
          "Titel abspielen", "", ""}},
        {form->playlistControls()->List[2],
         {"Titel nach unten versch.", "Titel nach oben versch.", "Auswahl nach unten", "Auswahl nach oben",
          "Titel abspielen", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        panel->FrameTastatur->hide();
        // The event is sent by hand, because a window that is not active would give its controls
        // no focus.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(c.control, &focus);
        ASSERT_FALSE(panel->FrameTastatur->isHidden());
        QStringList shown;
        for (int row = 1; row <= 7; ++row)
            shown << panel->Label26[row]->text();
        EXPECT_EQ(shown, c.texts);
        // texts counts from 0 and the rows from 1, so texts[4] belongs to row 5.
        EXPECT_EQ(panel->ImageTastatur[5]->isHidden(), c.texts[4].isEmpty());
        EXPECT_EQ(clippedTexts(panel->FrameTastatur), "");
    }
}

} // namespace sonavi::test
