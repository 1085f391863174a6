#include "platform/audio/cd.h"

#include "core/leftovernote.h"
#include "core/regularfile.h"
#include "platform/audio/cddecoder.h"
#include "platform/audio/device.h"
#include "platform/audio/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cdio/cdio.h>
#include <cdio/mmc.h>
#include <cdio/logging.h>
#include <cdio/memory.h>
#include <cdio/mmc_ll_cmds.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavi::audio {

namespace cddrive {
struct CdioCloser {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};
} // namespace cddrive
using CdioPtr = std::unique_ptr<CdIo_t, cddrive::CdioCloser>;

namespace {

// libcdio's own handler ends the process on an error: ours passes its errors on to the program's log, and
// an image it cannot read is a drive without a readable disc.
void cdioLog(cdio_log_level_t level, const char message[])
{
    if (level >= cdio_loglevel_default)
        qWarning("libcdio: %s", message);
}

void routeCdioLog()
{
    cdio_loglevel_default = CDIO_LOG_ERROR; // an image's layout notes are no errors of ours
    cdio_log_set_handler(cdioLog);
}

// A sheet is a few kilobytes; whatever is past this is no sheet.
constexpr qint64 kMaxSheetBytes = 1 << 20;

// The first max bytes of the regular file at path; nothing for a pipe, a device or a socket, which are opened
// without waiting for a writer and refused.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 max)
{
    const int fd = core::openRegularFile(QFile::encodeName(path).constData());
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    QFile file;
    if (file.open(fd, QIODevice::ReadOnly))
        bytes = file.read(max);
    ::close(fd);
    return bytes;
}

// Whether libcdio may open path: a regular file, or nothing (it then fails by itself). A pipe would hold it
// in open() for good, a device or a socket in its reads.
bool mayReachLibcdio(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(info.st_mode);
}

bool isTocFileKeyword(const QByteArray& word)
{
    return word == "FILE" || word == "AUDIOFILE" || word == "DATAFILE";
}

// The TOC sheet with each relative file name made absolute against folder (libcdio takes them from the
// current folder, cdrdao from the sheet's); strings that name no file and comments stay as they are. The files
// named are added to files.
QByteArray tocWithAbsoluteFiles(const QByteArray& toc, const QString& folder, QStringList& files)
{
    QByteArray base = QFile::encodeName(folder);
    base.replace('\\', "\\\\").replace('"', "\\\"");
    QByteArray out;
    bool fileNext = false; // the string after FILE, AUDIOFILE or DATAFILE names a file
    for (qsizetype i = 0; i < toc.size();) {
        const char c = toc[i];
        if (c == '/' && toc.mid(i, 2) == "//") {
            const qsizetype end = toc.indexOf('\n', i);
            const qsizetype stop = end < 0 ? toc.size() : end;
            out += toc.mid(i, stop - i);
            i = stop;
        } else if (c == '"') {
            qsizetype end = i + 1;
            while (end < toc.size() && toc[end] != '"')
                end += toc[end] == '\\' ? 2 : 1;
            const QByteArray name = toc.mid(i + 1, end - i - 1);
            out += '"';
            if (fileNext && !name.startsWith('/'))
                out += base + '/';
            out += name + '"';
            if (fileNext) {
                QByteArray plain = name;
                plain.replace("\\\"", "\"").replace("\\\\", "\\");
                files << QFileInfo(QDir(folder), QFile::decodeName(plain)).absoluteFilePath();
            }
            fileNext = false;
            i = end + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            qsizetype end = i;
            while (end < toc.size() && (std::isalnum(static_cast<unsigned char>(toc[end])) || toc[end] == '_'))
                ++end;
            const QByteArray word = toc.mid(i, end - i);
            fileNext = isTocFileKeyword(word);
            out += word;
            i = end;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c)))
                fileNext = false;
            out += c;
            ++i;
        }
    }
    return out;
}

// The file the first FILE entry of a CUE sheet names, as it stands in the sheet; "" when there is none.
QString cueFileEntry(const QByteArray& sheet)
{
    for (const QByteArray& raw : sheet.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.size() < 5 || qstrnicmp(line.constData(), "FILE", 4) != 0 || !std::isspace(uchar(line[4])))
            continue;
        const QByteArray rest = line.mid(5).trimmed();
        if (rest.startsWith('"')) {
            const qsizetype close = rest.indexOf('"', 1);
            return close > 1 ? QFile::decodeName(rest.mid(1, close - 1)) : QString();
        }
        const auto space = std::find_if(rest.begin(), rest.end(), [](char c) { return std::isspace(uchar(c)); });
        return QFile::decodeName(rest.left(space - rest.begin()));
    }
    return {};
}

