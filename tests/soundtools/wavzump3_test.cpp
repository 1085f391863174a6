// The WAV-to-MP3 window: it ends with lame, reports lame's failures and leaves no half MP3: lame writes a
// working file that becomes the MP3 only when lame ends well.
#include "soundtools/frmWavZuMp3.h"

#include "cd/killedrunleftovers.h"
#include "core/workingfiles.h"
#include "support/audio_fixtures.h"
#include "support/events_until.h"
#include "support/child_process.h"
#include "support/fake_seams.h"
#include "support/stalled_open.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sonavi {
namespace {

class WavZuMp3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio::InitOffline(0));
        source = dir.filePath("tone.wav");
        target = dir.filePath("tone.mp3");
    }
    void TearDown() override
    {
        while (audio::Free()) {
        }
    }
    frmWavZuMp3* startWindow()
    {
        auto* window = frmWavZuMp3::create(nullptr, data.path());
        QObject::connect(window, &frmWavZuMp3::finished, [this] { ++closed; });
        window->show();
        window->start(source, target, "tone", 128);
        return window;
    }
    // The number of times the left channel of a decoded file crosses zero upwards, per second.
    static double frequency(const QString& path, qint64* frames)
    {
        const audio::Handle stream = audio::StreamCreateFile(false, path, 0, 0, audio::kStreamDecode);
        audio::ChannelInfo info;
        audio::ChannelGetInfo(stream, info);
        std::vector<qint16> pcm;
        std::vector<qint16> block(4096);
        for (qint32 n; (n = audio::ChannelGetData(stream, block.data(), quint32(block.size() * 2))) > 0;)
            pcm.insert(pcm.end(), block.begin(), block.begin() + n / 2);
        audio::StreamFree(stream);
        *frames = qint64(pcm.size()) / info.chans;
        int ups = 0;
        const qint64 from = *frames / 5, to = *frames * 4 / 5;
        for (qint64 f = from + 1; f < to; ++f)
            ups += pcm[size_t((f - 1) * info.chans)] < 0 && pcm[size_t(f * info.chans)] >= 0;
        return ups * double(info.freq) / double(to - from);
    }
    QTemporaryDir dir;
    QTemporaryDir data; // the data folder
    QString source;
    QString target;
    int closed = 0;
    Processes* real = seams().processes;
    test::FakeSeams fakes;
};

TEST_F(WavZuMp3Test, ClosesWhenLameEndsWellAndReportsEveryOtherEnd)
{
    ASSERT_TRUE(test::writeWav(source, test::sine(0.5, 440)));
    const struct {
        int exitCode;
        QString error;
        QString message;
    } cases[] = {
        {0, {}, {}},
        {1, "Encoding tone.wav to tone.mp3\nCould not write\n", "Konvertierung fehlgeschlagen!\n\nEncoding tone.wav to tone.mp3\nCould not write"},
        {-1, "execvp: No such file or directory", "Konvertierung fehlgeschlagen!\n\nexecvp: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        closed = 0;
        fakes.dialogs.asked.clear();
        fakes.processes.started.clear();
        QFile::remove(target);
        frmWavZuMp3* window = startWindow();
        ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.processes.started.empty(); }));
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        EXPECT_TRUE(window->Timer1->isActive());
        const QString working = fakes.processes.calls.last().arguments.last();
        {
            QFile written(working); // what lame has written so far
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write("MP3");
        }
        emit fakes.processes.started[0]->finished(c.exitCode, c.error);
        ASSERT_TRUE(test::processEventsUntil([this] { return closed == 1; }));
        EXPECT_FALSE(QFile::exists(working));
        EXPECT_EQ(QFile::exists(target), c.exitCode == 0) << "a failed encoder leaves no MP3";
        EXPECT_EQ(fakes.dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList {c.message});
        if (c.exitCode == 0)
            EXPECT_EQ(window->ProgressBar1->value(), 100);
    }
}

