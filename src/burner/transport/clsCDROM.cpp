/*
 * Sends command blocks to a drive through a ScsiPort, its own SgIoPort or one passed in, and keeps
 * the sense codes and byte count of the last ExecCMD. ExecCMD sets the timeout and repeats a
 * command while the drive reports a passing state; runOnce does a single attempt and fetches
 * missing sense. SptiAvailable goes straight to the port, so probing leaves the kept results
 * alone.
 */
#include "transport/clsCDROM.h"

#include "transport/sgioport.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace discwright {

SenseCodes DecodeSense(const QByteArray& sense)
{
    SenseCodes codes;
    // The cast through quint8 keeps codes of 0x80 and above from turning negative.
    auto at = [&](int i) -> qint16 { return i < sense.size() ? qint16(quint8(sense[i])) : qint16(0); };
    // The top bit is a validity flag and not part of the format code: 0xF0 is fixed format 0x70.
    const int responseCode = at(0) & 0x7F;
    if (responseCode == 0x72 || responseCode == 0x73) {
        codes.key = at(1) & 0x0F;
        codes.asc = at(2);
        codes.ascq = at(3);
    } else if (responseCode == 0x70 || responseCode == 0x71) {
        codes.key = at(2) & 0x0F;
        codes.asc = at(12);
        codes.ascq = at(13);
    }
    return codes;
}

// Sense 2/3A/00, no medium, is not a passing state and fails at once. All zeros is not one either,
// so a command that never reached the drive is not repeated.
bool IsPassingState(const SenseCodes& codes)
{
    if (codes.key == 6)
        return codes.asc == 0x29 || (codes.asc == 0x28 && codes.ascq == 0);
    return codes.key == 2 && codes.asc == 0x04
        && (codes.ascq == 0x00 || codes.ascq == 0x01 || codes.ascq == 0x07 || codes.ascq == 0x08);
}

// port_ is taken from ownPort_, so ownPort_ must stay declared before it in the class.
clsCDROM::clsCDROM()
    : ownPort_(std::make_unique<SgIoPort>())
    , port_(ownPort_.get())
{
}

clsCDROM::clsCDROM(ScsiPort& port)
    : port_(&port)
{
}

clsCDROM::~clsCDROM()
{
    // This also closes the handles of a port passed in, which must therefore still be alive here.
    Goodbye();
}

void clsCDROM::setSleep(SleepFunction sleep)
{
    sleep_ = std::move(sleep);
}

void clsCDROM::Sleep(int ms)
{
    if (sleep_)
        sleep_(ms);
    else
        QThread::msleep(ulong(std::max(ms, 0)));
}

