#pragma once

// CD drives and CD streams of the audio engine. A drive reads its table of contents and audio sectors
// through libcdio (a device path or a disc image, CUE, BIN, TOC or ISO, serves as its source); door, lock and
// tray go through MMC commands, which an image has none of. Tracks passed to the engine count from 0
// (the disc's first track is 0); data tracks do not play.

#include "platform/audio/audio.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileInfo;
class QTemporaryDir;
class QTemporaryFile;

namespace sonavi::audio {

class CdTrackDecoder;

inline constexpr quint32 kCdPlay = 0x50000;     // StreamCreateCd: a stream that plays
inline constexpr int kCdFramesPerSector = 588;  // stereo 16-bit frames in one 2352-byte audio sector

// The disc's table of contents; addresses are logical blocks (75 to a second, 0 = the start of the
// program area).
struct CdToc {
    int firstTrack = 1;
    QList<int> trackLba; // the start of each track, in disc order
    QList<bool> audio;   // whether the track holds audio
    int leadoutLba = 0;
    int trackCount() const { return int(trackLba.size()); }
};

// What a drive holds: no disc (or one that is not ready yet), a disc whose table of contents cannot be
// read, or a readable disc with its table.
enum class CdDiscState { NoDisc, Unreadable, Ready };
struct CdDisc {
    CdDiscState state = CdDiscState::NoDisc;
    std::optional<CdToc> toc; // only when Ready
};

// What a drive can do, as it reports it; zeros when it does not answer (an image never does).
struct CdDriveInfo {
    bool canOpen = false; // opens and closes its tray
    bool canLock = false; // locks its door
    int maxReadSpeed = 0; // KB/s
    int cacheSize = 0;    // KB
};

class CdDrive {
public:
    // Reads a TOC or CUE sheet of an image (and makes copies of our own beside it): made beside the window, as the
    // drive list is.
    CdDrive(QString source, QString description);
    virtual ~CdDrive();
    CdDrive(const CdDrive&) = delete;
    CdDrive& operator=(const CdDrive&) = delete;

    // The device path or the image file the drive reads.
    const QString& source() const { return source_; }
    // Vendor and model as the drive names itself; an image's file name.
    const QString& description() const { return description_; }
    // A disc image (by its file name's extension): no door, tray or drive figures.
    bool isImage() const { return image_; }
    // What libcdio opens: the source, or a TOC sheet of our own that names an ISO image, or names a TOC's
    // files by their whole paths, or a CUE sheet's copy beside a link, named like it, to the BIN it names.
    QString cdioSource() const;
    // False when a file of the image (its sheet, a file the sheet names) is a pipe, a device, a socket or a
    // folder: libcdio would wait in open() or read() for good. The drive then holds a disc that cannot be read.
    bool filesReadable() const;

    // Reads the image's files or asks the drive: beside the window, never on its thread.
    virtual CdDisc readDisc() const;
    // Nothing when no disc can be read.
    virtual std::optional<CdToc> toc() const { return readDisc().toc; }
    bool isReady() const { return toc().has_value(); }
    virtual bool setDoorLocked(bool locked);
    // Whether this program holds the door locked.
    virtual bool doorLocked() const { return lock_ != nullptr; }
    virtual CdDriveInfo info() const;
    virtual bool eject();
    virtual bool closeTray();
    // 1 open, 0 closed, -1 unknown.
    virtual int trayStatus() const;

private:
    void linkCueFile(const QFileInfo& cue);

    QString source_;
    QString description_;
    bool image_ = false;
    QStringList imageFiles_; // what libcdio opens of the image, besides copies of our own

    std::unique_ptr<QTemporaryFile> sheet_;
    std::unique_ptr<QTemporaryDir> cueFolder_;
    struct LockHandle;
    std::unique_ptr<LockHandle> lock_; // the door stays locked while its handle is open
};

using CdDriveList = std::vector<std::shared_ptr<CdDrive>>;

// The machine's CD drives (libcdio's device list) followed by the disc images named in SONAVI_CD_IMAGES
// (paths separated by ':'). It looks at the device nodes and reads the images' sheets: called beside the window.
CdDriveList cdDrives();
// The images a SONAVI_CD_IMAGES value names, in its order.
CdDriveList cdImageDrives(const QString& paths);
// Makes the relative entries of SONAVI_CD_IMAGES whole paths from the current folder: called at the start,
// before the program moves to its own folder.
void anchorCdImages();
// Removes the folders that drives over CUE sheets of killed runs left in the temporary folder: only folders of
// the drives' own names whose process is gone, that hold a drive's mark and nothing but what a drive puts there.
void removeCueFoldersOfGoneRuns();
// Where a user of the drives takes its list from: cdDrives, or a test's drives.
using CdDriveSource = std::function<CdDriveList()>;

// Audio track `track` (from 0) of the drive's disc, opened for reading; nothing when the disc or the track fail.
// The open reads the image's files and probes sectors of several tracks: a disc that answers late, or an image on a
// share whose server is gone, holds it for as long. Called beside the window, never on its thread.
std::unique_ptr<CdTrackDecoder> openCdTrack(const CdDrive& drive, int track);
// A stream of an opened track, 44100 Hz stereo. flags: kCdPlay, or kStreamDecode for a stream that is only read.
// 0 when the track or the engine fail. A read error ends the stream and fires its kSyncCdError syncs on the GUI
// thread.
Handle StreamCreateCd(std::unique_ptr<CdTrackDecoder> track, quint32 flags);
// Both at once, for a caller that may wait (a worker).
Handle StreamCreateCd(const CdDrive& drive, int track, quint32 flags);

} // namespace sonavi::audio
