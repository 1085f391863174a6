#pragma once

// An audio track of a disc as a decoder: raw CD-DA sectors read through libcdio's paranoia interface,
// on a handle of its own (the reading thread never shares one with the GUI thread).

#include "platform/audio/decoder.h"

#include <QByteArray>
#include <functional>

class QString;
typedef struct _CdIo CdIo_t;
typedef struct cdrom_drive_s cdrom_drive_t;

namespace sonavi::audio {

class CdTrackDecoder : public Decoder {
public:
    // Nothing when the source cannot be opened or the track (from 0) is no audio track.
    static std::unique_ptr<CdTrackDecoder> open(const QString& source, int track);
    ~CdTrackDecoder() override;

    // Runs once, on the reading thread, when a sector cannot be read; the track reads no further. Set
    // before the first read.
    void setReadErrorHandler(std::function<void()> handler) { readError_ = std::move(handler); }

    int read(qint16* out, int frames) override;
    bool seek(qint64 frame) override;

private:
    CdTrackDecoder() = default;

    CdIo_t* cdio_ = nullptr;
    cdrom_drive_t* drive_ = nullptr;
    int firstSector_ = 0;
    qint64 pos_ = 0; // frame
    std::function<void()> readError_;
    QByteArray block_; // sectors read last
    int blockSector_ = -1;
    int blockSectors_ = 0;
};

} // namespace sonavi::audio
