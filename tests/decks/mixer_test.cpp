/*
 * Checks the mixer of the main window: master volume with talk-over, mute, pitch and the icons
 * that open the equalizer. Input goes in as slider values, clicks and key or mouse events; results
 * are read from the controls, from the engine's streams and from a scripted sound card that
 * provides the microphone line. Talk-over is a pair: TalkOverBegin saves the master volume in
 * SavedMasterVolume and lowers the slider, and TalkOverEnd puts it back, while KeyHeld keeps a
 * held key from starting it again. Mute depends on playlist and crossfader, pitch on the loaded
 * title, so the tests set these up first.
 */
#include "transport_fixture.h"

#include "decks/MixerControls.h"
#include "decks/clsVolume.h"
#include "decks/pitch.h"
#include "decks/talkover.h"
#include "platform/mixer/scriptedmixer.h"
#include "support/audio_fixtures.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWindow>
#include <cmath>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// Adds a scripted microphone line and known settings to the transport fixture. The test and
// clsVolume share the card, so a test can read and change the line directly.
class Mixer : public TransportTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, because m is taken from the window.
        TransportTest::SetUp();
        m = form->mixerControls();
        ASSERT_NE(m, nullptr);
        card->elements["Mic"] = platform::ScriptedElement {true, 0, 65535, 0};
        mixer().SystemMixer = std::make_unique<clsVolume>(card);
        testSettings().DuckingLevel = "50";
        testSettings().MicLevel = "80";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        QLocale::setDefault(savedLocale);
        // The mixer is released while the window that m points into still stands; the base class
        // takes its own things down afterwards.
        mixer().SystemMixer.reset();
        TransportTest::TearDown();
    }

    MixerControls& mixer() const { return *m; }

    int mic() const { return card->elements.at("Mic").volume; }
    int master() const { return m->hscroll1->value(); }

    void key(QWidget* target, QEvent::Type type, int qtKey, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event goes straight to the widget, so it need not have the focus. autoRepeat marks
        // the events that a held key sends, on key-up as well as on key-down.
        QKeyEvent event(type, qtKey, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }
    // A mouse button on the control, delivered through the window as the window system does.
    void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button)
    {
        // windowHandle gives a window only once the form has a native one, which show creates. Qt
        // then finds the child under the point itself, hence the position in the form's
        // coordinates.
        form->show();
        const QPointF at = target->mapTo(form.get(), QPointF(3, 3));
        // The fifth argument names the buttons still down after the event, so it is empty on a
        // release.
        QMouseEvent event(type, at, form->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &event);
    }
    // The rate the deck's stream plays at.
    int playingRate(int deck) const
    {
        // Stays -1 when the engine writes no rate, so that a comparison with a real rate fails.
        int freq = -1;
        audio::ChannelGetAttributes(player(deck).Stream(), &freq, nullptr, nullptr);
        return freq;
    }
    QString tone(const QString& name, int rate)
    {
        // The rate is written into the file, so a test chooses a title's own rate here.
        const QString path = testSettings().DataFolder + "/Musik/" + name;
        QDir().mkpath(testSettings().DataFolder + "/Musik");
        EXPECT_TRUE(writeWav(path, sine(1.0, 440, 0.3, rate, 2)));
        return path;
    }

    std::shared_ptr<platform::ScriptedMixer> card = std::make_shared<platform::ScriptedMixer>();
    MixerControls* m = nullptr;
    // Built with the fixture, before SetUp changes the default, so it holds the locale that was in
    // force. The default locale belongs to the whole program and has to be put back for later
    // tests.
    QLocale savedLocale;
};

// --- Master volume and talk-over ---

