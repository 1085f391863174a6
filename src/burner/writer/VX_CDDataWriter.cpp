/*
 * Burns a project to an empty CD as one data track and, outside test mode, closes track and
 * session. WriteISOtoCD claims the drive and calls burn, which checks the medium with prepare, has
 * a worker build the image header, and lets burnHeader stream the sources through writeSources
 * before finishTrack closes up. writeSources needs startLBA_ and totalSectors_ set beforehand,
 * since writeBuffer works out its percentage from them. Events run between chunks, so bCancel can
 * change in the middle of a burn. Success is 10 and not 0, so results are compared with it by
 * name.
 */
#include "writer/VX_CDDataWriter.h"

#include "mmc/VX_CDInfo.h"
#include "mmc/VX_DriveInfo.h"
#include "mmc/replybytes.h"
#include "util/besidehost.h"
#include "util/discutil.h"
#include "writer/VX_WriteParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <array>
#include <cmath>
#include <memory>
#include <mutex>

namespace discwright {

namespace {
qint64 sectorsOf(qint64 bytes)
{
    // Rounds up to whole sectors: 2048 bytes give 1, 2049 give 2. An empty file still takes one
    // sector, which the reader fills with zeros.
    return bytes <= 0 ? 1 : (bytes + VX_CDDataWriter::kSector - 1) / VX_CDDataWriter::kSector;
}
} // namespace

VX_CDDataWriter::DriveClaim::DriveClaim(clsCDROM& transport, const QString& id)
    : t_(transport), id_(id), access_(transport.ClaimDrive(id))
{
}

VX_CDDataWriter::DriveClaim::~DriveClaim()
{
    if (access_ == BurnAccess::Granted)
        t_.ReleaseDrive(id_);
}

int VX_CDDataWriter::DriveClaim::result() const
{
    switch (access_) {
    case BurnAccess::Granted: return Success;
    case BurnAccess::ReadOnly: return NoWriteAccess;
    case BurnAccess::InUse: return DriveInUse;
    }
    return DriveInUse;
}

VX_CDDataWriter::VX_CDDataWriter(clsCDROM& transport, QObject* parent)
    : QObject(parent), t_(transport), tempDir_(GetTempDir())
{
}

void VX_CDDataWriter::setTempDir(const QString& dir)
{
    tempDir_ = dir;
    if (!tempDir_.endsWith(u'/'))
        tempDir_ += u'/';
}

void VX_CDDataWriter::setISOClass(VX_ISO9660Writer* iso)
{
    if (iso_)
        disconnect(iso_, nullptr, this, nullptr);
    iso_ = iso;
    if (iso_)
        connect(iso_, &VX_ISO9660Writer::Progress, this, &VX_CDDataWriter::ISOProgress);
}

void VX_CDDataWriter::letEventsRun()
{
    t_.LetEventsRun();
}

bool VX_CDDataWriter::CloseLastSession(const QString& id, bool finalize)
{
    VX_WriteParams page(t_);
    // ExtractData is not called here, so the fields not set below, TestMode and BURNProof among
    // them, are sent as the class defaults and not as the drive reported them.
    if (!page.GetData(id))
        return false;
    page.Multisession = finalize ? 0 : 3;
    page.SessionFormat = 0;
    page.DataBlockType = 8;
    page.WriteType = 1;
    page.TrackMode = 4;
    page.Copy = page.FixedPacket = page.LinkSizeValid = false;
    page.AudioPauseLength = 150;
    page.ApplicationCode = 0;
    page.LinkSize = 0;
    if (!page.SendData(id))
        return false;
    return modMMC(t_).CloseTrackSession(id, 2, 0);
}

int VX_CDDataWriter::PollUnitReady(const QString& id)
{
    // Six zero bytes are TEST UNIT READY. If it fails the answer is 0 at once; only the second
    // command can report a busy drive.
    const quint8 tur[6] {};
    if (!t_.ExecCMD(id, tur, 6, false, DataDir::In, nullptr, 0, 5))
        return 0;
    quint8 info[30] {};
    const quint8 rdi[10] {0x51, 0, 0, 0, 0, 0, 0, 0, 4, 0};
    if (t_.ExecCMD(id, rdi, 10, false, DataDir::In, info, 30, 5))
        return 1;
    return (t_.LastSK() == 2 && t_.LastASC() == 0x0C) ? 2 : 0;
}

int VX_CDDataWriter::WriteISOtoCD(const QString& id)
{
    if (!iso_)
        return IsoCreationFailed;
    // A drive the user may only read, or one that is mounted, is refused before anything is sent to it.
    const DriveClaim claim(t_, id);
    if (claim.result() != Success)
        return claim.result();
    return burn(id);
}

namespace {

// The burn's steps on the user's files, on a worker: the project's files that are missing, or the image header
// made for them in a folder only this user can enter.
struct HeaderImage {
    QStringList missing;
    QString folder; // "" when none was made
    QString path;
    qint64 bytes = 0; // 0 when the header could not be made
    // The burn has stopped waiting for it (the host ends): the worker clears up what it made.
    std::mutex mutex;
    // made and abandoned are set under the mutex so that exactly one side clears up: if the worker
    // is done first, burn sees made and calls remove; if burn gives up first, the worker sees
    // abandoned and does it.
    bool made = false;
    bool abandoned = false;