CdioPtr openSource(const QString& source)
{
    return CdioPtr(cdio_open(source.toLocal8Bit().constData(), DRIVER_UNKNOWN));
}

QString hardwareName(const char* device)
{
    CdioPtr p(cdio_open(device, DRIVER_DEVICE));
    cdio_hwinfo_t info {};
    if (!p || !cdio_get_hwinfo(p.get(), &info))
        return {};
    return (QString::fromLatin1(info.psz_vendor).trimmed() + QLatin1Char(' ') +
            QString::fromLatin1(info.psz_model).trimmed()).trimmed();
}

// The table of contents of an opened source; nothing when it cannot be read. A track that starts before the
// disc or after its lead-out (a sheet whose INDEX cannot be read gives -150 or -1) is no table that can be read.
std::optional<CdToc> readToc(CdIo_t* p)
{
    const track_t first = cdio_get_first_track_num(p);
    const track_t count = cdio_get_num_tracks(p);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return std::nullopt;
    CdToc toc;
    toc.firstTrack = first;
    for (track_t t = first; t < first + count; ++t) {
        const lsn_t lsn = cdio_get_track_lsn(p, t);
        if (lsn == CDIO_INVALID_LSN)
            return std::nullopt;
        toc.trackLba.append(lsn);
        toc.audio.append(cdio_get_track_format(p, t) == TRACK_FORMAT_AUDIO);
    }
    const lsn_t leadout = cdio_get_track_lsn(p, CDIO_CDROM_LEADOUT_TRACK);
    if (leadout == CDIO_INVALID_LSN ||
        std::any_of(toc.trackLba.begin(), toc.trackLba.end(), [leadout](int lba) { return lba < 0 || lba > leadout; }))
        return std::nullopt;
    toc.leadoutLba = leadout;
    return toc;
}

// TEST UNIT READY answered without a sense key beyond "recovered": a disc is in and spun up.
bool unitReady(const CdIo_t* p)
{
    if (mmc_test_unit_ready(p, 0) != DRIVER_OP_SUCCESS)
        return false;
    cdio_mmc_request_sense_t* sense = nullptr;
    const int bytes = mmc_last_cmd_sense(p, &sense);
    const bool ready = bytes < 3 || !sense || sense->sense_key <= 1;
    cdio_free(sense);
    return ready;
}

// A drive's folder over a CUE sheet holds its mark, made first, the sheet's copy and the link to its BIN.
const QString kCueFolderMark = QStringLiteral(".sonavi-cue");
constexpr char kCueFolderMarkText[] = "sonavi cue folder 1\n";

// Whether the folder at path holds the mark and nothing but what a drive puts there: anything else in it is
// someone else's, and the folder stays whole.
bool holdsJustADrivesFiles(const QString& path)
{
    bool marked = false;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name == kCueFolderMark)
            marked = !entry.isSymLink() &&
                     readRegularFile(entry.filePath(), sizeof kCueFolderMarkText) == QByteArray(kCueFolderMarkText);
        else if (name == QLatin1String("disc.cue") ? entry.isSymLink() || !entry.isFile()
                 : name == QLatin1String("disc.bin") ? !entry.isSymLink()
                                                     : true)
            return false;
    }
    return marked;
}

// Removes a drive's folder over a CUE sheet by the names a drive gives its files: the link to the BIN goes as a link,
// and nothing looks at the file it leads to (a share whose server is gone would hold that look).
void removeCueFolder(const QString& path)
{
    QDir folder(path);
    folder.remove(QStringLiteral("disc.cue"));
    folder.remove(QStringLiteral("disc.bin"));
    folder.remove(kCueFolderMark);
    folder.rmdir(path);
}

} // namespace

struct CdDrive::LockHandle {
    CdioPtr cdio;
};

CdDrive::CdDrive(QString source, QString description)
    : source_(std::move(source)), description_(std::move(description))
{
    routeCdioLog();
    const QFileInfo file(source_);
    const QString suffix = file.suffix().toLower();
    image_ = suffix == QLatin1String("cue") || suffix == QLatin1String("toc") || suffix == QLatin1String("iso") ||
             suffix == QLatin1String("bin");
    if (image_)
        imageFiles_ << file.absoluteFilePath();
    QByteArray sheet;
    if (suffix == QLatin1String("iso")) {
        // libcdio reads a bare ISO only as the data track of a TOC sheet.
        sheet = "CD_ROM\nTRACK MODE1\nDATAFILE \"" + QFile::encodeName(file.absoluteFilePath()) + "\"\n";
    } else if (suffix == QLatin1String("toc")) {
        if (const std::optional<QByteArray> toc = readRegularFile(source_, kMaxSheetBytes))
            sheet = tocWithAbsoluteFiles(*toc, file.absolutePath(), imageFiles_);
    } else if (suffix == QLatin1String("cue")) {
        linkCueFile(file);
    } else if (image_) {
        // A BIN is read through the CUE sheet named like it.
        const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
        imageFiles_ << base + QStringLiteral(".cue") << base + QStringLiteral(".CUE");
    }
    if (sheet.isEmpty())
        return;
    sheet_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/sonavi-XXXXXX.toc"));
    if (sheet_->open()) {
        sheet_->write(sheet);
        sheet_->close();
    }
}

