#pragma once
// The ripper window over a made disc in the fake drive, the offline engine and the fake seams.

#include "core/filewrites.h"
#include "cd/CdState.h"
#include "cd/frmCDRipper.h"
#include "cd/ripperrules.h"
#include "core/pathlook.h"
#include "core/workerloop.h"
#include "support/cd_image.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace sonavi::test {

// The run's steps beside the window (the track's copy into the WAV, the check of lame's file, the WAV's deletion)
// end and their answers arrive; each answer may send the next step.
inline void ripperSettle()
{
    waitForWritesBeside(kGenerousWait); // the settings files written beside the window
    const QDeadlineTimer end(kGenerousWait);
    for (int quiet = 0; quiet < 4 && !end.hasExpired();) {
        const bool idle = WorkerLoop::workers() == 0;
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        quiet = idle ? quiet + 1 : 0;
        if (!idle)
            QThread::msleep(1);
    }
}

// The window's reads of the drives and of the disc beside it have answered.
inline bool ripperRead(const frmCDRipper& window)
{
    return processEventsUntil([&window] { return !window.reading(); });
}

// A tick of the encoding's timer, with its look at lame's file beside the window answered.
inline bool ripperTick(const frmCDRipper& window)
{
    window.ripper->Timer1_Timer();
    return processEventsUntil([] { return looksOnTheirWay() == 0; });
}

inline void ripperWrite(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile f(path);
    ASSERT_TRUE(f.open(mode));
    f.write(bytes);
}

// The WAV that the started encoder i reads: lame's last argument but one.
inline QString ripperWav(FakeSeams& fakes, int i)
{
    const QStringList& arguments = fakes.processes.calls.at(i).arguments;
    return arguments.at(arguments.size() - 2);
}

// The WAV files in folder, hidden ones too, sorted by name.
inline QStringList ripperWavs(const QString& folder)
{
    return QDir(folder).entryList({"*.WAV", "*.wav"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// What an earlier rip left at an MP3's name: a file whose ID3v1 tag holds the rip's comment.
inline QByteArray ripperEarlierRip()
{
    QByteArray tag = QByteArray("TAG").leftJustified(3 + 30 + 30 + 30 + 4, '\0');
    tag += QByteArray("Ripped With Sonavi").leftJustified(30, '\0');
    tag += char(255);
    return QByteArray("alt") + tag;
}

class RipperWindowTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        data = useFreshDataFolder(settings);
        QDir(data).removeRecursively();
        QDir().mkpath(data + "/CdArchiv");
        QDir().mkpath(data + "/Musik");
        ASSERT_TRUE(audio::InitOffline(0));
    }
    void TearDown() override
    {
        window.reset();
        drives_.reset();
        while (audio::Free()) {
        }
    }
    // A disc of these tracks in drive 0, then the window.
    void open(const std::vector<CdImageTrack>& disc, int driveCount = 1)
    {
        audio::CdDriveList list;
        drive = std::make_shared<FakeCdDrive>(makeCdImage(dir.path(), disc));
        list.push_back(drive);
        for (int i = 1; i < driveCount; ++i)
            list.push_back(std::make_shared<FakeCdDrive>(dir.path() + "/none.cue"));
        drives_.emplace(state, list);
        window = std::make_unique<frmCDRipper>(state, settings, ripFolder);
        ASSERT_TRUE(ripperRead(*window));
    }
    QString status() const { return window->lblStatus->text(); }
    QString mp3(const QString& name) const { return data + "/Musik/" + name; }
    // A click, and what it sends beside the window done.
    void click(int button)
    {
        window->cmdButton[size_t(button)]->click();
        ripperSettle();
        ASSERT_TRUE(ripperRead(*window));
    }
    // Lets events run until the status reads text (real lame runs outside the fake clock).
    bool waitForStatus(const QString& text)
    {
        const QDeadlineTimer deadline(kGenerousWait);
        while (status() != text && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return status() == text;
    }

    QTemporaryDir dir;
    QString data;
    Processes* real = seams().processes;
    FakeSeams fakes;
    std::shared_ptr<FakeCdDrive> drive;
    std::optional<CdDrivesForTest> drives_;
    AudioCdSource source;
    CdState state {source};
    QString ripFolder; // the run's folder, kept across the windows of one test
    std::unique_ptr<frmCDRipper> window;
};

} // namespace sonavi::test
