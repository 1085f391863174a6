#pragma once
// Listening in the ripper window: one CD stream at a time on the chosen drive, with pause, stop, volume and
// seeking, and what the 50 ms display timer shows of it. A read error of the disc arrives as readError().

#include "platform/audio/cd.h"

#include <QObject>
#include <memory>

namespace sonavi {

class CdTrackStream;

// What the position display and the level meters show.
struct RipperPlaybackDisplay {
    bool stopped = true;
    int position = 0; // 0..10000
    QString time;     // "mm:ss / mm:ss"
    int left = -1;    // level 0..100 and more; -1 unknown
    int right = -1;
};

class RipperPlayback : public QObject {
    Q_OBJECT
public:
    explicit RipperPlayback(QObject* parent = nullptr);
    ~RipperPlayback() override;

    void setDrive(std::shared_ptr<audio::CdDrive> drive) { drive_ = std::move(drive); }

    // Track from 0; the previous stream goes. Volume 0..100.
    void RipperSpieleTrack(int track, int volume);
    // Resumes a paused stream (true) or pauses it (false).
    bool pauseOrResume();
    void stop();
    // Stops and frees the stream.
    void release();
    void setVolume(int volume);
    // value 0..10000 of the track's length.
    void seek(int value);
    // 0 stopped (also without a stream), 1 playing, 3 paused.
    int state() const;
    RipperPlaybackDisplay display() const;

signals:
    void readError();

private:
    audio::Handle handle() const;

    std::shared_ptr<audio::CdDrive> drive_;
    std::unique_ptr<CdTrackStream> stream_;
    int volume_ = 100;
};

} // namespace sonavi
