#pragma once
// A CD stream of the audio engine with its read-error sync as a signal, delivered on the GUI thread to
// whoever owns the stream (Player 2 or the ripper's listening). The track opens beside the owner: its open reads
// the image's files and probes sectors of several tracks, which a disc that answers late (or an image on a share
// whose server is gone) holds; the owner learns of the stream by opened(). The stream is freed with the object,
// and a track still opening then is let go (its worker frees it whenever the open returns).

#include "platform/audio/audio.h"

#include <QObject>
#include <memory>

namespace sonavi {

namespace audio {
class CdDrive;
}
class WorkerLoop;

class CdTrackStream : public QObject {
    Q_OBJECT
public:
    // Track from 0; flags audio::kCdPlay or audio::kStreamDecode.
    CdTrackStream(std::shared_ptr<const audio::CdDrive> drive, int track, quint32 flags, QObject* parent = nullptr);
    ~CdTrackStream() override;

    // 0 while the track opens, and when it cannot be read.
    audio::Handle handle() const { return handle_; }
    bool opening() const;

signals:
    // The open has come back: handle is the stream, or 0 when the track cannot be read.
    void opened(audio::Handle handle);
    // The disc could not be read; the stream has ended.
    void readError();
    // A playing stream has reached the end of its track.
    void ended();

private:
    static void CDErrorSyncProc(audio::Handle sync, audio::Handle channel, quint32 data, void* user);
    static void EndSyncProc(audio::Handle sync, audio::Handle channel, quint32 data, void* user);
    WorkerLoop* open_;
    audio::Handle handle_ = 0;
};

} // namespace sonavi
