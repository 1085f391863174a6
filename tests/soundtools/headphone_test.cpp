// The headphone window on a second, card-less device beside the decks' playback device.
#include "core/config.h"
#include "core/settings.h"
#include "soundtools/frmKopfhoerer.h"
#include "soundtools/headphoneplayer.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/stalled_open.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

// Runs the headphone window on device 3 while device 0 stands for the decks' sound card. The
// fixture opens device 0 offline, writes short tones as titles, and open() builds a window, hands
// it a title and runs events until the file has opened. From there the tests call the button
// handlers directly and read back the player, the labels, the signals and the stored volume.
// Closing a window gives device 3 back, which the tests check by trying to free it themselves.
constexpr int kHpDevice = 3;

class HeadphoneWindowTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        test::useFreshDataFolder(settings);
        ASSERT_TRUE(audio::InitOffline(0)); // the decks' playback device
    }
    // The window goes first, while the device its player uses still exists. Device 3 is then freed
    // in case a test left it open, and the loop frees devices until none is left for the next
    // test.
    void TearDown() override
    {
        window.reset();
        audio::FreeDevice(kHpDevice);
        while (audio::Free()) {
        }
    }
    // Writes a stereo tone of two seconds and returns its path. The same name overwrites the
    // earlier file.
    QString title(const char* name, int rate = 44100)
    {
        const QString path = dir.filePath(QString::fromLatin1(name) + ".wav");
        EXPECT_TRUE(test::writeWav(path, test::sine(2, 440, 0.3, rate, 2)));
        return path;
    }
    // The new window is built before the assignment destroys the old one, so a test that opens a
    // second window closes the first beforehand to release device 3. References to the old window
    // end here.
    frmKopfhoerer& open(const HeadphoneTitle& t, HeadphoneDevices devices = {kHpDevice, 0, true})
    {
        window = std::make_unique<frmKopfhoerer>(devices, settings);
        window->showTitle(t);
        // A timeout in waitForTitle() is recorded as a fatal failure but leaves only that helper;
        // the window is still returned.
        waitForTitle();
        return *window;
    }
    // The window's events run until the title's file has opened beside it.
    void waitForTitle() { ASSERT_TRUE(test::processEventsUntil([this] { return !window->titleOpening(); })); }
    // A title as a playlist hands it over: the source number comes back in cueChanged, and the
    // row's rectangle and the screen's bottom edge decide where the window goes.
    HeadphoneTitle row(const QString& path, const QString& cue)
    {
        HeadphoneTitle t;
        t.source = 2;
        t.title = "Titel";
        t.artist = "Interpret";
        t.path = path;
        t.cue = cue;
        t.row = QRect(20, 300, 200, 16);
        t.screenBottom = 700;
        return t;
    }

    test::FakeSeams fakes;
    QTemporaryDir dir;
    std::unique_ptr<frmKopfhoerer> window;
};

