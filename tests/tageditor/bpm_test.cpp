/*
 * Checks the tempo detection on synthetic audio, first alone and then through the tag editor's
 * window. A run has two stages that both answer through the event loop: the file is opened, then a
 * stretch of it is analysed while percentages come in, and the tempo found ends up as text in the
 * window. The tests therefore process events until a condition holds before they look at a result.
 * Where an opener is replaced, that happens before the click, because the click starts the open.
 * The closing tests cover rounding, number notation and the coupling of the two sliders.
 */
#include "platform/audio/audio.h"
#include "support/audio_fixtures.h"
#include "support/events_until.h"
#include "support/held_read.h"
#include "support/silence_decoder.h"
#include "support/stalled_open.h"
#include "tageditor/bpmdetection.h"
#include "tageditor_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace sonavi;

namespace {

using test::TagEditorTest;

// A click (a short decaying 1 kHz burst) on every beat, silence between.
test::Pcm clickTrack(double bpm, double seconds)
{
    test::Pcm pcm;
    const qint64 frames = qint64(seconds * pcm.rate);
    pcm.samples.assign(size_t(frames * pcm.channels), 0);
    // The beat length in frames stays fractional: at 44100 frames a second, 120 BPM gives 22050,
    // but 95 BPM gives about 27852.6.
    const double beat = 60.0 / bpm * pcm.rate;
    const int clickFrames = pcm.rate / 50;
    // Adding up the unrounded beat and rounding only each click's position keeps the error within
    // half a frame; a rounded beat would drift further with every click.
    for (double at = 0; at < frames; at += beat) {
        const qint64 first = qint64(std::lround(at));
        // The second condition cuts off a click that begins just before the end, so no sample is
        // written past the buffer.
        for (int n = 0; n < clickFrames && first + n < frames; ++n) {
            // The burst fades with a time constant of 4 ms, so after its 20 ms it is down to e^-5,
            // under one percent. The factor 0.8 keeps the peak near 26214, inside the range of
            // qint16.
            const double v = 0.8 * std::sin(2 * M_PI * 1000.0 * n / pcm.rate) * std::exp(-n / (0.004 * pcm.rate));
            for (int c = 0; c < pcm.channels; ++c)
                pcm.samples[size_t((first + n) * pcm.channels + c)] = qint16(std::lround(v * 32767));
        }
    }
    return pcm;
}

class Tempo : public test::TagEditorAudioTest {
protected:
    QString wav(const QString& name, const test::Pcm& pcm)
    {
        const QString path = settings.DataFolder + QLatin1Char('/') + name;
        EXPECT_TRUE(test::writeWav(path, pcm));
        return path;
    }
    // Runs one detection without any window: open, wait for the answer, start, wait for the end.
    // The checks are EXPECT because the ASSERT macros need a function that returns void.
    static double detect(const QString& path)
    {
        TempoDetection detection;
        // Empty means that no answer has come yet, which a plain enum value could not express.
        std::optional<TempoDetection::Opened> opened;
        detection.open(path, [&opened](TempoDetection::Opened o) { opened = o; });
        EXPECT_TRUE(test::processEventsUntil([&opened] { return opened.has_value(); }));
        EXPECT_EQ(opened, TempoDetection::Opened::Ok);
        // For the 30 second tracks this selects second 3 to second 27.
        const BpmStretch stretch = bpmStretch(10, 90, detection.lengthSeconds());
        detection.start(stretch.start, stretch.end);
        EXPECT_TRUE(test::processEventsUntil([&detection] { return !detection.running(); }));
        return detection.bpm();
    }
};

TEST_F(Tempo, ClickTracksAreDetectedAtTheirTempoAndSilenceAsNone)
{
    EXPECT_NEAR(detect(wav("120.wav", clickTrack(120, 30))), 120.0, 1.0);
    EXPECT_NEAR(detect(wav("95.wav", clickTrack(95, 30))), 95.0, 1.0);
    test::Pcm silence;
    silence.samples.assign(size_t(30 * silence.rate * silence.channels), 0);
    // Silence must give exactly zero, not merely a small number, as zero stands for no tempo.
    EXPECT_EQ(detect(wav("still.wav", silence)), 0.0);
    EXPECT_EQ(bpmLabelText(0, QLocale(QLocale::German)), "0");
}

TEST_F(Tempo, StartRunsBesideTheWindowWithProgressAndTheLabelTakesTheResult)
{
    // The label is written in the default locale, so the German one makes the decimal comma part
    // of the test. The check below parses with the same default, which is then set back to C.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString mp3 = settings.DataFolder + "/a.mp3";
    ASSERT_TRUE(test::encodeMp3(wav("a.wav", clickTrack(120, 20)), mp3));
    addRecord("Titel", "Band", mp3);
    openEditor({mp3});
    ASSERT_TRUE(editor->MyButton1->isEnabled());
    EXPECT_FALSE(editor->MyButton2->isEnabled());
    // Collects every percentage in order of arrival; the checks below need the first, the last and
    // the order between them.
    QList<int> progress;
    QObject::connect(editor->tempoDetection(), &TempoDetection::progress, [&](int percent) { progress << percent; });
    editor->MyButton1->click();
    // Only the open's answer: the run's own answer may come within one pass of the events.
    ASSERT_TRUE(test::deliverQueuedCallsUntil([this] { return !editor->tempoDetection()->opening(); }));
    ASSERT_TRUE(editor->tempoDetection()->running());
    EXPECT_FALSE(editor->MyButton1->isEnabled());
    EXPECT_FALSE(editor->MyButton2->isEnabled());
    // Writing waits for the detection (the file is open for it).
    editor->txtTitelV2->setText("Neu");
    // The call is remembered, not refused: nothing is being written yet, but the new title has to
    // be in the file at the end of the test.
    editor->WriteTags();
    EXPECT_FALSE(editor->writing());
    // The null check comes first because the editor may close itself once the deferred write is
    // through, and the condition is evaluated again after each pass of events.
    ASSERT_TRUE(test::processEventsUntil([this] { return !editor || !editor->tempoDetection()->running(); }));
    ASSERT_TRUE(editor) << "the deferred write closes the editor only after the posted events";
    ASSERT_GE(progress.count(), 2);
    EXPECT_EQ(progress.first(), 0);
    // Equal neighbours count as sorted, so a repeated percentage passes and only a step backwards
    // fails.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.last(), 100);
    EXPECT_EQ(editor->pbProcess->value(), 100);
    const QString shown = editor->lblBPM->text();
    bool ok = false;
    EXPECT_NEAR(QLocale().toDouble(shown, &ok), 120.0, 1.0) << shown.toStdString();
    EXPECT_TRUE(ok);
    QLocale::setDefault(QLocale::c());
    waitForWrite();
    // Qt holds back deleteLater() objects while events are processed by hand, so their deletion
    // has to be sent explicitly before the pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(readTags(mp3).title, "Neu");
}

// The detection reads beside the window: a read that answers late holds neither the window's events nor its
// close nor the program's end; the worker frees the file when the read returns.
TEST_F(Tempo, AReadThatStandsStillHoldsNeitherTheWindowNorItsCloseNorTheEnd)
{
    openEditor({addTitle("a.mp3", "Titel", "Band")});
    test::HeldRead held;
    // Has to come before the click, which takes the opener in use at that moment.
    editor->tempoDetection()->setOpen(held.open(), audio::kOpenDeadline);
    QList<int> progress;
    QObject::connect(editor->tempoDetection(), &TempoDetection::progress, [&](int percent) { progress << percent; });
    editor->MyButton1_Click();
    ASSERT_TRUE(test::processEventsUntil([&held] { return held.reached(); }));
    // A timer that fires shows that the event loop still turns; the next check makes sure the read
    // had not returned in the meantime.
    ASSERT_TRUE(test::aTimerFires());
    EXPECT_TRUE(held.held()) << "the timer fired while the read stood still";
    ASSERT_TRUE(test::processEventsUntil([&progress] { return !progress.isEmpty() && progress.last() > 0; }))
        << "the blocks before the held one show";
    EXPECT_LT(progress.last(), 100);
    EXPECT_TRUE(editor->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(mainWindow->isEnabled());
    // What the program's end waits for.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(held.held()) << "closed while the read stood still";
    held.release();
    EXPECT_TRUE(held.waitUntilFreed());
}

// A write asked for during the run waits for it, and still runs when the window is closed before the run ends.
TEST_F(Tempo, AWriteThatWaitsForTheDetectionRunsWhenTheWindowCloses)
{
    const QString mp3 = addTitle("a.mp3", "Titel", "Band");
    openEditor({mp3});
    test::HeldRead held;
    editor->tempoDetection()->setOpen(held.open(), audio::kOpenDeadline);
    editor->MyButton1_Click();
    ASSERT_TRUE(test::processEventsUntil([&held] { return held.reached(); }));
    editor->txtTitelV2->setText("Neu");
    editor->WriteTags();
    EXPECT_FALSE(editor->writing());
    // The read is still held here and is released only after the write has been checked, so it
    // must be the close that lets the waiting write go ahead, not the end of the read.
    editor->close();
    waitForWrite();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(readTags(mp3).title, "Neu");
    held.release();
    EXPECT_TRUE(held.waitUntilFreed());
}

TEST_F(Tempo, AFileThatDoesNotOpenGivesFehler1AndKeepsTheButtons)
{
    openEditor({addTitle("a.mp3", "Titel", "Band")});
    // Swapped only after the editor has loaded a real title, so that the detection alone meets the
    // missing file.
    editor->datei = settings.DataFolder + "/fehlt.mp3";
    // A value left from before, to prove that the failure resets the label.
    editor->lblBPM->setText("99");
    editor->MyButton1_Click();
    ASSERT_TRUE(test::processEventsUntil([this] { return !editor->tempoDetection()->opening(); }));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Fehler1"});
    EXPECT_EQ(editor->lblBPM->text(), "0,00");
    EXPECT_TRUE(editor->MyButton1->isEnabled());
    EXPECT_FALSE(editor->tempoDetection()->running());
}

// A file whose storage fails partway (a failing disk): the window says so, shows no tempo and offers none to take.
TEST_F(Tempo, AFileThatCannotBeReadOnSaysSoAndOffersNoTempo)
{
    // Ten seconds of silence whose third read fails.
    class FailingSilence final : public test::SilenceDecoder {
    public:
        FailingSilence() : SilenceDecoder(10 * 44100) {}
        int read(qint16* out, int frames) override
        {
            // Reads one and two deliver silence; the third and any later one fail. The run has
            // thus begun properly before the error comes.
            if (++reads_ < 3)
                return SilenceDecoder::read(out, frames);
            failed_ = true;
            return -1;
        }

    private:
        int reads_ = 0;
    };
    openEditor({addTitle("a.mp3", "Titel", "Band")});
    editor->tempoDetection()->setOpen([](const QString&) { return std::make_unique<FailingSilence>(); },
                                      audio::kOpenDeadline);
    editor->MyButton1_Click();
    // Both states are needed: right after the click the file is still opening and running() is
    // false, so waiting for running() alone would end at once.
    ASSERT_TRUE(test::processEventsUntil(
        [this] { return !editor->tempoDetection()->opening() && !editor->tempoDetection()->running(); }));
    EXPECT_EQ(fakes.dialogs.texts(),
              QStringList {"Die Datei konnte nicht gelesen werden: es wurde kein Tempo ermittelt."});
    // A run that broke off shows "0", whereas a file that did not open shows "0,00".
    EXPECT_EQ(editor->lblBPM->text(), "0");
    EXPECT_TRUE(editor->MyButton1->isEnabled());
    EXPECT_FALSE(editor->MyButton2->isEnabled()) << "nothing to take";
}

// The file opens beside the window: the click returns at once and the run starts when the open answers; a
// file whose open never answers is one without a stream, at the deadline.
TEST_F(Tempo, TheFileOpensBesideTheWindowBeforeTheRun)
{
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        fakes.dialogs.asked.clear();
        openEditor({addTitle(answers ? "a.mp3" : "b.mp3", "Titel", "Band")});
        // A known start value: in the pass without an answer the bar must still stand at 0, which
        // shows that no run took place.
        editor->pbProcess->setValue(0);
        // The unanswered pass gets a deadline of 100 ms so that it runs out quickly; the other
        // keeps the normal one and is released by hand.
        test::StalledOpen slow(answers ? audio::kOpenDeadline : std::chrono::milliseconds(100));
        editor->tempoDetection()->setOpen(slow.open(), slow.deadline());
        editor->MyButton1_Click();
        EXPECT_TRUE(editor->tempoDetection()->opening());
        EXPECT_FALSE(editor->tempoDetection()->running());
        // The deadline's timer does not fire meanwhile: the open is still on its way at the second click.
        ASSERT_TRUE(slow.waitUntilOpened(1));
        editor->MyButton1_Click(); // no second open while the first is on its way
        // Without the release only the deadline can end the opening state, and that leads to the
        // same "Fehler1" as a missing file.
        if (answers)
            slow.release();
        ASSERT_TRUE(test::processEventsUntil(
            [this] { return !editor->tempoDetection()->opening() && !editor->tempoDetection()->running(); }));
        EXPECT_EQ(slow.opens(), 1);
        EXPECT_EQ(editor->pbProcess->value(), answers ? 100 : 0) << "the stand-in's second of silence was analysed";
        EXPECT_EQ(fakes.dialogs.texts(), answers ? QStringList() : QStringList {"Fehler1"});
        EXPECT_TRUE(editor->MyButton1->isEnabled());
        // The editor goes while the opener it was given still exists, and the next pass opens its
        // own.
        delete editor.data();
    }
}

TEST(TempoValues, StretchRoundingAndTheTwoNotations)
{
    // Ten percent of 200.4 is 20.04 and ninety percent is 180.36; both ends come out as whole
    // seconds.
    const BpmStretch stretch = bpmStretch(10, 90, 200.4);
    EXPECT_DOUBLE_EQ(stretch.start, 20);
    EXPECT_DOUBLE_EQ(stretch.end, 180);
    const QLocale german(QLocale::German);
    EXPECT_EQ(bpmLabelText(127.504, german), "127,5");
    EXPECT_EQ(bpmLabelText(128.5, german), "128,5");
    EXPECT_EQ(bpmLabelText(120, german), "120");
    // Rounding comes before the zeros are dropped: 99.999 becomes 100 and shows no decimals at
    // all.
    EXPECT_EQ(bpmLabelText(99.999, german), "100");
    EXPECT_EQ(bpmLabelText(128.5, QLocale::c()), "128.5");
    // Halves go to the even neighbour: 127.5 rises to 128, and 128.5 falls to 128 as well.
    EXPECT_EQ(bpmFieldText("127,5", german), "128");
    EXPECT_EQ(bpmFieldText("128,5", german), "128");
    // The text of a failed open must read as zero in either locale, although its comma is no
    // decimal point in the C locale.
    EXPECT_EQ(bpmFieldText("0,00", german), "0");
    EXPECT_EQ(bpmFieldText("0,00", QLocale::c()), "0");
}

TEST_F(TagEditorTest, TheEndSliderStaysTenPointsAboveTheStart)
{
    openEditor({addTitle("a.mp3", "Titel", "Band")});
    QSlider* start = editor->Slider1[0];
    QSlider* end = editor->Slider1[1];
    EXPECT_EQ(start->minimum(), 1);
    EXPECT_EQ(start->maximum(), 90);
    EXPECT_EQ(end->minimum(), 10);
    EXPECT_EQ(end->maximum(), 99);
    // The end cannot come closer than ten points to the start, so 15 is pushed back to 20.
    end->setValue(15);
    EXPECT_EQ(end->value(), 20);
    EXPECT_EQ(editor->lblSlider[1]->text(), "20%");
    end->setValue(90);
    // Moving the start pushes the end along: 85 needs at least 95, and the end stood at 90.
    start->setValue(85);
    EXPECT_EQ(start->value(), 85);
    EXPECT_EQ(end->value(), 95);
    EXPECT_EQ(editor->lblSlider[0]->text(), "85%");
    // A start of 90 would need an end of 100, but the slider stops at 99, so here the distance
    // shrinks to nine.
    start->setValue(90);
    EXPECT_EQ(end->value(), 99);
    EXPECT_EQ(editor->lblSlider[1]->text(), "99%");
}

} // namespace
