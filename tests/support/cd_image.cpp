#include "support/cd_image.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sonavi::test {

qint16 cdSample(int track, qint64 frame) { return qint16((track + 1) * 1000 + frame % 733); }

QString makeCdImage(const QString& dir, const std::vector<CdImageTrack>& tracks)
{
    QFile bin(dir + QStringLiteral("/disc.bin"));
    bin.open(QIODevice::WriteOnly);
    QString cue = QStringLiteral("FILE \"disc.bin\" BINARY\n");
    int lba = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const CdImageTrack& track = tracks[t];
        cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3:%4:%5\n")
                   .arg(t + 1, 2, 10, QLatin1Char('0'))
                   .arg(track.audio ? QStringLiteral("AUDIO") : QStringLiteral("MODE1/2352"))
                   .arg(lba / 75 / 60, 2, 10, QLatin1Char('0'))
                   .arg(lba / 75 % 60, 2, 10, QLatin1Char('0'))
                   .arg(lba % 75, 2, 10, QLatin1Char('0'));
        QByteArray bytes(track.sectors * 2352, '\0');
        if (track.audio) {
            auto* samples = reinterpret_cast<qint16*>(bytes.data());
            for (qint64 i = 0; i < qint64(track.sectors) * 588; ++i) {
                samples[2 * i] = cdSample(int(t), i);
                samples[2 * i + 1] = qint16(-cdSample(int(t), i));
            }
        }
        bin.write(bytes);
        lba += track.sectors;
    }
    QFile file(dir + QStringLiteral("/disc.cue"));
    file.open(QIODevice::WriteOnly);
    file.write(cue.toLatin1());
    return file.fileName();
}

struct FakeCdDrive::Hold {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int waiting = 0;
    bool onWindowThread = false;
};

FakeCdDrive::FakeCdDrive(const QString& cue)
    : CdDrive(cue, QStringLiteral("Sonavi Testlaufwerk")), hold_(std::make_shared<Hold>())
{
}

void FakeCdDrive::holdReads()
{
    std::lock_guard lock(hold_->mutex);
    hold_->held = true;
}

void FakeCdDrive::letReadsGo()
{
    std::lock_guard lock(hold_->mutex);
    hold_->held = false;
    hold_->changed.notify_all();
}

bool FakeCdDrive::readWaits() const
{
    std::lock_guard lock(hold_->mutex);
    return hold_->waiting > 0;
}

bool FakeCdDrive::readOnWindowThread() const
{
    std::lock_guard lock(hold_->mutex);
    return hold_->onWindowThread;
}

void FakeCdDrive::waitWhileHeld() const
{
    std::unique_lock lock(hold_->mutex);
    if (!hold_->held)
        return;
    if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread()) {
        hold_->onWindowThread = true;
        return;
    }
    ++hold_->waiting;
    // Past this the read goes on, so that a test that never lets it go fails rather than hangs.
    hold_->changed.wait_for(lock, std::chrono::seconds(60), [this] { return !hold_->held; });
    --hold_->waiting;
}

CdDrivesForTest::CdDrivesForTest(CdState& state, audio::CdDriveList drives)
{
    state.setDriveSource([drives] { return drives; });
}

} // namespace sonavi::test