TEST_F(HeadphoneWindowTest, PlaysOnItsOwnDeviceWhileTheDecksPlayOn)
{
    const audio::Handle deck1 = audio::StreamCreateFile(false, title("deck1"), 0, 0, 0);
    const audio::Handle deck2 = audio::StreamCreateFile(false, title("deck2"), 0, 0, 0);
    ASSERT_TRUE(audio::StreamPlay(deck1, false, 0));
    ASSERT_TRUE(audio::StreamPlay(deck2, false, 0));

    // Left without a source, the title counts as one from the archive, which has no row to write a
    // cue to.
    HeadphoneTitle archive;
    archive.path = title("archiv");
    archive.title = "Titel";
    window = std::make_unique<frmKopfhoerer>(HeadphoneDevices {kHpDevice, 0, true}, settings);
    QList<bool> locks;
    QObject::connect(window.get(), &frmKopfhoerer::mainControlsLocked, [&locks](bool on) { locks.append(on); });
    window->showTitle(archive);
    waitForTitle();
    EXPECT_TRUE(window->active());
    EXPECT_EQ(locks, QList<bool> {true});
    const audio::Handle stream = window->player().stream();
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActivePlaying);
    EXPECT_EQ(window->lblStatus->text(), "play");
    EXPECT_EQ(window->Label8->text(), "50 %");
    EXPECT_FALSE(window->Command3->isEnabled()) << "no cue for an archive title";
    // A deck that loads meanwhile still loads on the playback device.
    const audio::Handle loaded = audio::StreamCreateFile(false, title("next"), 0, 0, 0);

    window->VScroll1->setValue(70);
    window->close();
    // The handle was taken while it played; after the close it must be dead, while both decks on
    // device 0 go on.
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActiveStopped);
    for (audio::Handle deck : {deck1, deck2})
        EXPECT_EQ(audio::ChannelIsActive(deck), audio::kActivePlaying);
    // Had this stream been created on device 3, it would have gone with that device at the close
    // and would have no length now.
    EXPECT_GT(audio::StreamGetLength(loaded), 0);
    EXPECT_FALSE(audio::FreeDevice(kHpDevice)) << "closing freed the headphone device";
    EXPECT_EQ(readSetting(settings, "Soundkarte", "Volume", "50"), "70");
    EXPECT_EQ(locks, (QList<bool> {true, false}));
}

TEST_F(HeadphoneWindowTest, WithoutASecondDeviceItSaysSoAndOpensNone)
{
    // Both pairs name the same device twice. The second shows that it is the equality that counts,
    // not the number 0, since device 3 beside device 0 works in the other tests.
    const struct {
        int headphone;
        int playback;
    } cases[] = {{0, 0}, {kHpDevice, kHpDevice}};
    for (const auto& c : cases) {
        fakes.dialogs.asked.clear();
        writeSetting(settings, "Soundkarte", "Volume", "40");
        frmKopfhoerer& w = open(row(title("a"), "5"), {c.headphone, c.playback, true});
        ASSERT_EQ(fakes.dialogs.texts().size(), 1);
        EXPECT_TRUE(fakes.dialogs.texts()[0].startsWith("Es ist keine 2.Soundkarte"));
        EXPECT_FALSE(w.active());
        EXPECT_FALSE(w.Command2->isEnabled());
        EXPECT_FALSE(w.VScroll1->isEnabled());
        EXPECT_EQ(w.player().stream(), 0u);
        w.showTitle(row(title("b"), "")); // a title change plays nothing
        EXPECT_EQ(w.player().stream(), 0u);
        w.close();
        // The stored 40 differs from the default 50, so this fails both if the window overwrote
        // the volume and if the key was lost.
        EXPECT_EQ(readSetting(settings, "Soundkarte", "Volume", "50"), "40");
        EXPECT_FALSE(audio::FreeDevice(kHpDevice)) << "no device was opened";
    }
}

TEST_F(HeadphoneWindowTest, AFailedInitialisationLeavesTheWindowInert)
{
    ASSERT_TRUE(audio::InitBeside(kHpDevice, 44100, true)); // taken: the window's own opening fails
    writeSetting(settings, "Soundkarte", "Volume", "40");
    frmKopfhoerer& w = open(row(title("a"), ""));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Soundkarte existiert an Device: 3 nicht!"});
    EXPECT_FALSE(w.active());
    EXPECT_FALSE(w.Command1->isEnabled());
    w.showTitle(row(title("b"), ""));
    EXPECT_EQ(w.player().stream(), 0u);
    w.close();
    EXPECT_EQ(readSetting(settings, "Soundkarte", "Volume", "50"), "40");
    // Freeing succeeds because the test's own InitBeside still holds the device; a window that
    // freed it on closing would make this return false.
    EXPECT_TRUE(audio::FreeDevice(kHpDevice)) << "the window freed no device it did not have";
}

