/*
 * Keeps the shared CD state current and announces its changes: the setters store the new value
 * before they emit, so a slot that reads the state back finds it in place. Mode, id, count and
 * stream stay silent when given the value already held.
 */
#include "cd/CdState.h"

#include "core/besidework.h"

namespace sonavi {

void CdState::lookForDrives(QObject& receiver, std::function<void(audio::CdDriveList)> done) const
{
    runBeside<audio::CdDriveList>(receiver, driveSource(), std::move(done), kNoDeadline);
}

void CdState::setAudioCdMode(bool on)
{
    if (source_.on() == on)
        return;
    source_.setOn(on);
    emit audioCdModeChanged(on);
}

void CdState::setAudioCdDiscId(const QString& id)
{
    if (discId_ == id)
        return;
    discId_ = id;
    emit discIdChanged(id);
}

void CdState::setAudioCdTrackCount(int count)
{
    if (trackCount_ == count)
        return;
    trackCount_ = count;
    emit trackCountChanged(count);
}

void CdState::setCdStream(audio::Handle stream)
{
    if (source_.stream() == stream)
        return;
    source_.setStream(stream);
    emit cdStreamChanged(stream);
}

void CdState::setTracks(const QList<CdTrackRow>& rows)
{
    // No comparison, unlike the setters above: equal rows are announced again.
    tracks_ = rows;
    emit tracksChanged(rows);
}

void CdState::setTrack(int n, const CdTrackRow& row)
{
    if (n < 1 || n > tracks_.size())
        return;
    tracks_[n - 1] = row;
    emit trackChanged(n, row);
}

} // namespace sonavi