TEST_F(Mixer, TalkOverDucksToTheLevelAndGivesEverythingBack)
{
    struct Case {
        int master;
        const char* ducking;
        int ducked;
        const char* duckingAfter;
    };
    // The ducked volume is master x ducking / 100: 80 x 25 / 100 = 20. With 0 raised to 1, 51 x
    // 0.01 = 0.51 rounds up to 1, so a ducking level of 0 need not give silence.
    const Case cases[] = {
        {35, "50", 18, "50"}, // 17.5 rounds to the even neighbour
        {33, "50", 16, "50"}, // 16.5 too
        {80, "25", 20, "25"},
        {35, "0", 0, "1"},    // 0 becomes 1: 0.35 rounds to 0
        {51, "0", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at " << c.ducking);
        testSettings().DuckingLevel = c.ducking;
        m->hscroll1->setValue(c.master);
        TalkOverBegin(*m);
        EXPECT_EQ(master(), c.ducked);
        EXPECT_EQ(mixer().SavedMasterVolume, c.master);
        // MicLevel counts in steps of 650: 80 x 650 = 52000.
        EXPECT_EQ(mic(), 52000);
        EXPECT_EQ(testSettings().DuckingLevel, c.duckingAfter);
        TalkOverEnd(*m);
        EXPECT_EQ(master(), c.master);
        // The end sets the microphone to 0.
        EXPECT_EQ(mic(), 0);
    }
}

TEST_F(Mixer, TalkOverEndsOnlyWhatItBeganAndASecondBeginKeepsTheSavedVolume)
{
    testSettings().DuckingLevel = "50";
    m->hscroll1->setValue(60);
    // An end without a begin would put back the volume saved at start (0) and silence the program.
    TalkOverEnd(*m);
    EXPECT_EQ(master(), 60);

    TalkOverBegin(*m);
    EXPECT_EQ(master(), 30);
    TalkOverBegin(*m); // a second M while talking
    EXPECT_EQ(master(), 30);
    // Had the second begin saved again, 30 would stand here and the end would leave the program at
    // half its volume.
    EXPECT_EQ(mixer().SavedMasterVolume, 60);
    TalkOverEnd(*m);
    EXPECT_EQ(master(), 60);
}

TEST_F(Mixer, TheMicrophoneLevelIsHeldToTheLinesBounds)
{
    mixer().SystemMixer.reset(); // it closes the card
    card->elements["Mic"] = platform::ScriptedElement {true, 0, 32767, 0};
    mixer().SystemMixer = std::make_unique<clsVolume>(card);
    TalkOverBegin(*m);
    // 52000 is above this line's top and is held to 32767. The level of 10 further down gives 10 x
    // 650 = 6500, which fits as it is.
    EXPECT_EQ(mic(), 32767);
    TalkOverEnd(*m);
    testSettings().MicLevel = "10";
    TalkOverBegin(*m);
    EXPECT_EQ(mic(), 6500);
}

TEST_F(Mixer, AStepThatCannotBeDoneIsSkippedAndTheOthersRun)
{
    // Each round spoils one input and checks that the other step still runs: first the microphone
    // level, then the ducking level as text and out of range, last the card itself. Each begin has
    // its end, so the next round starts from 40 again.
    m->hscroll1->setValue(40);
    testSettings().MicLevel = "laut";
    TalkOverBegin(*m);
    EXPECT_EQ(mic(), 0);
    EXPECT_EQ(master(), 20);
    TalkOverEnd(*m);

    testSettings().DuckingLevel = "viel";
    testSettings().MicLevel = "80";
    TalkOverBegin(*m);
    EXPECT_EQ(mic(), 52000);
    EXPECT_EQ(master(), 40);
    TalkOverEnd(*m);

    testSettings().DuckingLevel = "300"; // 120 lies beyond the slider
    TalkOverBegin(*m);
    EXPECT_EQ(master(), 40);
    TalkOverEnd(*m);

    testSettings().DuckingLevel = "50";
    mixer().SystemMixer.reset();
    // Without a mixer there is no microphone line to set, but the slider is lowered and restored
    // all the same.
    TalkOverBegin(*m);
    EXPECT_EQ(master(), 20);
    TalkOverEnd(*m);
    EXPECT_EQ(master(), 40);
}

TEST_F(Mixer, HoldingMOnTheMasterSliderDucksOnceAndTheReleaseRestores)
{
    m->hscroll1->setValue(35);
    // The slider is already in place, so from here the list holds what the key causes.
    card->calls.clear();
    key(m->hscroll1, QEvent::KeyPress, Qt::Key_M);
    EXPECT_TRUE(mixer().KeyHeld);
    for (int i = 0; i < 3; ++i) { // the auto-repeat
        // A held key arrives as pairs of release and press. The repeated release must not end the
        // talk-over, and the repeated press must not duck 18 once more to 9.
        key(m->hscroll1, QEvent::KeyRelease, Qt::Key_M, true);
        key(m->hscroll1, QEvent::KeyPress, Qt::Key_M, true);
    }
    EXPECT_EQ(master(), 18);
    EXPECT_EQ(mixer().SavedMasterVolume, 35);
    // A single entry shows that the repeats did not touch the microphone.
    EXPECT_EQ(card->calls, std::vector<std::string> {"setVolume Mic 52000"});
    key(m->hscroll1, QEvent::KeyRelease, Qt::Key_M);
    EXPECT_FALSE(mixer().KeyHeld);
    EXPECT_EQ(master(), 35);
    EXPECT_EQ(mic(), 0);
}

TEST_F(Mixer, SpaceOnTheMasterSliderSilencesWhileHeld)
{
    testSettings().DuckingLevel = "0";
    m->hscroll1->setValue(42);
    key(m->hscroll1, QEvent::KeyPress, Qt::Key_Space);
    key(m->hscroll1, QEvent::KeyPress, Qt::Key_Space, true);
    // Space aims at 0 itself, not at a percentage: TheMasterVolumeReachesTheOutput gets silence
    // from it at a ducking level of 50 too. Unlike M, it leaves the microphone shut.
    EXPECT_EQ(master(), 0);
    EXPECT_EQ(mixer().SavedMasterVolume, 42);
    EXPECT_EQ(testSettings().DuckingLevel, "1");
    EXPECT_EQ(mic(), 0);
    key(m->hscroll1, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(master(), 42);
    EXPECT_FALSE(mixer().KeyHeld);
}

// The main window handles M first and sets mixer().KeyHeld: the slider's key-down then does nothing, and its
// key-up ends talk-over once more with the same values.
TEST_F(Mixer, AKeyHeldElsewhereLeavesTheSliderAloneUntilItsRelease)
{
    m->hscroll1->setValue(35);
    TalkOverBegin(*m);
    mixer().KeyHeld = true;
    key(m->hscroll1, QEvent::KeyPress, Qt::Key_M);
    key(m->hscroll1, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(master(), 18);
    EXPECT_EQ(mixer().SavedMasterVolume, 35);
    // The talk-over has ended before the slider sees its key-up, so the second end must leave 35
    // as it is.
    TalkOverEnd(*m);
    key(m->hscroll1, QEvent::KeyRelease, Qt::Key_M);
    EXPECT_FALSE(mixer().KeyHeld);
    EXPECT_EQ(master(), 35);

    key(m->hscroll1, QEvent::KeyPress, Qt::Key_A); // other keys only clear the guard on release
    EXPECT_FALSE(mixer().KeyHeld);
    mixer().KeyHeld = true;
    key(m->hscroll1, QEvent::KeyRelease, Qt::Key_A);
    EXPECT_FALSE(mixer().KeyHeld);
    EXPECT_EQ(master(), 35);
}

TEST_F(Mixer, TheMicrophoneButtonTalksOverWithTheLeftButtonAndOpensItsWindowWithOthers)
{
    int windows = 0;
    QObject::connect(m, &MixerControls::showMicrophoneWindow, &deckSet(), [&] { ++windows; });
    m->hscroll1->setValue(35);
    // The left button talks for as long as it is held: the press ducks 35 to 18 and opens the
    // microphone, the release undoes both.
    mouse(m->cmdMikro, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(master(), 18);
    EXPECT_EQ(mic(), 52000);
    mouse(m->cmdMikro, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(master(), 35);
    EXPECT_EQ(mic(), 0);
    EXPECT_EQ(windows, 0);

    // 777 is a marker that shows when the line is written: the right button's press leaves it
    // alone, its release sets 0 just as the left one's does.
    card->elements["Mic"].volume = 777;
    m->hscroll1->setValue(60);
    mouse(m->cmdMikro, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(windows, 1);
    // The press saves the volume although it ducks nothing, so the release puts back 60 and not
    // the 35 saved earlier.
    EXPECT_EQ(mixer().SavedMasterVolume, 60);
    EXPECT_EQ(master(), 60);
    EXPECT_EQ(mic(), 777);
    mouse(m->cmdMikro, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(master(), 60);
    EXPECT_EQ(mic(), 0);
}

// The slider, the talk-over and the silence key all reach the output's master volume.
TEST_F(Mixer, TheMasterVolumeReachesTheOutput)
{
    ASSERT_TRUE(audio::InitOffline(9));
    const audio::Handle s = audio::StreamCreateFile(false, tone("master.wav", 44100), 0, 0, audio::kLoop);
    ASSERT_TRUE(audio::StreamPlay(s, false, audio::kLoop));
    // Gives the root mean square of 4096 stereo frames. The second render overwrites the first, so
    // samples from the gain change do not count.
    const auto level = [] {
        std::vector<float> out(2 * 4096);
        audio::RenderMix(out.data(), 2048); // the gain settles
        audio::RenderMix(out.data(), 4096);
        double sum = 0;
        for (float x : out)
            sum += double(x) * x;
        return std::sqrt(sum / out.size());
    };
    m->hscroll1->setValue(100);
    const double full = level();
    // The results below are divided by this value, so a silent output has to stop the test here.
    ASSERT_GT(full, 0.1);
    m->hscroll1->setValue(35);
    EXPECT_NEAR(level() / full, 0.35, 0.01);
    TalkOverBegin(*m);
    // Half of 35 is 17.5 and the slider holds whole numbers, here 18, hence 0.18.
    EXPECT_NEAR(level() / full, 0.18, 0.01);
    TalkOverEnd(*m);
    key(m->hscroll1, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(level(), 0.0);
    key(m->hscroll1, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_NEAR(level() / full, 0.35, 0.01);
}

TEST_F(Mixer, FocusOnTheSlidersShowsTheirKeys)
{
    QStringList shown;
    // Each signal replaces the list, so it holds just the rows of the latest focus.
    QObject::connect(m, &MixerControls::showKeyHelp, &deckSet(), [&](const QList<KeyHelpRow>& rows) {
        shown.clear();
        for (const KeyHelpRow& row : rows)
            shown << QString("%1 %2").arg(row.picture).arg(row.text);
    });
    const QStringList pitchKeys {"52 Pitch erhöhen", "56 Pitch verringern", "51 Pitch zurücksetzen"};
    const std::pair<QWidget*, QStringList> cases[] = {
        {m->hscroll1, {"52 Lautstärke erhöhen", "56 Lautstärke verringern", "58 Mute", "55 Mikrofonansage"}},
        {m->HScroll2, pitchKeys},
        {m->HScroll3, pitchKeys},
    };
    for (const auto& [control, rows] : cases) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The event is sent by hand, so the slider need not really receive the focus.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(control, &focus);
        EXPECT_EQ(shown, rows);
    }
}

// --- Mute ---

TEST_F(Mixer, MuteWithAnEmptyPlaylistDoesNothing)
{
    // The deck holds a title but its playlist is empty, and the playlist decides: volume, mark and
    // status stay as they were.
    player(1).load(makeWav("alone.wav"));
    player(1).setState(PlayState::Stopped);
    t->Command2->click();
    settle();
    EXPECT_EQ(mix().muted(1), "");
    EXPECT_EQ(volume(1), 100);
    EXPECT_FALSE(m->Image5->isVisibleTo(form.get()));
    EXPECT_EQ(player(1).status(), "stop");
}

TEST_F(Mixer, UnmutingGivesTheDeckItsCrossfaderVolume)
{
    struct Case {
        int fader;
        int deck;
        int restored;
        int otherDeck;
    };
    // The crossfader lowers one side at a time. Above 0 it takes Player 1 down to 100 - 40 = 60,
    // below 0 it takes Player 2 down to 100 - 30 = 70, and the opposite deck stays at 100.
    const Case cases[] = {{40, 1, 60, 100}, {-30, 2, 70, 100}, {-30, 1, 100, 70}, {40, 2, 100, 60}};
    for (int deck = 1; deck <= 2; ++deck) {
        // Mute does nothing on an empty playlist, so both decks get an entry as well as a title.
        const QStringList paths = fillList(deck, 1);
        player(deck).load(paths[0]);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fader " << c.fader << " deck " << c.deck);
        t->SFader->setValue(c.fader);
        // 3 - 1 = 2 and 3 - 2 = 1.
        const int other = 3 - c.deck;
        QPushButton* button = t->muteButton(c.deck);
        QLabel* mark = m->muteMark(c.deck);
        player(c.deck).setState(PlayState::Stopped);

        button->click();
        settle();
        EXPECT_EQ(volume(c.deck), 0);
        EXPECT_EQ(volume(other), c.otherDeck);
        EXPECT_EQ(c.deck == 1 ? mix().muted(1) : mix().muted(2), "1");
        EXPECT_TRUE(mark->isVisibleTo(form.get()));
        EXPECT_EQ(player(c.deck).status(), "mute");

        button->click();
        settle();
        EXPECT_EQ(volume(c.deck), c.restored);
        EXPECT_EQ(volume(other), c.otherDeck);
        EXPECT_EQ(c.deck == 1 ? mix().muted(1) : mix().muted(2), "");
        EXPECT_FALSE(mark->isVisibleTo(form.get()));
        EXPECT_EQ(player(c.deck).status(), "play"); // whatever the deck does
    }
}

TEST_F(Mixer, AFaderMoveTakesTheMuteMarksAway)
{
    // A new window, whose holders answer the hooks that the fixture records.
    form.reset();
    // The old window is gone before the new one is built. t, tr and m pointed into it, so they are
    // fetched again before they are used.
    form = std::make_unique<Form1>(testSettings(), nullptr, &lists);
    t = form->transportControls();
    tr = form->deckTransport();
    m = form->mixerControls();
    fillList(1, 1);
    fillList(2, 1);
    t->Command2->click();
    settle();
    t->Command4->click();
    settle();
    EXPECT_TRUE(m->Image5->isVisibleTo(form.get()));
    // A small move of 5 is enough: it hides both marks, although it favours one side, and Player 1
    // no longer counts as muted.
    t->SFader->setValue(5);
    EXPECT_FALSE(m->Image5->isVisibleTo(form.get()));
    EXPECT_FALSE(m->Image6->isVisibleTo(form.get()));
    EXPECT_EQ(mix().muted(1), "");
}

TEST_F(Mixer, OnAnAudioCdPlayer2sMuteActsOnTheCdStream)
{
    fillList(2, 3);
    player(2).load(makeWav("deck2.wav"));
    cd = audio::StreamCreateFile(false, makeWav("cd.wav"), 0, 0, 0);
    setCdStream(cd);
    audioCd().setOn(true);
    t->SFader->setValue(-30);
    const auto cdVolume = [this] {
        int v = -1;
        audio::ChannelGetAttributes(cd, nullptr, &v, nullptr);
        return v;
    };
    ASSERT_EQ(cdVolume(), 70);
    // 55 is a marker on the deck's own stream and must survive, because with the CD on both mute
    // and unmute act on the CD. Unmuting gives the CD 100 - 30 = 70.
    player(2).setVolume(55);

    t->Command4->click();
    settle();
    EXPECT_EQ(cdVolume(), 0);
    EXPECT_EQ(mix().muted(2), "1");
    t->Command4->click();
    settle();
    EXPECT_EQ(cdVolume(), 70);
    EXPECT_EQ(volume(2), 55);
    audio::StreamFree(cd);
}

// --- Pitch ---

TEST_F(Mixer, PitchSetsTheRateAndShowsTheFactorWithTheGermanDecimalComma)
{
    // Whatever the system's locale: an English one writes a decimal point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        int titleRate;
        int slider;
        int rate;
        const char* caption;
    };
    // The rate is title rate x slider / 100: 44100 x 0.75 = 33075 and 44100 x 1.01 = 44541. The
    // stream's rate is a whole number, so 22050 x 1.01 has to be rounded.
    const Case cases[] = {
        {44100, 75, 33075, "Pitch 0,75"},
        {44100, 101, 44541, "Pitch 1,01"},
        {44100, 125, 55125, "Pitch 1,25"},
        {22050, 101, 22270, "Pitch 1,01"}, // 22270.5 rounds to the even neighbour
        {22050, 100, 22050, "Pitch 1,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.titleRate << " at " << c.slider);
        player(1).load(tone(QString("t%1.wav").arg(c.titleRate), c.titleRate));
        // A scroll bar signals only a change of value, so it is first moved off the target.
        // Otherwise 100 on a slider already at 100 would set nothing.
        m->HScroll2->setValue(c.slider == 100 ? 99 : 100);
        m->HScroll2->setValue(c.slider);
        EXPECT_EQ(playingRate(1), c.rate);
        EXPECT_EQ(m->Label20->text(), c.caption);
        // pitchRate keeps the unrounded product, 22270.5 in the fourth case, while the stream runs
        // at 22270.
        EXPECT_DOUBLE_EQ(player(1).pitchRate(), c.titleRate * (c.slider / 100.0));
    }
    EXPECT_EQ(m->Label21->text(), "Pitch 1,00");
}

// Each deck works from its own title's rate, whichever title was started last.
TEST_F(Mixer, PitchWorksFromTheDecksOwnRate)
{
    player(1).load(tone("own.wav", 44100));
    player(2).load(tone("other.wav", 48000));
    // This differs from the first title's rate: worked from 48000, Player 1 would get 52800
    // instead of 44100 x 1.1 = 48510.
    deckSet().BaseSampleRate = 48000;
    m->HScroll2->setValue(110);
    EXPECT_EQ(playingRate(1), 48510);
    m->HScroll3->setValue(90);
    EXPECT_EQ(playingRate(2), 43200);
    EXPECT_EQ(m->Label21->text(), "Pitch 0,90");

    // A title loaded later plays at its own rate; the slider and label stay.
    player(1).load(tone("later.wav", 22050));
    EXPECT_EQ(playingRate(1), 22050);
    EXPECT_EQ(m->HScroll2->value(), 110);
    EXPECT_EQ(m->Label20->text(), "Pitch 1,10");

    // Without a stream the label still follows, from deckSet().BaseSampleRate.
    audio::StreamFree(player(1).Stream());
    // With the stream gone the fallback counts: 48000 x 0.8 = 38400, not 22050 x 0.8 = 17640 from
    // the title loaded last.
    m->HScroll2->setValue(80);
    EXPECT_EQ(m->Label20->text(), "Pitch 0,80");
    EXPECT_DOUBLE_EQ(player(1).pitchRate(), 38400);
}

TEST_F(Mixer, PitchResetsByKeyButtonAndTitleStart)
{
    player(1).load(tone("reset.wav", 44100));
    struct Case {
        const char* how;
        std::function<void()> reset;
    };
    const Case cases[] = {
        {"0 key", [&] { key(m->HScroll2, QEvent::KeyPress, Qt::Key_0); }},
        {"0 on the pad", [&] { key(m->HScroll2, QEvent::KeyPress, Qt::Key_0, false, Qt::KeypadModifier); }},
        {"Command10", [&] { m->Command10->click(); }},
        {"title start", [&] { player(1).askPitchSlider(100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        m->HScroll2->setValue(120);
        // The focus is moved off the slider, so finding it there afterwards shows that the reset
        // brought it back.
        form->setFocus();
        c.reset();
        EXPECT_EQ(m->HScroll2->value(), 100);
        EXPECT_EQ(playingRate(1), 44100);
        EXPECT_EQ(m->Label20->text(), "Pitch 1,00");
        // The key and the button leave the focus on the slider; for a title start nothing is
        // required of it.
        if (QString(c.how) != "title start")
            EXPECT_EQ(form->focusWidget(), m->HScroll2);
    }
    key(m->HScroll2, QEvent::KeyPress, Qt::Key_1);
    m->HScroll3->setValue(76);
    m->Command12->click();
    settle();
    EXPECT_EQ(m->HScroll3->value(), 100);
    EXPECT_EQ(form->focusWidget(), m->HScroll3);
}

// --- Equalizer icons ---

TEST_F(Mixer, TheEqualizerIconsOpenTheEqualizerUnderTheHourglass)
{
    QList<int> cursors;
    // The equalizer window itself would hold the main window until it closes.
    QObject::disconnect(m, &MixerControls::showEqualizerWindow, nullptr, nullptr);
    // The cursor is read while the signal is delivered, which is when the window would open; -1
    // stands for no hourglass.
    QObject::connect(m, &MixerControls::showEqualizerWindow, &deckSet(), [&] {
        cursors << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
    });
    for (QLabel* icon : {m->Image7, m->Image8}) {
        mouse(icon, QEvent::MouseButtonPress, Qt::LeftButton);
        mouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton);
        mouse(icon, QEvent::MouseButtonPress, Qt::RightButton);
        mouse(icon, QEvent::MouseButtonRelease, Qt::RightButton);
    }
    // Four clicks give two entries, one for each icon, so the right button opens nothing.
    // Afterwards the override has to be gone, or the whole program would keep the hourglass.
    EXPECT_EQ(cursors, QList<int>({int(Qt::WaitCursor), int(Qt::WaitCursor)}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
