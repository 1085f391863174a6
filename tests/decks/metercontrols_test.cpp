/*
 * Runs the meter part of a real main window: the menu that picks a style, the labels that mirror
 * the clock, the title animation and the timer tick that paints both decks. Menu items write style
 * and colour into the shared test settings, and Timer2_Timer works from the style found there, so
 * the tests steer a tick by setting VuStyle and calling it directly. The result is read back as
 * single pixels of each deck's surface. Where a playing title is needed, an offline engine renders
 * it.
 */
#include "app/Form1.h"
#include "support/test_settings.h"
#include "decks/DeckTransport.h"
#include "decks/DeckControls.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/MeterControls.h"
#include "decks/MeterPicture.h"
#include "decks/meters.h"
#include "decks/deckplaylist.h"
#include "look/skins.h"
#include "support/audio_fixtures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

const QColor kMeterCaption(255, 128, 0);
const QColor kMeterGrid(0, 0, 96);

class Meters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared and the tests change them, so each test starts from the same
        // style and colour. The form is a member and already built by now.
        testSettings().VuStyle = QStringLiteral("Analyzer");
        testSettings().VuColor = QStringLiteral("255");
        m = form.meterControls();
    }
    void TearDown() override
    {
        // Free is repeated until it reports false, so that no engine started by a test reaches the
        // next one. The form's destructor runs after this.
        while (audio::Free()) {
        }
    }

    MeterSurface& surface(int deck) { return m->analyzer[deck]->surface(); }
    QColor pixel(int deck, int x, int y) { return surface(deck).image.pixelColor(x, y); }
    QStringList captions(const QMenu* menu) const
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        return texts;
    }
    // A playing stream of a sine (right side at half scale) on the "No sound" device, rendered a little.
    audio::Handle playingSine(double hz)
    {
        EXPECT_TRUE(audio::InitOffline(0));
        test::Pcm pcm = test::sine(0.5, hz, 1.0);
        // Samples are interleaved, left at even and right at odd indexes; halving one side lets
        // the two be told apart in the picture.
        for (std::size_t i = 1; i < pcm.samples.size(); i += 2)
            pcm.samples[i] = static_cast<qint16>(pcm.samples[i] / 2);
        const QString path = QDir::home().filePath(QStringLiteral("sine.wav"));
        EXPECT_TRUE(test::writeWav(path, pcm));
        const audio::Handle stream = audio::StreamCreateFile(false, path, 0, 0, 0);
        EXPECT_TRUE(audio::StreamPlay(stream, false, 0));
        // Two floats for each of the 4096 frames. Rendering moves the stream into the tone, so
        // that a tick has something to measure.
        std::vector<float> out(2 * 4096);
        EXPECT_EQ(audio::RenderMix(out.data(), 4096), 4096);
        return stream;
    }

    // Owns the window that m points into; m is fetched from it in SetUp.
    Form1 form {testSettings()};
    MeterControls* m = nullptr;
    Deck& player(int n) { return form.deckSet().deck(n); }
    AudioCdSource& audioCd() { return form.deckSet().audioCd(); }
};

TEST_F(Meters, ControlsOfTheDeckDisplaysAndSideStrips)
{
    ASSERT_NE(m->analyzer[1], nullptr);
    ASSERT_NE(m->analyzer[2], nullptr);
    // Both holders give the same widget, so a change made through one shows in the other.
    EXPECT_EQ(m->analyzer[2], form.deckControls()->analyzer[2]);
    EXPECT_EQ(m->analyzer[1]->surface().image.size(), QSize(108, 24));
    EXPECT_EQ(m->Label4->parentWidget(), form.Picture3);
    EXPECT_EQ(m->Label3->parentWidget(), form.Picture4);
    EXPECT_EQ(m->kbpsLabel(2)->text(), "kbps");
    EXPECT_EQ(m->Label12->parentWidget(), form.Picture2[2]);
    EXPECT_EQ(m->Label12->text(), "00:00");
    // The seven-segment face where it is installed.
    const QStringList families = QFontDatabase::families();
    if (std::any_of(families.begin(), families.end(), [](const QString& f) { return f.startsWith("DSEG7"); }))
        EXPECT_TRUE(m->Label10->font().family().startsWith("DSEG7")) << m->Label10->font().family().toStdString();
    EXPECT_EQ(m->Label25[2]->parentWidget(), form.Picture2[2]);
    EXPECT_EQ(m->Timer2->interval(), 20);
    EXPECT_TRUE(m->Timer2->isActive());
    EXPECT_TRUE(m->Timer10->isActive());
    // This timer waits for a title animation to start.
    EXPECT_FALSE(m->TimerAnim->isActive());
}

