/*
 * Plays generated sine titles through the decks of a DeckSet and checks handles, states,
 * positions, signals and equalizer effects, by default on the "No sound" device, so the results do
 * not hang on a sound card. BassInit must come before a load, because it opens the device the
 * streams live on; BassFreeAll and audio::Free undo it after each test. The decks, the settings
 * and the effect handles share one DeckSet, so a load on one deck can change what a slider acts
 * on. The last tests cover the choice of another device when the wanted one cannot open.
 */
#include "core/program.h"
#include "core/config.h"
#include "core/settings.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/title_loads.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// A mono sine at a low rate keeps long titles small.
QString makeTitle(const QString& folder, const QString& name, double seconds)
{
    const QString path = folder + "/" + name + ".wav";
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
    // failed write is reported here and the path still goes back to the test.
    EXPECT_TRUE(test::writeWav(path, test::sine(seconds, 440, 0.3, 8000, 1)));
    return path;
}

class DeckEngine : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        test::useFreshDataFolder(settings);
        settings.PlaybackDevice = 0; // "No sound": plays in real time without a card
        settings.EqStatus = EqualizerSwitch::Off;
        BassInit(deckSet);
        // BassInit may put another device into the settings when the chosen one does not open, so
        // this stops the test before it plays on a real card.
        ASSERT_EQ(settings.PlaybackDevice, 0);
    }
    void TearDown() override
    {
        BassFreeAll(deckSet);
        // Free is repeated until it returns false, so one successful call does not end the
        // clean-up while something is still open for the next test to inherit.
        while (audio::Free()) {
        }
    }

    test::FakeSeams fakes;
    // Members are built in the order of declaration and destroyed in reverse. The settings and the
    // fakes must therefore stay above the deck set, which is built from the settings.
    DeckSet deckSet {settings}; // fresh decks for each test
    Deck& player(int n) { return deckSet.deck(n); }
    QTemporaryDir tmp;
};

TEST_F(DeckEngine, LoadAndPlayOnTheSilentDevice)
{
    int volumeCalls = 0;
    // The counter goes up once per loaded signal, so the expected 1 means that a single load
    // signals exactly once.
    QObject::connect(&player(1), &Deck::loaded, &deckSet, [&] { ++volumeCalls; });
    const QString mp3 = tmp.path() + "/title.mp3";
    ASSERT_TRUE(test::writeWav(tmp.path() + "/title.wav", test::sine(3, 440)));
    ASSERT_TRUE(test::encodeMp3(tmp.path() + "/title.wav", mp3));

    const audio::Handle stream = player(1).load(mp3);
    EXPECT_NE(stream, 0u);
    EXPECT_EQ(player(1).Stream(), stream);
    EXPECT_EQ(volumeCalls, 1);
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped); // loading leaves the play state alone
    EXPECT_EQ(player(1).lengthSeconds(), 3);

    player(1).start();
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActivePlaying);
    QElapsedTimer timer;
    timer.start();
    // The stream plays in real time, so the position needs a moment to leave 0. The time limit
    // turns a stalled stream into a failed expectation below instead of an endless loop.
    while (audio::ChannelGetPosition(stream) <= 0 && timer.elapsed() < test::kGenerousWait.count())
        QThread::msleep(10);
    EXPECT_GT(audio::ChannelGetPosition(stream), 0);
    player(1).fetchSpectrum();
    EXPECT_EQ(player(1).Spectrum()[256], 0.0f);
}

TEST_F(DeckEngine, PlaySignalsAStartEvenWhenTheLabelReadsPlay)
{
    QStringList seen;
    QObject::connect(&player(2), &Deck::stateChanged, &deckSet,
                     [&](int deck) { seen.append(QString::number(deck) + ":" + player(deck).status()); });
    player(2).load(makeTitle(tmp.path(), "a", 2));
    player(2).start();
    player(2).start();
    // Each start empties the status text and then sets "play", which gives two signals. Without
    // the empty step the second start would change no text and nobody would hear of it.
    EXPECT_EQ(seen, QStringList({"2:", "2:play", "2:", "2:play"}));
}

