/*
 * Turns one audio track into 16-bit stereo frames, four bytes each. open() checks the track's type
 * and sector range before it hands the handle to the paranoia interface, and leaves the position
 * at the track's start. read() copies out of a cached block of sectors and refills it when the
 * position falls outside; seek() just moves that position, so a jump within the block costs no
 * disc access.
 */
#include "platform/audio/cddecoder.h"

#include "platform/audio/cd.h"

#include <QString>
#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cstring>

namespace sonavi::audio {

namespace {
constexpr int kSectorBytes = CDIO_CD_FRAMESIZE_RAW;
constexpr int kBlockSectors = 16; // sectors read at once
} // namespace

std::unique_ptr<CdTrackDecoder> CdTrackDecoder::open(const QString& source, int track)
{
    std::unique_ptr<CdTrackDecoder> d(new CdTrackDecoder);
    d->cdio_ = cdio_open(source.toLocal8Bit().constData(), DRIVER_UNKNOWN);
    if (!d->cdio_)
        return nullptr;
    const int first = cdio_get_first_track_num(d->cdio_);
    const int count = cdio_get_num_tracks(d->cdio_);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || track < 0 || track >= count)
        return nullptr;
    // A disc's numbering need not start at 1: with first 3, track 0 is number 3.
    const track_t number = track_t(first + track);
    if (cdio_get_track_format(d->cdio_, number) != TRACK_FORMAT_AUDIO)
        return nullptr;
    const lsn_t start = cdio_get_track_lsn(d->cdio_, number);
    const lsn_t last = cdio_get_track_last_lsn(d->cdio_, number);
    if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start)
        return nullptr;
    char* messages = nullptr;
    d->drive_ = cdio_cddap_identify_cdio(d->cdio_, CDDA_MESSAGE_FORGETIT, &messages);
    cdio_cddap_free_messages(messages);
    // Every early return destroys d, whose destructor releases whatever was opened so far.
    if (!d->drive_ || cdio_cddap_open(d->drive_) != 0)
        return nullptr;
    d->firstSector_ = start;
    d->rate_ = 44100;
    d->channels_ = 2;
    // The last sector is inclusive: sectors 100 to 119 make 20.
    d->frames_ = qint64(last - start + 1) * kCdFramesPerSector;
    d->endsWhereDecodingEnds_ = false;
    return d;
}

CdTrackDecoder::~CdTrackDecoder()
{
    // The drive goes first, as it still refers to cdio_.
    if (drive_)
        cdio_cddap_close_no_free_cdio(drive_); // the handle below is ours to close
    if (cdio_)
        cdio_destroy(cdio_);
}

int CdTrackDecoder::read(qint16* out, int frames)
{
    int done = 0;
    while (done < frames && pos_ < frames_) {
        if (failed_)
            return -1;
        const int sector = firstSector_ + int(pos_ / kCdFramesPerSector);
        if (sector < blockSector_ || sector >= blockSector_ + blockSectors_) {
            const int left = int((frames_ - (qint64(sector - firstSector_) * kCdFramesPerSector)) / kCdFramesPerSector);
            // Stops at the track's end: 20 sectors read from the start come as 16, then 4.
            const int count = std::min(kBlockSectors, left);
            block_.resize(count * kSectorBytes);
            if (cdio_cddap_read(drive_, block_.data(), sector, count) != count) {
                // Stays set even after a seek, so later reads inside the track give -1 without
                // touching the disc or calling the handler again.
                failed_ = true;
                blockSectors_ = 0;
                if (readError_)
                    readError_();
                return -1;
            }
            blockSector_ = sector;
            blockSectors_ = count;
        }
        const qint64 blockStart = qint64(blockSector_ - firstSector_) * kCdFramesPerSector;
        const int offset = int(pos_ - blockStart);
        const int n = std::min(frames - done, blockSectors_ * kCdFramesPerSector - offset);
        std::memcpy(out + qint64(done) * 2, block_.constData() + qint64(offset) * 4, size_t(n) * 4);
        done += n;
        pos_ += n;
    }
    return done;
}

bool CdTrackDecoder::seek(qint64 frame)
{
    // The end itself is a valid target; read() then returns 0.
    if (frame < 0 || frame > frames_)
        return false;
    pos_ = frame;
    return true;
}

} // namespace sonavi::audio
