#pragma once
// A disc for the CD tests: a CUE sheet with its BIN file of raw sectors, made in a temporary folder, and a
// drive over it that records the door, lock and tray commands an image cannot carry out.

#include "cd/CdState.h"
#include "platform/audio/cd.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

namespace sonavi::test {

struct CdImageTrack {
    int sectors = 75; // 75 to a second
    bool audio = true;
};

// Writes dir/disc.cue and dir/disc.bin and returns the CUE's path. The left sample of frame i of audio
// track t (from 0) is cdSample(t, i), the right one its negative.
QString makeCdImage(const QString& dir, const std::vector<CdImageTrack>& tracks);
qint16 cdSample(int track, qint64 frame);

class FakeCdDrive : public audio::CdDrive {
public:
    explicit FakeCdDrive(const QString& cue);
    bool setDoorLocked(bool locked) override
    {
        this->locked = locked;
        calls << (locked ? QStringLiteral("lock") : QStringLiteral("unlock"));
        return true;
    }
    bool doorLocked() const override { return locked; }
    bool eject() override
    {
        calls << QStringLiteral("eject");
        open = true;
        return true;
    }
    bool closeTray() override
    {
        calls << QStringLiteral("close");
        open = false;
        return true;
    }
    int trayStatus() const override { return open ? 1 : 0; }
    // An open tray holds no disc.
    audio::CdDisc readDisc() const override
    {
        waitWhileHeld();
        return open ? audio::CdDisc() : CdDrive::readDisc();
    }
    // While held, a read of the disc waits until let go, as on a drive that spins up or an image on a share that
    // stands still. A read on the window's thread does not wait (it would hold the test with the window): it is
    // noted, and the test fails on that.
    void holdReads();
    void letReadsGo();
    bool readWaits() const;
    bool readOnWindowThread() const;
    audio::CdDriveInfo info() const override { return {true, true, 7056, 2048}; }

private:
    void waitWhileHeld() const;
    struct Hold;
    std::shared_ptr<Hold> hold_;

public:
    bool locked = false;
    std::atomic<bool> open {false}; // read beside the window
    QStringList calls;
};

// The CD windows over state see just these drives.
class CdDrivesForTest {
public:
    CdDrivesForTest(CdState& state, audio::CdDriveList drives);
};

} // namespace sonavi::test