TEST_F(DeckEngine, SeekPercentRoundsToWholeSecondsHalvesToEven)
{
    struct Case {
        double length;
        qint16 percent;
        qint32 seconds;
    };
    // Half of 181 is 90.5 and goes down to 90, half of 183 is 91.5 and goes up to 92. Truncating
    // would give 91 for the second and rounding halves up would give 91 for the first, so only
    // halves to even passes both.
    for (const Case c : {Case {181, 50, 90}, Case {183, 50, 92}, Case {183, 0, 0}, Case {183, 100, 183}}) {
        SCOPED_TRACE(c.length);
        SCOPED_TRACE(c.percent);
        player(1).load(makeTitle(tmp.path(), QString::number(c.length), c.length));
        ASSERT_EQ(player(1).lengthSeconds(), qint32(c.length));
        player(1).seekPercent(c.percent);
        EXPECT_EQ(player(1).positionSeconds(), c.seconds);
        // The minutes and the seconds part split the same whole second: 92 gives 1 and 32.
        EXPECT_EQ(player(1).positionMinutes(), c.seconds / 60);
        EXPECT_EQ(player(1).positionSecondsPart(), c.seconds % 60);
    }
}

TEST_F(DeckEngine, StopAndResumeKeepThePosition)
{
    // With 100 seconds, a percentage is also the second: 40 percent must land on second 40.
    player(1).load(makeTitle(tmp.path(), "a", 100));
    player(1).seekPercent(40);
    player(1).start();
    player(1).stop();
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    const qint64 stopped = audio::ChannelGetPosition(player(1).Stream());
    // stop() leaves the channel paused although the deck's own state reads Stopped; that is what
    // lets resume() go on from the same place.
    EXPECT_EQ(audio::ChannelIsActive(player(1).Stream()), audio::kActivePaused);
    player(1).resume();
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    // At least, not equal: the stream runs again and may have moved on since the resume.
    EXPECT_GE(audio::ChannelGetPosition(player(1).Stream()), stopped);
    EXPECT_EQ(player(1).positionSeconds(), 40);
    player(1).pause();
    EXPECT_EQ(player(1).DeckState(), StreamState::Paused);
}

TEST_F(DeckEngine, VolumeReachesTheStream)
{
    player(1).load(makeTitle(tmp.path(), "a", 2));
    player(1).setVolume(37);
    // Starts at a value that differs from the expected one, so a call that leaves it untouched
    // cannot pass.
    int volume = -1;
    ASSERT_TRUE(audio::ChannelGetAttributes(player(1).Stream(), nullptr, &volume, nullptr));
    EXPECT_EQ(volume, 37);
}

TEST_F(DeckEngine, CallsOnFreedStreamsFailQuietly)
{
    player(1).load(makeTitle(tmp.path(), "a", 2));
    player(2).load(makeTitle(tmp.path(), "b", 2));
    const audio::Handle old = player(1).Stream();
    // Sets only the recorded state, without start(), so the check after BassFreeAll shows that
    // freeing the streams does not reset it.
    player(1).setDeckState(StreamState::Playing);
    BassFreeAll(deckSet);
    EXPECT_EQ(player(1).Stream(), old); // the records keep their values
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);

    BassInit(deckSet);
    // The deck still holds its old handle, which no longer names a stream. The whole-second
    // getters report that with a negative number, while the minutes and the seconds part give 0.
    EXPECT_LT(player(1).positionSeconds(), 0);
    EXPECT_LT(player(1).lengthSeconds(), 0);
    EXPECT_EQ(player(1).positionMinutes(), 0);
    EXPECT_EQ(player(1).positionSecondsPart(), 0);
    player(1).setVolume(50);
    player(1).seekPercent(50);
    player(1).fetchSpectrum();
    player(1).pause();
    // The state follows the call even though there is no stream left to pause.
    EXPECT_EQ(player(1).DeckState(), StreamState::Paused);
    player(1).start();
    // A start that fails leaves the state at Stopped, yet the status text still becomes "play".
    // Text and state can differ, so neither can be derived from the other.
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(player(1).status(), "play");

    EXPECT_EQ(player(2).load(tmp.path() + "/missing.mp3"), 0u);
    // A failed load replaces the deck's earlier handle with 0 instead of keeping it.
    EXPECT_EQ(player(2).Stream(), 0u);
    player(2).start();
    EXPECT_EQ(player(2).DeckState(), StreamState::Stopped);
}