TEST_F(Meters, TheMenuHoldsTheStylesInOrder)
{
    EXPECT_EQ(form.findChild<QMenu*>("VUMeter"), m->VUMeter);
    EXPECT_EQ(captions(m->VUMeter), QStringList({"Analyzer", "Vertikal", "Horizontal", "Kreis 1Kanal", "Kreis 2Kanal",
                                                 "Ellipse 1Kanal", "Ellipse 2Kanal", "Blinker", "Kein"}));
    EXPECT_EQ(captions(m->BlinkerMenu), QStringList({"Rot", "Grün", "Blau"}));
    EXPECT_FALSE(m->BlinkerMenu->menuAction()->isCheckable());
    EXPECT_EQ(form.findChild<QAction*>("BlGruen"), m->styleItem("BlGruen"));
}

TEST_F(Meters, EachItemSetsTheStyleItsColourAndItsCheckMarkAlone)
{
    // The steps share one window and build on each other: Kein keeps the colour and fill chosen
    // before it, which is gruen and solid after BlGruen, but 0 and not solid after xAnalyzer.
    // Changing their order changes the expected values.
    struct Step {
        const char* item;
        const char* style;
        const char* colour;
        bool solid;
    };
    const Step steps[] = {
        {"xAnalyzer", "Analyzer", "0", false},
        {"Kreis2Kanal", "Kreis 2Kanal", "0", true},
        {"BlGruen", "Blinker", "gruen", true},
        {"KeinVU", "Kein", "gruen", true},
        {"xAnalyzer", "Analyzer", "0", false},
        {"KeinVU", "Kein", "0", false}, // the fill style stays
    };
    for (const Step& s : steps) {
        m->styleItem(s.item)->trigger();
        EXPECT_EQ(testSettings().VuStyle, s.style) << s.item;
        EXPECT_EQ(testSettings().VuColor, s.colour) << s.item;
        for (int deck = 1; deck <= 2; ++deck)
            EXPECT_EQ(surface(deck).solidFill, s.solid) << s.item;
        // The triggered item alone may carry the mark, so the one before it must have lost its
        // own.
        for (const QAction* item : m->styleItems)
            EXPECT_EQ(item->isChecked(), item->objectName() == s.item)
                << s.item << " " << item->objectName().toStdString();
    }
}

TEST_F(Meters, AClickOnAMeterPopsUpTheMenu)
{
    form.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), m->analyzer[2]->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), m->analyzer[2]->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m->analyzer[2], &press);
    QApplication::sendEvent(m->analyzer[2], &release);
    // sendEvent has already returned, so the menu opens without waiting for a choice. It is closed
    // afterwards so that no popup outlives the test.
    EXPECT_TRUE(m->VUMeter->isVisible());
    m->VUMeter->close();
}

TEST_F(Meters, TheLedLabelsMirrorBothRemainingTimes)
{
    // The clock's remaining times of both decks.
    form.deckClockControls()->setRemainingTime(1, QStringLiteral("01:05"));
    form.deckClockControls()->setRemainingTime(2, QStringLiteral("03:10"));
    EXPECT_EQ(form.deckClockControls()->lblCount[1]->text(), "01:05");
    EXPECT_EQ(m->Label10->text(), "01:05");
    EXPECT_EQ(m->Label12->text(), "03:10");
}

