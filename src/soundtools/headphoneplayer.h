#pragma once
// The pre-listening stream on the headphone device. Every call names that device, so that the decks go
// on playing on the playback device and their next loads and the master volume stay there; releasing it
// frees only the headphone device and its one stream.

#include "platform/audio/audio.h"

#include <QString>
#include <memory>

namespace sonavi {

class HeadphonePlayer {
public:
    // offline: a device that moves only when it is rendered (tests).
    explicit HeadphonePlayer(int device, bool offline = false);
    ~HeadphonePlayer();
    HeadphonePlayer(const HeadphonePlayer&) = delete;
    HeadphonePlayer& operator=(const HeadphonePlayer&) = delete;

    int device() const { return device_; }
    bool initialised() const { return initialised_; }
    audio::Handle stream() const { return stream_; }

    // Opens the device at 44100 Hz beside the playback device.
    bool init();
    // Stops and frees the stream, stops the device's output and frees the device.
    void release();

    // Frees the stream before, then makes the stream of a file opened beside the window on the device and
    // plays it; false when it will not play (no decoder: the file did not open).
    bool open(std::unique_ptr<audio::Decoder> decoder);
    void freeStream();

    // Plays (resumes a paused stream, restarts an ended one); loop: start again at the end.
    bool play(bool loop);
    void pause();
    void stop();

    float positionSeconds() const; // negative without a stream
    float lengthSeconds() const;
    qint64 lengthBytes() const;
    // Whole sample frames; a position below 0 or past the end is refused and nothing moves.
    bool setPositionSeconds(float seconds);
    bool setPositionBytes(qint64 bytes);

    // Half speed: the title's own rate × 22000 / 44100; normal speed: its own rate again. The volume stays,
    // the pan goes to the centre.
    bool halfSpeed();
    bool normalSpeed();
    int rate() const; // the rate the stream plays at, 0 without one

    // 0..100: the headphone device's output gain.
    bool setVolume(int volume);
    // Left level in the low word, right in the high word; -1 without a stream.
    qint32 level() const;

private:
    int device_;
    bool offline_;
    bool initialised_ = false;
    audio::Handle stream_ = 0;
};

// The rate of half speed for a title of the given own rate.
int halfSpeedRate(int ownRate);

} // namespace sonavi