TEST(EqualizerLaw, SliderValuesGiveGainsAndReverbMixes)
{
    struct Row {
        int v;
        float gain;
        float mix;
    };
    // The rows fit a gain of 10 - v and a mix of -0.012 * v * v * v: slider 5 gives 5 and -1.5,
    // slider 20 gives -10 and -96. Moving a slider up therefore lowers the value.
    for (const Row r : {Row {0, 10, 0}, Row {5, 5, -1.5f}, Row {10, 0, -12}, Row {20, -10, -96}}) {
        EXPECT_FLOAT_EQ(eqBandGain(r.v), r.gain) << r.v;
        EXPECT_FLOAT_EQ(reverbMix(r.v), r.mix) << r.v;
    }
}

class DeckEqualizer : public DeckEngine {
protected:
    void SetUp() override
    {
        DeckEngine::SetUp();
        ASSERT_EQ(deckSet.FxAvailable, 1);
        // Must follow the base SetUp, which switches the equalizer off. Titles loaded from here on
        // get effects.
        settings.EqStatus = EqualizerSwitch::On;
    }
    static float gain(audio::Handle fx)
    {
        audio::ParamEqParameters p;
        EXPECT_TRUE(audio::FXGetParameters(fx, p));
        return p.gainDb;
    }
};

TEST_F(DeckEqualizer, LoadSetsBandsFromTheStoredSliders)
{
    // The sliders are stored before the load because the load reads them. Bands without a stored
    // value come out at gain 0, which is slider position 10.
    writeSetting(settings, "Equalizer", "80", "0");
    writeSetting(settings, "Equalizer", "16000", "20");
    writeSetting(settings, "Equalizer", "Hall", "10");
    player(1).load(makeTitle(tmp.path(), "a", 2));

    const float centres[10] = {80, 125, 250, 500, 1000, 2000, 4000, 8000, 12000, 16000};
    // Handles 0 to 9 are the bands in rising frequency; handle 10 is the reverb, checked after the
    // loop.
    for (int band = 0; band < 10; ++band) {
        audio::ParamEqParameters p;
        ASSERT_TRUE(audio::FXGetParameters(deckSet.EqFxHandles[band], p)) << band;
        EXPECT_FLOAT_EQ(p.centerHz, centres[band]);
        EXPECT_FLOAT_EQ(p.bandwidthSemitones, 18);
        EXPECT_FLOAT_EQ(p.gainDb, band == 0 ? 10 : band == 9 ? -10 : 0) << band;
    }
    audio::ReverbParameters reverb;
    ASSERT_TRUE(audio::FXGetParameters(deckSet.EqFxHandles[10], reverb));
    EXPECT_FLOAT_EQ(reverb.mixDb, -12);
    EXPECT_FLOAT_EQ(reverb.timeMs, audio::ReverbParameters {}.timeMs); // the other values keep theirs
}

TEST_F(DeckEqualizer, ASliderActsOnTheDeckLoadedLast)
{
    player(1).load(makeTitle(tmp.path(), "a", 2));
    // A copy, because the next load puts its own handles into the deck set.
    const auto deck1 = deckSet.EqFxHandles;
    player(2).load(makeTitle(tmp.path(), "b", 2));
    ASSERT_NE(deckSet.EqFxHandles[3], deck1[3]);

    // All sliders stand at 10, gain 0, except band 3 at 2, which gives 10 - 2 = 8. Deck 1's band 3
    // must stay at 0, since its handles are no longer the current ones.
    for (int band = 0; band <= 10; ++band)
        deckSet.setEqSliderValue(band, band == 3 ? 2 : 10);
    EqApplyBand(deckSet, 3);
    EXPECT_FLOAT_EQ(gain(deckSet.EqFxHandles[3]), 8);
    EXPECT_FLOAT_EQ(gain(deck1[3]), 0);
    EqApplyBand(deckSet, 11); // no such slider: nothing happens
}

TEST_F(DeckEqualizer, NoEffectsWhenTheEqualizerIsOffOrUnavailable)
{
    player(1).load(makeTitle(tmp.path(), "a", 2));
    const auto equipped = deckSet.EqFxHandles;
    for (const auto& [status, available] : {std::pair {QString("0"), qint16(1)}, std::pair {QString("1"), qint16(0)}}) {
        settings.EqStatus = equalizerSwitch(status);
        deckSet.FxAvailable = available;
        player(2).load(makeTitle(tmp.path(), "b", 2));
        // A load without effects leaves the handles of the earlier load in place, so an unchanged
        // array shows that none were added.
        EXPECT_EQ(deckSet.EqFxHandles, equipped);
    }
}