TEST_F(Meters, TheDeckHooksRunTheTitleAnimation)
{
    // The two signals are emitted by hand in place of a title start. While the animation runs the
    // real title label is hidden, and the stop has to bring it back.
    setCaption(form.deckControls()->LSong[2], "Titel");
    emit form.deckTransport()->startTitleAnimation(2);
    EXPECT_TRUE(m->TimerAnim->isActive());
    EXPECT_TRUE(form.deckControls()->LSong[2]->isHidden());
    EXPECT_EQ(form.deckTransport()->playlists().activeList(), 2);
    emit form.deckTransport()->stopTitleAnimation();
    EXPECT_FALSE(m->TimerAnim->isActive());
    EXPECT_FALSE(form.deckControls()->LSong[2]->isHidden());
}

TEST_F(Meters, TheTickLeavesMetersAloneWithoutAStyleOrWhileTheCdPlays)
{
    for (int deck = 1; deck <= 2; ++deck)
        surface(deck).setBackColour(kMeterGrid);
    // One pixel in a foreign colour serves as a marker: a meter that is cleared loses it, a meter
    // left alone keeps it.
    surface(1).image.setPixelColor(1, 1, kMeterCaption);
    surface(2).image.setPixelColor(1, 1, kMeterCaption);

    testSettings().VuStyle = "Kein";
    Timer2_Timer(*m);
    EXPECT_EQ(pixel(1, 1, 1), kMeterCaption);

    testSettings().VuStyle = "Vertikal";
    // With the CD on, Player 2's meter is passed over while the tick still handles Player 1's.
    audioCd().setOn(true);
    Timer2_Timer(*m);
    EXPECT_EQ(pixel(1, 1, 1), kMeterGrid); // no stream: cleared
    EXPECT_EQ(pixel(2, 1, 1), kMeterCaption);
}

TEST_F(Meters, TheTickDrawsThePlayingDeckInTheCaptionAndGridColours)
{
    // The tick takes its two colours from widgets: the text of Player 1's artist label for the
    // bars and the base colour of DataGrid2 for the background.
    setTextColour(form.deckControls()->LArtist[1], kMeterCaption);
    QWidget* grid = form.findChild<QWidget*>("DataGrid2");
    ASSERT_NE(grid, nullptr);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, kMeterGrid);
    grid->setPalette(palette);
    player(1).setLoaded(playingSine(1000), player(1).Path()); // left at full scale, right at half

    testSettings().VuStyle = "Vertikal";
    Timer2_Timer(*m);
    // The tick also writes the bar colour into the settings, as red + 256 x green + 65536 x blue,
    // here 255 + 32768 = 33023.
    EXPECT_EQ(testSettings().VuColor, colourNumber(kMeterCaption));
    EXPECT_EQ(pixel(1, 10, 0), kMeterCaption);  // left above 100: full height
    EXPECT_EQ(pixel(1, 80, 23), kMeterCaption); // right about 64
    // 64 of 100 fills about 15 of the 24 rows, so the foot of the right bar is coloured and the
    // top is not.
    EXPECT_EQ(pixel(1, 80, 0), kMeterGrid);
    EXPECT_EQ(pixel(2, 10, 23), QColor(Qt::black)); // Player 2 has no stream

    // 1 kHz lies in bin 11 or 12 of the 512-point spectrum: columns 33 and 36.
    testSettings().VuStyle = "Analyzer";
    Timer2_Timer(*m);
    // At 44100 Hz a bin is 44100 / 512 = 86.1 Hz wide, so 1000 Hz falls at 11.6, between two bins,
    // and either may reach row 15.
    EXPECT_TRUE(pixel(1, 33, 15) != QColor(Qt::black) || pixel(1, 36, 15) != QColor(Qt::black));
    // Column 90 belongs to bin 30, far from the tone.
    EXPECT_EQ(pixel(1, 90, 15), QColor(Qt::black));
    // Row 23 lies below the foot of the bars.
    EXPECT_EQ(pixel(1, 34, 23), QColor(Qt::black));
}

} // namespace