    void make(const VX_ISO9660Writer::Snapshot& project, const QString& tempDir, bool onlyHeader)
    {
        const QStringList local = project.project.GetLocalFiles();
        for (qsizetype i = 1; i < local.size(); ++i) {
            if (!PathExists(local[i]))
                missing << local[i];
        }
        if (!missing.isEmpty())
            return;
        folder = MakePrivateTempDir(tempDir);
        if (folder.isEmpty())
            return;
        path = QDir(folder).filePath(QStringLiteral("temp.iso"));
        // The builder refuses a file whose size or time has changed since it was added: its header would not
        // fit it.
        VX_ISO9660Writer image(project);
        // bytes is set only when both steps succeed; left at 0 it makes burnHeader return
        // IsoCreationFailed.
        if (CreateFileExclusive(path) && image.CreateISO(path, onlyHeader))
            bytes = QFileInfo(path).size();
    }
    // Both go when the burn ends.
    void remove() const
    {
        if (folder.isEmpty())
            return;
        // The file goes first, since rmdir removes only an empty folder.
        QFile::remove(path);
        QDir().rmdir(folder);
    }
};

} // namespace

int VX_CDDataWriter::prepare(const QString& id, Disc& out)
{
    VX_CDInfo disc(t_);
    if (!disc.GetInfo(id))
        return InvalidMedium;
    if (disc.MediaType() != MediaCdR && disc.MediaType() != MediaCdRw)
        return InvalidMedium;
    if (disc.MediaStatus() == 2)
        return DiscNotEmpty;
    out.tracks = disc.Tracks();
    out.sessions = disc.Sessions();

    VX_DriveInfo drive(t_);
    drive.GetInfo(id);

    VX_WriteParams page(t_);
    if (!page.GetData(id))
        return BadWriteParameters;
    // Decoding first keeps what is not set below, such as the packet size, the catalog bytes and
    // the vendor bytes, as the drive gave it.
    page.ExtractData();
    page.TestMode = TestMode;
    page.Multisession = NextSessionAllowed ? 3 : 0;
    page.SessionFormat = 0;
    page.DataBlockType = 8;
    page.WriteType = 1;
    page.TrackMode = 4;
    page.Copy = false;
    page.FixedPacket = false;
    page.LinkSizeValid = false;
    page.AudioPauseLength = 150;
    page.ApplicationCode = 0;
    page.LinkSize = 0;
    // A drive without underrun protection refuses a page that asks for it.
    page.BURNProof = underrunProtectionReported(id, drive.WriteCapabilities());
    if (!page.SendData(id))
        return BadWriteParameters;
    return Success;
}

bool VX_CDDataWriter::underrunProtectionReported(const QString& id, int writeCapabilities)
{
    if (writeCapabilities & WriteBufferUnderrunProtection)
        return true;
    // Or the BUF bit of the CD Track at Once feature.
    std::array<quint8, 16> reply {};
    if (!modMMC(t_).GetConfiguration(id, 0x2D, 2, reply))
        return false;
    // The reply is an 8-byte header and then the feature: its code in bytes 8 and 9, its own data
    // from byte 12. The code is compared because a drive without the feature can answer with the
    // header alone.
    const ReplyBytes feature(reply, t_.LastTransferred());
    return feature.be16(8) == 0x2D && feature.bit(12, 6);
}

int VX_CDDataWriter::startAddress(const QString& id, int tracks, qint64 sectors, quint32& start)
{
    std::array<quint8, 36> track {};
    if (!modMMC(t_).ReadTrackInformation(id, 1, tracks, track) || t_.LastTransferred() < 28)
        return NoTrackInformation;
    // The image counts its sectors from 0: it can only go where the disc is still empty.
    if (!(track[7] & 0x01))
        return DiscNotEmpty;
    start = quint32(track[12]) << 24 | quint32(track[13]) << 16 | quint32(track[14]) << 8 | track[15];
    if (start != 0)
        return DiscNotEmpty;
    // Big-endian count of free sectors: 00 05 7E 40 is 360000, so an image of 360000 sectors fits
    // and one of 360001 gives InvalidMedium.
    const qint64 freeBlocks = qint64(quint32(track[16]) << 24 | quint32(track[17]) << 16 | quint32(track[18]) << 8
                                     | track[19]);
    return sectors > freeBlocks ? InvalidMedium : Success;
}

int VX_CDDataWriter::finishTrack(const QString& id, bool written, bool cancelled, const Disc& disc)
{
    modMMC mmc(t_);
    int result = Success;
    if (!mmc.SyncCache(id)) {
        result = SyncCacheFailed;
    } else {
        while (PollUnitReady(id) == 2) {
            t_.Sleep(2000);
            letEventsRun();
        }
        // A test burn, or one cancelled before its first sector, has no track to close.
        if (!TestMode && written) {
            emit ClosingSession();
            const bool trackClosed = mmc.CloseTrackSession(id, 1, disc.tracks);
            // The session close is tried even when the track close failed, and its failure is the
            // one reported if both fail.
            const bool sessionClosed = mmc.CloseTrackSession(id, 2, disc.sessions);
            result = !sessionClosed ? CloseSessionFailed : !trackClosed ? CloseTrackFailed : Success;
        }
    }
    // Cancelled replaces only Success, so a failed flush or close is still reported after a
    // cancel.
    return cancelled && result == Success ? Cancelled : result;
}

void VX_CDDataWriter::failedWrite(const QString& id)
{
    modMMC mmc(t_);
    mmc.SyncCache(id);
    // Unlocked before the eject, because a drive whose medium is locked refuses to open.
    mmc.UnlockMedium(id);
    if (EjectAfterWrite)
        mmc.EjectMedium(id);
}

int VX_CDDataWriter::burn(const QString& id)
{
    Disc disc;
    if (const int r = prepare(id, disc); r != Success)
        return r;
    emit CheckForFiles();
    // The project as the burn starts: the header describes its files, and they follow it on the disc.
    const VX_ISO9660Writer::Snapshot project = iso_->snapshot();
    auto header = std::make_shared<HeaderImage>();
    // The worker gets copies and a shared pointer, and no reference to this object, because it may
    // still be running after burn has returned.
    const bool answered = waitWhileHostAnswers(
        [header, project, tempDir = tempDir_, onlyHeader = OnTheFly] {
            header->make(project, tempDir, onlyHeader);
            const std::lock_guard lock(header->mutex);
            header->made = true;
            if (header->abandoned)
                header->remove();
        });
    if (!answered) {
        bool made = false;
        {
            const std::lock_guard lock(header->mutex);
            header->abandoned = true;
            made = header->made;
        }
        if (made)
            waitWhileHostAnswers([header] { header->remove(); });
        return IsoCreationFailed;
    }
    if (!header->missing.isEmpty()) {
        emit FilesMissing(header->missing << QString());
        return FileAccess;
    }
    const int result = burnHeader(id, disc, project.project.files(), header->path, header->bytes);
    waitWhileHostAnswers([header] { header->remove(); });
    return result;
}

int VX_CDDataWriter::burnHeader(const QString& id, const Disc& disc, const QList<IsoFileEntry>& files,
                                 const QString& imagePath, qint64 headerBytes)
{
    modMMC mmc(t_);
    if (headerBytes <= 0 || headerBytes % kSector != 0)
        return IsoCreationFailed;
    QList<BurnSource> sources {BurnSource {imagePath, headerBytes, headerBytes / kSector}};
    if (OnTheFly) {
        // Each file as the image lays it out: its recorded size, in whole sectors.
        for (const IsoFileEntry& file : files)
            sources << BurnSource {file.localPath(), file.size, sectorsOf(file.size)};
    }
    // A header of 24 sectors with files of 5000 and 0 bytes gives 24 + 3 + 1 = 28. The sum is at
    // least 1, as the division in writeBuffer needs, because the header fills one sector or more.
    totalSectors_ = 0;
    for (const BurnSource& s : sources)
        totalSectors_ += s.sectors;

    if (const int r = startAddress(id, disc.tracks, totalSectors_, startLBA_); r != Success)
        return r;

    emit StartWriting();
    quint32 lba = startLBA_;
    const int r = writeSources(id, sources, lba);
    if (r == WriteFailed) {
        failedWrite(id);
        return WriteFailed;
    }
    if (r != Success)
        return r;
    // Read before finishTrack, whose waiting runs events: a Cancel that comes during the closing
    // no longer changes the result.
    const bool cancelled = bCancel;
    emit WriteProgress(100);
    const int result = finishTrack(id, lba != startLBA_, cancelled, disc);
    emit Finished();
    mmc.UnlockMedium(id);
    if (cancelled || EjectAfterWrite)
        mmc.EjectMedium(id);
    return result;
}

void VX_CDDataWriter::Cancel()
{
    bCancel = true;
    if (reading_)
        reading_->stopWaiting();
}

int VX_CDDataWriter::writeSources(const QString& id, const QList<BurnSource>& sources, quint32& lba)
{
    // The worker reads the next buffers while this thread hands the current one to the drive.
    SourceReader reader(sources, kBufferSize, kReadAheadBuffers);
    reading_ = &reader;
    // Declared after reader and so run before its destructor: reading_ is never left pointing at a
    // dead reader.
    const auto readerGone = qScopeGuard([this] { reading_ = nullptr; });
    while (!bCancel) {
        const SourceReader::Block* block = reader.next();
        // The host ended while a read held the next block: the disc does not hold the image.
        if (!block && reader.cutShort())
            return FileAccess;
        // No block without cutShort means the sources are used up or Cancel stopped the wait; the
        // caller tells the two apart by bCancel.
        if (!block)
            break;
        if (block->failed)
            return FileAccess;
        if (!writeBuffer(id, block->data, lba))
            return WriteFailed;
    }
    return Success;
}

bool VX_CDDataWriter::writeBuffer(const QString& id, std::span<quint8> data, quint32& lba)
{
    modMMC mmc(t_);
    const quint32 start = lba;
    const quint32 sectors = quint32(data.size() / kSector);
    while (lba < start + sectors) {
        // A full 4 MiB buffer holds 2048 sectors: 102 chunks of 20 and one of 8. The short one
        // reports no progress and runs no events.
        const quint32 n = std::min<quint32>(kChunk, start + sectors - lba);
        std::span<quint8> chunk = data.subspan(size_t(lba - start) * kSector, size_t(n) * kSector);
        if (!mmc.WriteBlocksWithRetry(id, lba, quint16(n), chunk))
            return false;
        if (n == kChunk) {
            // lba still stands at the start of the chunk just written: a chunk that begins 500
            // sectors into 1000 reports 50.
            emit WriteProgress(int(std::nearbyint(double(lba - startLBA_) / double(totalSectors_) * 100.0)));
            letEventsRun();
        }
        // Moved only after a successful write, so a caller can compare lba with the start to learn
        // whether any chunk was written.
        lba += n;
    }
    return true;
}

} // namespace discwright
