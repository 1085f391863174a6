#include "cd/CdTrackStream.h"

#include "platform/audio/cd.h"

namespace sonavi {

CdTrackStream::CdTrackStream(const audio::CdDrive& drive, int track, quint32 flags, QObject* parent)
    : QObject(parent), handle_(audio::StreamCreateCd(drive, track, flags))
{
    // The sync goes with the stream, so it never reaches a freed object.
    if (handle_) {
        audio::ChannelSetSync(handle_, audio::kSyncCdError | audio::kSyncOnetime, 0, &CDErrorSyncProc, this);
        audio::ChannelSetSync(handle_, audio::kSyncEnd, 0, &EndSyncProc, this); // none on a decode stream
    }
}

CdTrackStream::~CdTrackStream() { audio::StreamFree(handle_); }

void CdTrackStream::CDErrorSyncProc(audio::Handle, audio::Handle, quint32, void* user)
{
    emit static_cast<CdTrackStream*>(user)->readError();
}

void CdTrackStream::EndSyncProc(audio::Handle, audio::Handle, quint32, void* user)
{
    emit static_cast<CdTrackStream*>(user)->ended();
}

} // namespace sonavi