TEST_F(HeadphoneWindowTest, CueButtonsWriteTheRowOnlyForAPlaylistAndPlayFromCueNeedsACue)
{
    frmKopfhoerer& w = open(row(title("a"), ""));
    QStringList cues;
    QObject::connect(&w, &frmKopfhoerer::cueChanged,
                     [&cues](int source, const QString& cue) { cues.append(QString::number(source) + ":" + cue); });
    // No cue, zero, text and a negative number are no place to start from. Timer1_Timer() is
    // called by hand because it is what brings the button up to date.
    for (const char* cue : {"", "0", "x", "-1"}) {
        w.showCue(QString::fromLatin1(cue));
        w.Timer1_Timer();
        EXPECT_FALSE(w.Command10->isEnabled()) << cue;
    }
    w.showCue("1.5");
    w.Timer1_Timer();
    EXPECT_TRUE(w.Command10->isEnabled());

    // Command3 takes the shown position as the cue, Command9 clears it. The signals therefore
    // carry 0.75 and then an empty cue, both for source 2.
    w.showPosition(0.75f);
    w.Command3_Click();
    w.Command9_Click();
    EXPECT_EQ(cues, (QStringList {"2:0.75", "2:"}));
    EXPECT_EQ(w.lblCue->text(), "");
    w.close();

    HeadphoneTitle archive;
    archive.path = title("b");
    frmKopfhoerer& a = open(archive);
    int archiveCues = 0;
    QObject::connect(&a, &frmKopfhoerer::cueChanged, [&archiveCues] { ++archiveCues; });
    // For an archive title the label still shows the new cue, but no signal goes out.
    a.showPosition(1.25f);
    a.Command3_Click();
    EXPECT_EQ(a.lblCue->text(), "1.25");
    EXPECT_EQ(archiveCues, 0);
}

TEST_F(HeadphoneWindowTest, PlayFromCueAfterStopOpensTheTitleAgainAtTheCue)
{
    frmKopfhoerer& w = open(row(title("a"), "1.5"));
    EXPECT_EQ(w.lblCue->text(), "1.5");
    // Stopping drops the stream, so Command10 cannot simply seek; it opens the file again, and the
    // test has to wait for that a second time.
    w.Command1_Click();
    EXPECT_EQ(w.player().stream(), 0u);
    EXPECT_EQ(w.playState(), HeadphonePlayState::Stop);
    EXPECT_EQ(w.lblStatus->text(), "stopp");
    w.Command10_Click();
    waitForTitle();
    EXPECT_EQ(w.playState(), HeadphonePlayState::Play);
    EXPECT_NEAR(w.player().positionSeconds(), 1.5, 0.001);
}

TEST_F(HeadphoneWindowTest, AHandedInPlayStateLivesOnInTheNextWindow)
{
    const auto shared = std::make_shared<HeadphonePlayState>();
    const auto openSharing = [&](const QString& path) -> frmKopfhoerer& {
        window = std::make_unique<frmKopfhoerer>(HeadphoneDevices {kHpDevice, 0, true}, settings);
        // Handed over before the title is shown, so that the opening already works on the shared
        // state.
        window->sharePlayState(shared);
        window->showTitle(row(path, ""));
        waitForTitle();
        return *window;
    };
    frmKopfhoerer& first = openSharing(title("a"));
    first.Command8_Click();
    first.close();
    // The first window left Pause in the shared object. A failed open writes no state of its own,
    // so Pause is still there; a window with its own state would report None.
    EXPECT_EQ(openSharing(dir.filePath("missing.wav")).playState(), HeadphonePlayState::Pause)
        << "a title that does not open leaves the last window's state";
}

TEST_F(HeadphoneWindowTest, HalfSpeedFollowsTheTitlesOwnRate)
{
    // Half speed scales the rate by 22000 / 44100 and rounds: 48000 * 22000 / 44100 is 23945.6,
    // hence 23946, and 22050 gives exactly 11000.
    const struct {
        int rate;
        int half;
    } cases[] = {{44100, 22000}, {48000, 23946}, {22050, 11000}};
    for (const auto& c : cases) {
        frmKopfhoerer& w = open(row(title("r", c.rate), ""));
        w.Command7_Pressed();
        EXPECT_EQ(w.player().rate(), c.half) << c.rate;
        EXPECT_EQ(w.lblStatus->text(), "0,5 speed");
        w.Command7_Released();
        EXPECT_EQ(w.player().rate(), c.rate);
        EXPECT_EQ(w.playState(), HeadphonePlayState::Pause);
        w.close();
    }
}