// lame's working file is named in a note of the data folder while it exists: the start of a conversion removes no
// file of its target's folder, whatever its name; a run killed while lame encodes leaves the working file to the next
// start, which removes it; a conversion that ends leaves no note.
TEST_F(WavZuMp3Test, AKilledConversionsWorkingFileGoesAtTheNextStartAndNoFileNamedLikeOne)
{
    ASSERT_TRUE(test::writeWav(source, test::sine(0.2, 440)));
    const QString alike = QString(workingFileTemplate(target)).replace("XXXXXX", "aB3dEf");
    {
        QFile file(alike);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("des Benutzers");
    }
    startWindow();
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.processes.calls.isEmpty(); }));
    const QString working = fakes.processes.calls[0].arguments.last();
    EXPECT_TRUE(QFile::exists(working));
    EXPECT_TRUE(QFile::exists(alike)) << "a file named like a working file stays";
    const QStringList notes = QDir(data.path()).entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(notes.size(), 1);

    // This run stands for a killed one: its note, under the id of a process that is gone.
    const pid_t gone = test::goneProcessId();
    QString killed = notes.first();
    killed.replace(QString::number(QCoreApplication::applicationPid()) + "-", QString::number(gone) + "-");
    ASSERT_TRUE(QFile::copy(data.filePath(notes.first()), data.filePath(killed)));
    // The next start's removal, beside the window.
    bool removed = false;
    QObject receiver;
    removeKilledRunLeftoversBeside(receiver, data.path(), [&removed] { removed = true; });
    ASSERT_TRUE(test::processEventsUntil([&removed] { return removed; }));
    EXPECT_FALSE(QFile::exists(working));
    EXPECT_TRUE(QFile::exists(alike));

    emit fakes.processes.started[0]->finished(1, QString());
    ASSERT_TRUE(test::processEventsUntil([this] { return closed == 1; }));
    EXPECT_EQ(QDir(data.path()).entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden), QStringList())
        << "an ended conversion leaves no note";
    EXPECT_TRUE(QFile::exists(alike));
}

// The WAV opens beside the window, under the hourglass: lame starts once it has answered; a WAV whose
// open never answers is one of which no stream can be made, at the deadline.
TEST_F(WavZuMp3Test, TheWavOpensBesideTheWindowBeforeLameStarts)
{
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        closed = 0;
        fakes.dialogs.asked.clear();
        fakes.processes.started.clear();
        test::StalledOpen slow(answers ? audio::kOpenDeadline : std::chrono::milliseconds(100));
        auto* window = frmWavZuMp3::create(nullptr, data.path());
        QObject::connect(window, &frmWavZuMp3::finished, [this] { ++closed; });
        window->setOpen(slow.open(), slow.deadline());
        const QCursor* before = QApplication::overrideCursor();
        window->start(source, target, "tone", 128);
        EXPECT_TRUE(fakes.processes.started.empty());
        ASSERT_NE(QApplication::overrideCursor(), before) << "the hourglass while the WAV opens";
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
        if (answers)
            slow.release();
        ASSERT_TRUE(test::processEventsUntil([&] { return !fakes.processes.started.empty() || closed; }));
        EXPECT_EQ(QApplication::overrideCursor(), before);
        EXPECT_EQ(fakes.processes.started.size(), answers ? 1u : 0u);
        const QStringList refused {"FEHLER, kann kein Stream der Wav-Datei erzeugen!", "Konvertierung fehlgeschlagen!"};
        EXPECT_EQ(fakes.dialogs.texts(), answers ? QStringList() : refused);
        if (!answers)
            continue;
        // The growing MP3 is measured beside the window too; ticks while its open is on its way add none.
        test::StalledOpen probe(audio::kOpenDeadline);
        window->setOpen(probe.open(), probe.deadline());
        window->Timer1->stop();
        window->Timer1_Timer();
        ASSERT_TRUE(test::processEventsUntil([&probe] { return probe.opens() == 1; }));
        window->Timer1_Timer();
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(probe.opens(), 1);
        emit fakes.processes.started[0]->finished(1, QString());
        EXPECT_TRUE(test::processEventsUntil([this] { return closed == 1; }));
    }
}

TEST_F(WavZuMp3Test, RealLameKeepsLengthAndPitchAt44And48Kilohertz)
{
    seams().processes = real;
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        closed = 0;
        QFile::remove(target);
        ASSERT_TRUE(test::writeWav(source, test::sine(1.0, 1000, 0.5, rate)));
        startWindow();
        const QDeadlineTimer deadline(test::kGenerousWait);
        while (!closed && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(closed, 1) << "the window closes when lame ends";
        EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
        qint64 frames = 0;
        EXPECT_NEAR(frequency(target, &frames), 1000, 20);
        // One second at 44.1 kHz, give or take lame's delay and padding.
        EXPECT_NEAR(double(frames), 44100, 3500);
    }
}

} // namespace
} // namespace sonavi