void clsCDROM::LetEventsRun()
{
    // Events run inside this call, so host code can re-enter the transport before it returns.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QStringList clsCDROM::Drives()
{
    return port_->drives();
}

BurnAccess clsCDROM::ClaimDrive(const QString& strDrvID)
{
    return port_->claim(strDrvID);
}

void clsCDROM::ReleaseDrive(const QString& strDrvID)
{
    port_->release(strDrvID);
}

bool clsCDROM::ExecCMD(const QString& DrvID, const quint8* cmd, int CmdLen, bool WFE, DataDir eDir,
                       quint8* BufPtr, quint32 buflen, int Timeout)
{
    // Old sense never describes this command, even when it fails before reaching the drive.
    lastSK_ = lastASC_ = lastASCQ_ = 0;
    lastTransferred_ = 0;
    if (DrvID.isEmpty() || !cmd || CmdLen <= 0 || CmdLen > 16)
        return false;

    // A Timeout of 0 becomes 10 and then 30, 5 also becomes 30, and 60 stays 60. WFE overrides
    // them all.
    const int seconds = WFE ? 9999 : std::max(Timeout > 0 ? Timeout : 10, kMinTimeout);
    ScsiCommand command;
    command.cdb = cmd;
    command.cdbLength = CmdLen;
    command.direction = eDir;
    command.data = BufPtr;
    // Without a buffer the length is forced to 0, whatever buflen says.
    command.dataLength = BufPtr ? buflen : 0;
    command.timeoutMs = quint32(seconds) * 1000;
    const bool waits = cmd[0] != 0x00 && cmd[0] != 0x03; // not TEST UNIT READY, not REQUEST SENSE
    SenseCodes codes;
    bool good = runOnce(DrvID, command, codes);
    // Only the pauses count towards the limit, not the time the commands take: 60000 / 100 allows
    // at most 600 repeats.
    for (int waited = 0; !good && waits && IsPassingState(codes) && waited < kStateWaitMs;
         waited += kStatePauseMs) {
        Sleep(kStatePauseMs);
        good = runOnce(DrvID, command, codes);
    }
    // These are the codes of the last attempt; sense from earlier repeats is gone.
    lastSK_ = codes.key;
    lastASC_ = codes.asc;
    lastASCQ_ = codes.ascq;
    return good;
}

bool clsCDROM::runOnce(const QString& DrvID, const ScsiCommand& command, SenseCodes& codes)
{
    // Cleared on every attempt, so a repeat that does not reach the drive leaves no old passing
    // state to keep the loop going.
    codes = {};
    lastTransferred_ = 0;
    const ScsiReply reply = port_->execute(DrvID, command);
    if (!reply.reached)
        return false;
    // What a failed command may have moved is not its answer: it reads as nothing.
    if (reply.status == 0)
        lastTransferred_ = std::min(reply.transferred, command.dataLength);

    QByteArray sense = reply.sense;
    if (reply.status == 2 && sense.isEmpty()) {
        // A check condition without automatic sense: ask for it.
        quint8 requestSense[6] {0x03, 0, 0, 0, 32, 0};
        quint8 buffer[32] {};
        ScsiCommand ask;
        ask.cdb = requestSense;
        ask.cdbLength = 6;
        ask.data = buffer;
        ask.dataLength = sizeof buffer;
        ask.timeoutMs = quint32(kMinTimeout) * 1000;
        // Sent through the port and not ExecCMD, which would overwrite the results of the command
        // being explained.
        const ScsiReply asked = port_->execute(DrvID, ask);
        if (asked.reached && asked.status == 0)
            sense = QByteArray(reinterpret_cast<const char*>(buffer),
                               int(std::min<quint32>(asked.transferred, sizeof buffer)));
    }
    // Sense that comes with good status is decoded too, so the result and not the key tells
    // success.
    codes = DecodeSense(sense);
    return reply.status == 0;
}

QString clsCDROM::CDROMGetName(const QString& strDrvID, int flags)
{
    // INQUIRY with its 6-byte CDB, allocation length 56.
    const quint8 cdb[6] {0x12, 0, 0, 0, 0x38, 0};
    quint8 buffer[57] {};
    ExecCMD(strDrvID, cdb, 6, true, DataDir::In, buffer, 56, 5);
    // The result of ExecCMD can be ignored, because a failure leaves this count at 0.
    const quint32 got = LastTransferred();
    // Bytes the drive did not send read as NUL, as after a failed INQUIRY.
    auto field = [&](int offset, int length) {
        // Each field keeps its full width, so positions are fixed: flags 7 always give 28
        // characters, with the product at 8 and the revision at 24.
        QString text;
        for (int i = offset; i < offset + length; ++i)
            text += QChar(quint32(i) < got ? buffer[i] : 0);
        return text;
    };
    QString name;
    if (flags & 1)
        name += field(8, 8);
    if (flags & 2)
        name += field(16, 16);
    if (flags & 4)
        name += field(32, 4);
    return name;
}

bool clsCDROM::IsCDROM(const QString& strDrv)
{
    return !strDrv.isEmpty() && port_->drives().contains(strDrv);
}

bool clsCDROM::SptiAvailable()
{
    // Only the first drive is asked; one that cannot be reached makes the whole road count as
    // unavailable.
    const QStringList drives = port_->drives();
    if (drives.isEmpty())
        return false;
    const quint8 testUnitReady[6] {};
    ScsiCommand command;
    command.cdb = testUnitReady;
    command.cdbLength = 6;
    command.timeoutMs = quint32(kMinTimeout) * 1000;
    // A drive without a disc answers with a check condition and still counts.
    return port_->execute(drives.first(), command).reached;
}

bool clsCDROM::ChooseInterface(bool ForceASPI)
{
    // ASPI has no Linux form: it is never present.
    const bool aspi = false;
    // Forcing ASPI fails without probing a drive and leaves the current interface as it was.
    if (ForceASPI)
        return aspi;
    if (SptiAvailable()) {
        useAspi_ = false;
        return true;
    }
    return aspi;
}

int clsCDROM::CurrentInterface() const
{
    return useAspi_ ? ASPI : PassThrough;
}

bool clsCDROM::InterfaceAvailable(int iface)
{
    if (iface == PassThrough)
        return SptiAvailable();
    return false;
}

QString clsCDROM::DrvIDFromDrvChr(const QString& strDrv) const
{
    return strDrv;
}

QString clsCDROM::DrvChrFromDrvID(const QString& strDrvID) const
{
    return strDrvID;
}

QString clsCDROM::HAIDFromDrvChr(const QString& strDrv)
{
    int host = 0;
    int target = 0;
    if (strDrv.isEmpty() || !port_->address(strDrv, host, target))
        return {};
    // The characters are raw numbers: host 2, target 0 gives U+0002 and U+0000, so use the
    // string's length and do not stop at a NUL.
    return QString(QChar(host)) + QChar(target);
}

void clsCDROM::Goodbye()
{
    port_->closeAll();
}

} // namespace discwright
