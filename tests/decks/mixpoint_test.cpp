/*
 * Drives the mix point buttons, the blinking label and the switches for automatic mix and
 * continuous play, then reads back settings, colours, tooltips and the saved window state. The mix
 * point is kept as text in SwitchTime and the label merely shows it, so the tests set the setting
 * and read the label. Blink steps are made by calling the timer handler by hand, which keeps their
 * count exact. Clicks on the pictures change the state in memory, while the menu items also write
 * it to the state file.
 */
#include "clock_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

using namespace sonavi;
using namespace sonavi::test;

namespace {

using MixPoint = ClockTest;

QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

TEST_F(MixPoint, ButtonsStepTheMixPointWithinThreeToTwentyFiveSeconds)
{
    struct Case {
        const char* before;
        bool plus;
        const char* after;
    };
    // The limits stop a step but do not pull a value into range: minus works above 3 and plus
    // below 25. So "30" still steps down to 29 but not up, and "1" steps up to 2 but not down. An
    // empty setting counts as 0, so plus gives "1".
    const Case cases[] = {
        {"9", false, "8"},  {"3", false, "3"},  {"4", false, "3"},  {"25", true, "25"}, {"24", true, "25"},
        {"30", false, "29"}, {"30", true, "30"}, {"1", true, "2"},   {"1", false, "1"},  {"", true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.plus ? " +" : " -"));
        testSettings().SwitchTime = c.before;
        (c.plus ? clock->Command9 : clock->Command8)->click();
        settle();
        EXPECT_EQ(testSettings().SwitchTime, c.after);
        EXPECT_EQ(clock->Label1->text(), QString(c.after) + " sec");
        EXPECT_EQ(textColour(clock->Label1), QColor(0, 255, 0));
    }

    // While the label blinks "Automatik" the buttons still step from the mix point.
    testSettings().SwitchTime = "9";
    clock->Label1->setText("Automatik");
    // The step must start from the setting, 9 to 10, since the label holds no number at this
    // moment.
    IncreaseSwitchTime(*clock);
    EXPECT_EQ(testSettings().SwitchTime, "10");
}

TEST_F(MixPoint, TheMixPointTakesEffectAtTheNextTick)
{
    fillList(1, 1, 12.0);
    fillList(2, 1, 12.0);
    testSettings().CrossfadeMode = "Fade-CrossOver";
    SetMixerAutomatic(*clock, true);
    play(1, 1);
    // A 12 s title at 4 s has 8 s left. That is more than a mix point of 7, so the first tick
    // starts nothing; one press of plus makes it 8 and the next tick starts the mix.
    holdAt(1, 4.0f);
    testSettings().SwitchTime = "7";
    tick();
    EXPECT_FALSE(mix().MixStarted());
    clock->Command9->click();
    settle();
    tick();
    EXPECT_TRUE(mix().MixStarted());
}

TEST_F(MixPoint, ABlinkShowsAutomatikSevenTimesInFourteenTicks)
{
    SetMixerAutomatic(*clock, true);
    EXPECT_TRUE(clock->Timer9->isActive());
    EXPECT_EQ(clock->Timer9->interval(), 200);
    QStringList shown;
    for (int i = 1; i <= 14; ++i) {
        if (i == 5)
            mix().blinkMixPoint(); // a mix starting meanwhile does not lengthen the blink
        // The handler is called directly while Timer9 is running. Processing events inside this
        // loop could let real timeouts add steps and upset the count of fourteen.
        Timer9_Timer(*clock);
        shown << clock->Label1->text();
        if (i < 14)
            EXPECT_EQ(textColour(clock->Label1), shown.last() == "Automatik" ? QColor(255, 0, 0) : QColor(0, 255, 0));
    }
    EXPECT_EQ(shown.count("Automatik"), 7);
    EXPECT_EQ(shown.first(), "Automatik");
    EXPECT_EQ(shown.last(), "9 sec");
    EXPECT_EQ(textColour(clock->Label1), QColor(0, 255, 0));
    EXPECT_FALSE(clock->Timer9->isActive());
    // The counter has to be back at 0 so that the next blink begins with "Automatik" again, as the
    // one below does.
    EXPECT_EQ(clock->BlinkCount, 0);

    // Switching the automatic mix off ends a blink at once.
    mix().blinkMixPoint();
    Timer9_Timer(*clock);
    ASSERT_EQ(clock->Label1->text(), "Automatik");
    SetMixerAutomatic(*clock, false);
    EXPECT_FALSE(clock->Timer9->isActive());
    EXPECT_EQ(clock->Label1->text(), "9 sec");
    EXPECT_EQ(textColour(clock->Label1), QColor(0, 255, 0));
}