// Does without the fixture, whose SetUp would already have opened device 0 before 999 could be
// tried.
TEST(DeckEngineStart, AGoneDeviceFallsBackToDeviceOneThenToNoSound)
{
    test::FakeSeams fakes;
    Config settings;
    settings.PlaybackDevice = 999;
    DeckSet deckSet {settings};
    BassInit(deckSet);
    const bool hasCard = audio::GetDeviceDescription(1).has_value();
    EXPECT_EQ(settings.PlaybackDevice, hasCard ? 1 : 0);
    // Falling back at the start happens without a message and does not end the program.
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
    EXPECT_EQ(fakes.programEnd.ended, 0);
    while (audio::Free()) {
    }
}

// Player 2 asks the set's audio CD source; Player 1 never plays a CD.
TEST_F(DeckEngine, OnlyPlayer2FollowsTheAudioCdSource)
{
    // Player 1's handle serves as the CD stream, so the test needs no disc.
    const audio::Handle stream = player(1).load(makeTitle(tmp.path(), "a", 2));
    deckSet.audioCd().setOn(true);
    deckSet.audioCd().setStream(stream);
    EXPECT_TRUE(player(2).playsAudioCd());
    EXPECT_EQ(player(2).cdStream(), stream);
    EXPECT_FALSE(player(1).playsAudioCd());
    EXPECT_EQ(player(1).cdStream(), 0u);
    player(2).setState(PlayState::Playing);
    EXPECT_FALSE(player(2).isPlaying()) << "a CD plays beside the deck's own stream";
    deckSet.audioCd().setOn(false);
    EXPECT_FALSE(player(2).playsAudioCd());
    // The Playing state was kept while the CD was on and counts again once it is off.
    EXPECT_TRUE(player(2).isPlaying());
}

// The equalizer's reload goes by the decks' play states: nothing while both stop, nor for a deck that
// does not exist.
TEST_F(DeckEngine, EqualizerReloadOnlyWhileADeckIsNotStopped)
{
    const QString path = makeTitle(tmp.path(), "a", 20);
    player(1).load(path);
    struct Case {
        PlayState one, two;
        int deck;
        bool reloaded;
    };
    // Deck 3 is refused although Player 1 plays. In the third row Player 1 is stopped, but a
    // paused Player 2 is enough to reload deck 1.
    const Case cases[] = {
        {PlayState::Stopped, PlayState::Stopped, 1, false},
        {PlayState::Playing, PlayState::Stopped, 3, false},
        {PlayState::Stopped, PlayState::Paused, 1, true},
        {PlayState::Playing, PlayState::Stopped, 1, true},
    };
    for (const Case& c : cases) {
        player(1).setState(c.one);
        player(2).setState(c.two);
        const audio::Handle before = player(1).Stream();
        EXPECT_EQ(reloadForEqualizer(deckSet, c.deck, path), c.reloaded) << c.deck << int(c.one) << int(c.two);
        // The new stream arrives only when the title load has finished, so the handles must not be
        // compared before this wait.
        EXPECT_TRUE(waitForTitleLoads(deckSet));
        EXPECT_EQ(player(1).Stream() != before, c.reloaded);
    }
}

// New sound devices: the chosen one when it opens; else device 1, else the one before, else "No sound",
// and a device other than 1 is told.
TEST_F(DeckEngine, RestartFallsBackAndTellsAnyDeviceButTheFirst)
{
    settings.PlaybackDevice = 0;
    restartEngine(deckSet, nullptr, settings, 0);
    EXPECT_EQ(settings.PlaybackDevice, 0);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    // The last argument is the device used before. As -3 cannot open either, a machine without a
    // card goes through every step: -5, 1, -3, then 0.
    settings.PlaybackDevice = -5; // can never open
    restartEngine(deckSet, nullptr, settings, -3);
    const bool hasCard = audio::GetDeviceDescription(1).has_value();
    EXPECT_EQ(settings.PlaybackDevice, hasCard ? 1 : 0);
    EXPECT_EQ(fakes.dialogs.texts(),
              hasCard ? QStringList {}
                      : QStringList {"Die Soundkarte -5 konnte nicht geöffnet werden. Die Wiedergabe läuft weiter "
                                     "über die Soundkarte 0."});
}

} // namespace