CdDrive::~CdDrive()
{
    if (cueFolder_)
        removeCueFolder(cueFolder_->path());
}

void CdDrive::linkCueFile(const QFileInfo& cue)
{
    // libcdio reads a CUE sheet's sectors from the BIN named like the sheet, whatever its FILE entry says:
    // a copy of the sheet in a folder of our own, beside a link of that name to the file the entry names
    // (from the sheet's folder), reads as the sheet says. Only read: the link is all that is made. The folder's
    // name carries the process id, and its mark is made first, so that the next start removes what a killed run
    // left and nothing else.
    const QString named = cue.absolutePath() + QLatin1Char('/') + cue.completeBaseName() + QStringLiteral(".bin");
    const std::optional<QByteArray> sheet = readRegularFile(cue.absoluteFilePath(), kMaxSheetBytes);
    const QString entry = sheet ? cueFileEntry(*sheet) : QString();
    const QString bin = QFileInfo(cue.absoluteDir(), entry).absoluteFilePath();
    if (entry.isEmpty() || QDir::cleanPath(bin) == QDir::cleanPath(named)) {
        imageFiles_ << named;
        return;
    }
    imageFiles_ << bin;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sonavi-cue-") +
                                                  QString::number(QCoreApplication::applicationPid()) +
                                                  QStringLiteral("-XXXXXX"));
    // Qt's removal would look at the BIN through the link.
    folder->setAutoRemove(false);
    QFile mark(folder->filePath(kCueFolderMark));
    QFile copy(folder->filePath(QStringLiteral("disc.cue")));
    if (!folder->isValid() || !mark.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        mark.write(kCueFolderMarkText) != qint64(sizeof kCueFolderMarkText - 1) || !copy.open(QIODevice::WriteOnly) ||
        copy.write(*sheet) != sheet->size() ||
        !QFile::link(bin, folder->filePath(QStringLiteral("disc.bin")))) {
        if (folder->isValid())
            removeCueFolder(folder->path());
        imageFiles_ << named;
        return;
    }
    copy.close();
    cueFolder_ = std::move(folder);
}

QString CdDrive::cdioSource() const
{
    if (cueFolder_)
        return cueFolder_->filePath(QStringLiteral("disc.cue"));
    return sheet_ ? sheet_->fileName() : source_;
}

bool CdDrive::filesReadable() const
{
    return std::all_of(imageFiles_.begin(), imageFiles_.end(), mayReachLibcdio);
}

CdDisc CdDrive::readDisc() const
{
    CdDisc disc;
    if (image_ && !QFileInfo::exists(source_))
        return disc; // an image that is not there is an empty drive
    if (!filesReadable()) {
        disc.state = CdDiscState::Unreadable;
        return disc;
    }
    CdioPtr p = openSource(cdioSource());
    if (p)
        disc.toc = readToc(p.get());
    if (disc.toc)
        disc.state = CdDiscState::Ready;
    // A drive holds a disc it cannot read only when it says it is ready; one spinning up is not ready yet.
    else if (image_ || (p && unitReady(p.get())))
        disc.state = CdDiscState::Unreadable;
    return disc;
}

bool CdDrive::setDoorLocked(bool locked)
{
    if (image_)
        return !locked;
    if (!locked) {
        if (!lock_)
            return true;
        const bool ok = mmc_prevent_allow_medium_removal(lock_->cdio.get(), false, false, 0) == DRIVER_OP_SUCCESS;
        lock_.reset();
        return ok;
    }
    auto handle = std::make_unique<LockHandle>(LockHandle {openSource(source_)});
    if (!handle->cdio || mmc_prevent_allow_medium_removal(handle->cdio.get(), false, true, 0) != DRIVER_OP_SUCCESS)
        return false;
    lock_ = std::move(handle);
    return true;
}

bool CdDrive::eject()
{
    return !image_ && cdio_eject_media_drive(source_.toLocal8Bit().constData()) == DRIVER_OP_SUCCESS;
}

