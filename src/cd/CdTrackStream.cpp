#include "cd/CdTrackStream.h"

#include "core/workerloop.h"
#include "platform/audio/cd.h"
#include "platform/audio/cddecoder.h"

namespace sonavi {

CdTrackStream::CdTrackStream(std::shared_ptr<const audio::CdDrive> drive, int track, quint32 flags, QObject* parent)
    : QObject(parent), open_(new WorkerLoop(this))
{
    // No deadline: a drive spinning up answers late, and the owner goes on meanwhile.
    open_->run<std::unique_ptr<audio::CdTrackDecoder>>(
        [drive = std::move(drive), track](WorkerTicket&) { return audio::openCdTrack(*drive, track); },
        [this, flags](std::unique_ptr<audio::CdTrackDecoder> decoder) {
            handle_ = audio::StreamCreateCd(std::move(decoder), flags);
            // The sync goes with the stream, so it never reaches a freed object.
            if (handle_) {
                audio::ChannelSetSync(handle_, audio::kSyncCdError | audio::kSyncOnetime, 0, &CDErrorSyncProc, this);
                audio::ChannelSetSync(handle_, audio::kSyncEnd, 0, &EndSyncProc, this); // none on a decode stream
            }
            emit opened(handle_);
        });
}

CdTrackStream::~CdTrackStream() { audio::StreamFree(handle_); }

bool CdTrackStream::opening() const { return open_->running(); }

void CdTrackStream::CDErrorSyncProc(audio::Handle, audio::Handle, quint32, void* user)
{
    emit static_cast<CdTrackStream*>(user)->readError();
}

void CdTrackStream::EndSyncProc(audio::Handle, audio::Handle, quint32, void* user)
{
    emit static_cast<CdTrackStream*>(user)->ended();
}

} // namespace sonavi
