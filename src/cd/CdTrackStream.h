#pragma once
// A CD stream of the audio engine with its read-error sync as a signal, delivered on the GUI thread to
// whoever owns the stream (Player 2 or the ripper). The stream is freed with the object.

#include "platform/audio/audio.h"

#include <QObject>

namespace sonavi {

namespace audio {
class CdDrive;
}

class CdTrackStream : public QObject {
    Q_OBJECT
public:
    // Track from 0; flags audio::kCdPlay or audio::kStreamDecode. handle() is 0 when it failed.
    CdTrackStream(const audio::CdDrive& drive, int track, quint32 flags, QObject* parent = nullptr);
    ~CdTrackStream() override;

    audio::Handle handle() const { return handle_; }

signals:
    // The disc could not be read; the stream has ended.
    void readError();
    // A playing stream has reached the end of its track.
    void ended();

private:
    static void CDErrorSyncProc(audio::Handle sync, audio::Handle channel, quint32 data, void* user);
    static void EndSyncProc(audio::Handle sync, audio::Handle channel, quint32 data, void* user);
    audio::Handle handle_ = 0;
};

} // namespace sonavi