bool CdDrive::closeTray()
{
    driver_id_t driver = DRIVER_DEVICE;
    return !image_ && cdio_close_tray(source_.toLocal8Bit().constData(), &driver) == DRIVER_OP_SUCCESS;
}

CdDriveInfo CdDrive::info() const
{
    CdDriveInfo info;
    if (image_)
        return info;
    cdio_drive_read_cap_t read = 0;
    cdio_drive_write_cap_t write = 0;
    cdio_drive_misc_cap_t misc = 0;
    cdio_get_drive_cap_dev(source_.toLocal8Bit().constData(), &read, &write, &misc);
    if (misc != CDIO_DRIVE_CAP_ERROR && misc != CDIO_DRIVE_CAP_UNKNOWN) {
        info.canOpen = (misc & CDIO_DRIVE_CAP_MISC_CLOSE_TRAY) && (misc & CDIO_DRIVE_CAP_MISC_EJECT);
        info.canLock = misc & CDIO_DRIVE_CAP_MISC_LOCK;
    }
    // The capabilities page (0x2A) holds the maximum read speed and the buffer size, both big-endian.
    CdioPtr p = openSource(source_);
    unsigned char page[64] {};
    if (p && mmc_mode_sense_10(p.get(), page, sizeof page, CDIO_MMC_CAPABILITIES_PAGE) == DRIVER_OP_SUCCESS) {
        const unsigned char* caps = page + 8; // after the mode parameter header
        if ((caps[0] & 0x3F) == CDIO_MMC_CAPABILITIES_PAGE) {
            info.maxReadSpeed = caps[8] << 8 | caps[9];
            info.cacheSize = caps[12] << 8 | caps[13];
        }
    }
    return info;
}

int CdDrive::trayStatus() const
{
    if (image_)
        return -1;
    CdioPtr p = openSource(source_);
    if (!p)
        return -1;
    const int status = mmc_get_tray_status(p.get());
    return status == 0 || status == 1 ? status : -1;
}

CdDriveList cdDrives()
{
    routeCdioLog();
    CdDriveList drives;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    for (char** d = devices; d && *d; ++d)
        drives.push_back(std::make_shared<CdDrive>(QString::fromLocal8Bit(*d), hardwareName(*d)));
    cdio_free_device_list(devices);
    for (auto& image : cdImageDrives(qEnvironmentVariable("SONAVI_CD_IMAGES")))
        drives.push_back(std::move(image));
    return drives;
}

CdDriveList cdImageDrives(const QString& paths)
{
    CdDriveList drives;
    for (const QString& path : paths.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo file(path);
        drives.push_back(std::make_shared<CdDrive>(file.absoluteFilePath(), file.fileName()));
    }
    return drives;
}

void removeCueFoldersOfGoneRuns()
{
    static const QRegularExpression ours(QStringLiteral("\\Asonavi-cue-([0-9]{1,10})-[A-Za-z0-9]{6}\\z"));
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = ours.match(name);
        const QString path = temp.filePath(name);
        struct stat info {};
        if (!match.hasMatch() || ::lstat(QFile::encodeName(path).constData(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || !processGone(match.captured(1).toLongLong()) ||
            !holdsJustADrivesFiles(path))
            continue;
        removeCueFolder(path);
    }
}

void anchorCdImages()
{
    QStringList paths;
    for (const QString& path : qEnvironmentVariable("SONAVI_CD_IMAGES").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        paths << QFileInfo(path).absoluteFilePath();
    if (!paths.isEmpty())
        qputenv("SONAVI_CD_IMAGES", QFile::encodeName(paths.join(QLatin1Char(':'))));
}

std::unique_ptr<CdTrackDecoder> openCdTrack(const CdDrive& drive, int track)
{
    if (!drive.filesReadable())
        return nullptr;
    return CdTrackDecoder::open(drive.cdioSource(), track);
}

Handle StreamCreateCd(std::unique_ptr<CdTrackDecoder> track, quint32 flags)
{
    if (!track)
        return 0;
    CdTrackDecoder* reader = track.get();
    return Engine::instance().addDecoderStream(std::move(track), flags & kStreamDecode, [reader](Handle handle) {
        reader->setReadErrorHandler([handle] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [handle] { Engine::instance().deliverSyncs(handle, kSyncCdError, 1); },
                    Qt::QueuedConnection);
        });
    });
}

Handle StreamCreateCd(const CdDrive& drive, int track, quint32 flags)
{
    if (!withDevice(false, [](Engine&, Device&) { return true; }))
        return 0;
    return StreamCreateCd(openCdTrack(drive, track), flags);
}

} // namespace sonavi::audio