TEST_F(HeadphoneWindowTest, NudgingBackAtTheStartStaysThere)
{
    frmKopfhoerer& w = open(row(title("a"), ""));
    w.nudgePressed(-1);
    EXPECT_EQ(w.player().positionSeconds(), 0.0f);
    EXPECT_EQ(w.Label9->text(), "0");
    EXPECT_EQ(w.lblStatus->text(), "rückwärts");
    w.nudgeReleased(-1);
    // A step is 0.1 seconds. Had the step back gone to -0.1 unseen, this step forward would end at
    // 0 and not at 0.1.
    w.nudgePressed(1);
    w.nudgeReleased(1);
    EXPECT_NEAR(w.player().positionSeconds(), 0.1, 0.001);
    EXPECT_EQ(w.lblStatus->text(), "play");
}

// The title opens beside the window: the window answers and plays once the open has answered; a stop
// before that keeps it silent; an open that never answers is a file that will not play, at the deadline.
TEST_F(HeadphoneWindowTest, TheTitleOpensBesideTheWindow)
{
    enum class Then { Answer, Stop, Never };
    for (const Then then : {Then::Answer, Then::Stop, Then::Never}) {
        SCOPED_TRACE(int(then));
        fakes.dialogs.asked.clear();
        // The open that never answers gets a deadline of 100 ms to keep the test short; the other
        // two keep the normal deadline and are released long before it.
        test::StalledOpen slow(then == Then::Never ? std::chrono::milliseconds(100) : audio::kOpenDeadline,
                               test::kPlaysOnFrames);
        window = std::make_unique<frmKopfhoerer>(HeadphoneDevices {kHpDevice, 0, true}, settings);
        // The held open has to be in place before showTitle(), which starts the opening.
        window->setOpen(slow.open(), slow.deadline());
        window->showTitle(row(dir.filePath("langsam.mp3"), ""));
        EXPECT_TRUE(window->titleOpening());
        EXPECT_EQ(window->player().stream(), 0u);
        EXPECT_EQ(window->lblStatus->text(), "play");
        // Waits until the open has really been called, so the stop below falls in the middle of
        // it.
        ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
        if (then == Then::Stop)
            window->Command1_Click();
        if (then != Then::Never)
            slow.release();
        waitForTitle();
        // The condition is never true, so this just runs events for 100 ms and gives a late answer
        // the chance to start playing after a stop.
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(audio::ChannelIsActive(window->player().stream()) == audio::kActivePlaying, then == Then::Answer);
        // Indexed by Then, so the order must follow Answer, Stop, Never.
        const HeadphonePlayState state[] = {HeadphonePlayState::Play, HeadphonePlayState::Stop, HeadphonePlayState::None};
        EXPECT_EQ(window->playState(), state[int(then)]);
        EXPECT_EQ(fakes.dialogs.texts(),
                  then == Then::Never ? QStringList {"Kann diese Datei nicht wiedergeben!"} : QStringList());
        // The window holds the open that slow provides, so it goes before slow does at the end of
        // the pass.
        window.reset();
    }
}

TEST(HeadphoneWindowTop, UnderTheRowWhenThereIsRoomElseAboveIt)
{
    const QRect row(10, 300, 200, 16);
    // The row ends at 300 + 16 = 316, and nine pixels below it the window would reach 325 + 262 =
    // 587. That fits into 800 but not into 500, where its lower edge meets the row's top at 300
    // instead.
    EXPECT_EQ(headphoneWindowTop(row, 800, 262), 316 + 9);
    EXPECT_EQ(headphoneWindowTop(row, 500, 262), 300 - 262);
}

} // namespace
} // namespace sonavi
