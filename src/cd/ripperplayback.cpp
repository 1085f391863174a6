/*
 * Plays one CdTrackStream at a time and reports its state for display. RipperSpieleTrack creates
 * the stream, whose opened signal starts the sound later; the other methods act on whatever
 * handle() gives, which is 0 without a stream. volume_ outlives the streams and is read when the
 * open returns, so a change made while opening still counts.
 */
#include "cd/ripperplayback.h"

#include "cd/CdTrackStream.h"
#include "cd/cdtime.h"

#include <cmath>

namespace sonavi {

RipperPlayback::RipperPlayback(QObject* parent) : QObject(parent) {}

RipperPlayback::~RipperPlayback() = default;

audio::Handle RipperPlayback::handle() const { return stream_ ? stream_->handle() : 0; }

void RipperPlayback::RipperSpieleTrack(int track, int volume)
{
    // Released before the drive is checked, so the old track falls silent even when no drive is
    // set.
    release();
    if (!drive_)
        return;
    stream_ = std::make_unique<CdTrackStream>(drive_, track, audio::kCdPlay);
    connect(stream_.get(), &CdTrackStream::readError, this, &RipperPlayback::readError);
    // The track plays once its open has come back, with the volume set last. Playback stops at the end of the track.
    volume_ = volume;
    connect(stream_.get(), &CdTrackStream::opened, this, [this](audio::Handle h) {
        audio::ChannelSetAttributes(h, audio::kLeaveRate, volume_, audio::kLeavePan);
        audio::StreamPlay(h, true, 0);
    });
}

// False means "not resumed": it also comes back when nothing was playing.
bool RipperPlayback::pauseOrResume()
{
    if (state() == audio::kActivePaused) {
        audio::ChannelResume(handle());
        return true;
    }
    audio::ChannelPause(handle());
    return false;
}

// An opened stream is stopped but kept; release() is what frees it.
void RipperPlayback::stop()
{
    // A track still opening would start playing when its open comes back.
    if (stream_ && stream_->opening())
        stream_.reset();
    audio::ChannelStop(handle());
}

void RipperPlayback::release()
{
    stop();
    stream_.reset();
}

void RipperPlayback::setVolume(int volume)
{
    volume_ = volume;
    audio::ChannelSetAttributes(handle(), audio::kLeaveRate, volume, audio::kLeavePan);
}

void RipperPlayback::seek(int value)
{
    // Value 2500 of a 10,000,000 byte track seeks to byte 2,500,000; without a known length
    // nothing moves.
    const qint64 length = audio::StreamGetLength(handle());
    if (length > 0)
        audio::ChannelSetPosition(handle(), quint64(std::llround(value / 10000.0 * double(length))));
}

int RipperPlayback::state() const { return audio::ChannelIsActive(handle()); }

RipperPlaybackDisplay RipperPlayback::display() const
{
    RipperPlaybackDisplay d;
    const audio::Handle h = handle();
    if (state() == audio::kActiveStopped)
        return d;
    d.stopped = false;
    const qint32 level = audio::ChannelGetLevel(h);
    // -1 has to be ruled out before the split, or both sides would read 65535. The low word is
    // left, the high word right: 0x00400020 gives 32 and 64.
    if (level != -1) {
        d.left = level & 0xFFFF;
        d.right = (level >> 16) & 0xFFFF;
    }
    const qint64 length = audio::StreamGetLength(h);
    const qint64 position = audio::ChannelGetPosition(h);
    if (length > 0 && position >= 0)
        d.position = int(std::nearbyint(float(position) / float(length) * 10000));
    // Negative answers become 0 here, since the cast to quint64 would turn them into huge times.
    d.time = Seconds2HMS(audio::ChannelBytes2Seconds(h, quint64(std::max<qint64>(position, 0)))) +
             QStringLiteral(" / ") + Seconds2HMS(audio::ChannelBytes2Seconds(h, quint64(std::max<qint64>(length, 0))));
    return d;
}

} // namespace sonavi