class Switches : public ClockTest {
protected:
    void click(QLabel* picture)
    {
        const QPointF at(1, 1);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Sent straight to the label, so the click is handled before this returns. As Qt does
            // for real clicks, the release names the left button as its cause but no longer
            // reports it as held.
            QMouseEvent event(type, at, picture->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(picture, &event);
        }
    }
    bool stateFileExists() const { return QFile::exists(windowStatePath(testSettings())); }
};

TEST_F(Switches, PicturesSwitchTheAutomaticMixWithoutWritingTheStateFile)
{
    for (QLabel* picture : {clock->Image[3], clock->Image[4]}) {
        click(picture);
        EXPECT_TRUE(clock->MAutomatisch->isChecked());
        EXPECT_TRUE(clock->CAutoDJ->isChecked());
        EXPECT_TRUE(mix().autoMixOn());
        EXPECT_TRUE(isMixerAutomaticOn(testSettings().windowState));
        EXPECT_TRUE(clock->Timer9->isActive());
        for (QLabel* both : {clock->Image[3], clock->Image[4]})
            EXPECT_EQ(both->toolTip(), "Mixerautomatik Aktiv");

        // The second click brings back the off state, so the next picture starts from the same
        // point.
        click(picture);
        EXPECT_FALSE(clock->MAutomatisch->isChecked());
        EXPECT_FALSE(mix().autoMixOn());
        EXPECT_EQ(testSettings().windowState.MixerAutomatic, QVariant(QString()));
        EXPECT_EQ(clock->Image[3]->toolTip(), "Mixerautomatik Nicht Aktiv");
    }
    for (QLabel* picture : {clock->Image[1], clock->Image[2]}) {
        click(picture);
        EXPECT_TRUE(clock->WMkontinuierlich->isChecked());
        EXPECT_TRUE(isContinuousPlayOn(testSettings().windowState));
        EXPECT_EQ(clock->Image[2]->toolTip(), "Kontinuierliche Wiedergabe");
        click(picture);
        EXPECT_FALSE(isContinuousPlayOn(testSettings().windowState));
        // The two switches store "off" differently: continuous play as the number 0, the automatic
        // mix as an empty string.
        EXPECT_EQ(testSettings().windowState.ContinuousPlay, QVariant(0));
        EXPECT_EQ(clock->Image[1]->toolTip(), "Keine Kontinuierliche Wiedergabe");
    }
    EXPECT_FALSE(stateFileExists());
}

TEST_F(Switches, MenuItemsSwitchAndWriteTheStateFileAtOnce)
{
    form->setGeometry(40, 60, 800, 600);
    testSettings().windowState.StateValue1 = 40;
    clock->MAutomatisch->trigger();
    clock->WMkontinuierlich->trigger();
    EXPECT_TRUE(clock->CAutoDJ->isChecked());
    EXPECT_TRUE(clock->Timer9->isActive());
    // Read directly after the triggers, without settling first, so the file must be written while
    // the menu item is being handled.
    WindowState saved = readWindowState(testSettings());
    EXPECT_EQ(saved.MixerAutomatic.toInt(), 1);
    EXPECT_EQ(saved.ContinuousPlay.toString(), "kontinuierlich");
    // Sizes and positions are stored as 15 times the pixel value: a width of 800 is saved as
    // 12000.
    EXPECT_EQ(saved.WindowWidth.toDouble(), form->width() * 15.0);
    EXPECT_EQ(saved.WindowLeft.toDouble(), form->x() * 15.0);

    clock->MAutomatisch->trigger();
    clock->WMkontinuierlich->trigger();
    EXPECT_FALSE(clock->CAutoDJ->isChecked());
    saved = readWindowState(testSettings());
    EXPECT_FALSE(isMixerAutomaticOn(saved));
    EXPECT_EQ(saved.MixerAutomatic.toString(), "");
    EXPECT_FALSE(isContinuousPlayOn(saved));
    EXPECT_EQ(saved.ContinuousPlay, QVariant(0));
}

} // namespace
