/*
 * Plays one decoder at a time on a given output device, with its own position, speed and volume.
 * init has to succeed first: without the device, open and setVolume return false. open replaces
 * the current stream and starts it, and the playback calls after it work on that stream_. release,
 * which the destructor also runs, gives back the stream and the device, after which init can take
 * the device again.
 */
#include "soundtools/headphoneplayer.h"

#include "platform/audio/decoder.h"

#include <cmath>

namespace sonavi {

namespace {
constexpr int kHeadphoneRate = 44100;
constexpr int kHalfSpeedNumerator = 22000;
} // namespace

int halfSpeedRate(int ownRate)
{
    // 44100 gives 22000, a little under half, and 48000 gives 23946. The product is a double
    // because 192000 * 22000 is beyond a 32-bit int.
    return int(std::lround(double(ownRate) * kHalfSpeedNumerator / kHeadphoneRate));
}

HeadphonePlayer::HeadphonePlayer(int device, bool offline)
    : device_(device)
    , offline_(offline)
{
}

HeadphonePlayer::~HeadphonePlayer() { release(); }

bool HeadphonePlayer::init()
{
    // A failed attempt leaves the flag false, so a later call tries again.
    if (!initialised_)
        initialised_ = audio::InitBeside(device_, kHeadphoneRate, offline_);
    return initialised_;
}

void HeadphonePlayer::release()
{
    if (!initialised_)
        return;
    // The stream goes before the device it plays on.
    audio::ChannelStop(stream_);
    freeStream();
    audio::StopDevice(device_);
    audio::FreeDevice(device_);
    initialised_ = false;
}

bool HeadphonePlayer::open(std::unique_ptr<audio::Decoder> decoder)
{
    // The old stream ends even when the new one cannot be opened.
    freeStream();
    if (!initialised_)
        return false;
    stream_ = audio::StreamCreateDecoderOn(device_, std::move(decoder), 0);
    return stream_ != 0 && audio::StreamPlay(stream_, false, 0);
}

void HeadphonePlayer::freeStream()
{
    audio::StreamFree(stream_);
    stream_ = 0;
}

bool HeadphonePlayer::play(bool loop) { return audio::StreamPlay(stream_, false, loop ? audio::kLoop : 0); }

void HeadphonePlayer::pause() { audio::ChannelPause(stream_); }

void HeadphonePlayer::stop() { audio::ChannelStop(stream_); }

float HeadphonePlayer::positionSeconds() const
{
    const qint64 bytes = audio::ChannelGetPosition(stream_);
    return bytes < 0 ? -1.0f : audio::ChannelBytes2Seconds(stream_, quint64(bytes));
}

float HeadphonePlayer::lengthSeconds() const
{
    const qint64 bytes = lengthBytes();
    return bytes < 0 ? -1.0f : audio::ChannelBytes2Seconds(stream_, quint64(bytes));
}

qint64 HeadphonePlayer::lengthBytes() const { return audio::StreamGetLength(stream_); }

bool HeadphonePlayer::setPositionSeconds(float seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return false;
    return setPositionBytes(audio::ChannelSeconds2Bytes(stream_, seconds));
}

bool HeadphonePlayer::setPositionBytes(qint64 bytes)
{
    // A negative length, when none is known, refuses every position; the exact end is allowed.
    if (bytes < 0 || bytes > lengthBytes())
        return false;
    return audio::ChannelSetPosition(stream_, quint64(bytes));
}

bool HeadphonePlayer::halfSpeed()
{
    audio::ChannelInfo info;
    if (!audio::ChannelGetInfo(stream_, info))
        return false;
    return audio::ChannelSetAttributes(stream_, halfSpeedRate(info.freq), audio::kLeaveVolume, 0);
}

bool HeadphonePlayer::normalSpeed()
{
    return audio::ChannelSetAttributes(stream_, audio::kOwnRate, audio::kLeaveVolume, 0);
}

int HeadphonePlayer::rate() const
{
    int freq = 0;
    return audio::ChannelGetAttributes(stream_, &freq, nullptr, nullptr) ? freq : 0;
}

bool HeadphonePlayer::setVolume(int volume) { return initialised_ && audio::SetDeviceVolume(device_, volume); }

qint32 HeadphonePlayer::level() const { return audio::ChannelGetLevel(stream_); }

} // namespace sonavi
