/*
 * Burns a finished image file to an empty CD through engine_, a VX_CDDataWriter whose private
 * steps it calls in order: prepare, startAddress, writeSources, finishTrack. The drive is claimed
 * here, and StartWriting and Finished are emitted here, while progress and session closing are
 * passed on from engine_. bCancel is a reference to the engine's own flag.
 */
#include "writer/VX_CDISOWriter.h"

#include "mmc/modMMC.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace discwright {

VX_CDISOWriter::VX_CDISOWriter(clsCDROM& transport, QObject* parent)
    : QObject(parent), t_(transport), engine_(transport)
{
    connect(&engine_, &VX_CDDataWriter::WriteProgress, this, &VX_CDISOWriter::Progress);
    connect(&engine_, &VX_CDDataWriter::ClosingSession, this, &VX_CDISOWriter::ClosingSession);
}

bool VX_CDISOWriter::CloseLastSession(const QString& id)
{
    return engine_.CloseLastSession(id, true);
}

int VX_CDISOWriter::WriteISOtoCD(const QString& id)
{
    // A Cancel belongs to one burn.
    const auto clear = qScopeGuard([this] { bCancel = false; });
    const QFileInfo image(isoFile_);
    if (!image.isFile() || image.size() < kMinImageBytes)
        return Result::FileAccess;
    // Rounded up: 34817 bytes are 18 sectors, and the reader fills the rest of the last one with
    // zeros.
    const qint64 sectors = (image.size() + VX_CDDataWriter::kSector - 1) / VX_CDDataWriter::kSector;
    const VX_CDDataWriter::DriveClaim claim(t_, id);
    if (claim.result() != Result::Success)
        return claim.result();

    engine_.TestMode = TestMode;
    engine_.NextSessionAllowed = NextSessionAllowed;
    engine_.EjectAfterWrite = EjectAfterWrite;
    VX_CDDataWriter::Disc disc;
    if (const int r = engine_.prepare(id, disc); r != Result::Success)
        return r;
    quint32 start = 0;
    if (const int r = engine_.startAddress(id, disc.tracks, sectors, start); r != Result::Success)
        return r;

    emit StartWriting();
    // Both must be set before writeSources, whose progress figures are worked out from them.
    engine_.startLBA_ = start;
    engine_.totalSectors_ = sectors;
    quint32 lba = start;
    // A Cancel pressed before this point stays set: nothing is written then.
    const int r = bCancel ? int(Result::Success)
                          : engine_.writeSources(id, {BurnSource {isoFile_, image.size(), sectors}}, lba);
    if (r == Result::WriteFailed)
        engine_.failedWrite(id);
    if (r != Result::Success)
        return r;
    const bool cancelled = bCancel;
    // After a cancel before the first sector lba still equals start, so no track is closed.
    const int result = engine_.finishTrack(id, lba != start, cancelled, disc);
    emit Finished();
    if (cancelled || EjectAfterWrite)
        modMMC(t_).EjectMedium(id);
    return result;
}

} // namespace discwright
