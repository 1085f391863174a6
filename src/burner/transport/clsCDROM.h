#pragma once
// The one transport every command of the library passes through: chooses the road, names the drives,
// runs a command descriptor block with an optional data buffer and keeps the sense of the last command.
// Drive ids are device paths ("/dev/sr0"); towards the host a drive is named by the same path.

#include "transport/scsiport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace discwright {

// Sense key, additional sense code and qualifier of sense data in fixed or descriptor format; only the
// bytes given are read, missing ones count as 0.
struct SenseCodes {
    qint16 key = 0;
    qint16 asc = 0;
    qint16 ascq = 0;
};
SenseCodes DecodeSense(const QByteArray& sense);
// A state a drive passes through and that a command waits out: a unit attention after power-on, reset or a
// medium change (6/29/xx, 6/28/00), and not ready while the cause goes away by itself (2/04/00, becoming ready
// 2/04/01, operation in progress 2/04/07, long write in progress 2/04/08).
bool IsPassingState(const SenseCodes& codes);

class clsCDROM {
public:
    enum Interface { ASPI = 1, PassThrough = 2 };
    using SleepFunction = std::function<void(int ms)>;

    // The SG_IO road over the /dev/sr* nodes.
    clsCDROM();
    // Another road (a fixed device list, the simulated drive); it must outlive the transport.
    explicit clsCDROM(ScsiPort& port);
    ~clsCDROM();
    clsCDROM(const clsCDROM&) = delete;
    clsCDROM& operator=(const clsCDROM&) = delete;

    // Identity from INQUIRY: flags bit 0 vendor (8 characters), bit 1 product (16), bit 2 revision (4).
    QString CDROMGetName(const QString& strDrvID, int flags);
    bool IsCDROM(const QString& strDrv);

    qint16 LastSK() const { return lastSK_; }
    qint16 LastASC() const { return lastASC_; }
    qint16 LastASCQ() const { return lastASCQ_; }
    // Bytes the drive moved in the last command; 0 when it failed or did not reach the drive.
    quint32 LastTransferred() const { return lastTransferred_; }

    bool ChooseInterface(bool ForceASPI);
    int CurrentInterface() const;
    bool InterfaceAvailable(int iface);

    // True only when the command completed with good status. WFE waits without a limit (9999 s); otherwise
    // Timeout seconds, 0 meaning 10, and never less than kMinTimeout: Linux resets a drive whose command times
    // out. A command answered with a passing state (IsPassingState) is sent again, for kStateWaitMs at most;
    // TEST UNIT READY is left to its caller, which waits for readiness itself.
    static constexpr int kMinTimeout = 30;
    static constexpr int kStateWaitMs = 60000;
    static constexpr int kStatePauseMs = 100;
    bool ExecCMD(const QString& DrvID, const quint8* cmd, int CmdLen, bool WFE, DataDir eDir, quint8* BufPtr,
                 quint32 buflen, int Timeout);

    QString DrvIDFromDrvChr(const QString& strDrv) const;
    QString DrvChrFromDrvID(const QString& strDrvID) const;
    // Host adapter and target id as two characters of those codes; "" when the query fails.
    QString HAIDFromDrvChr(const QString& strDrv);
    // Closes the cached drive handles; the next command opens them again.
    void Goodbye();

    // The drive device paths the road offers.
    QStringList Drives();
    // Opens a drive for a burn (for writing, exclusively) and lets it go again.
    BurnAccess ClaimDrive(const QString& strDrvID);
    void ReleaseDrive(const QString& strDrvID);

    // Waits between retries go through here, so that tests never wait.
    void setSleep(SleepFunction sleep);
    void Sleep(int ms);
    // Lets pending host events run (a retry loop calls it between attempts).
    void LetEventsRun();

private:
    bool SptiAvailable();
    // One command as the drive answers it, with the sense fetched when it did not come along.
    bool runOnce(const QString& DrvID, const ScsiCommand& command, SenseCodes& codes);

    std::unique_ptr<ScsiPort> ownPort_;
    ScsiPort* port_;
    bool useAspi_ = false;
    qint16 lastSK_ = 0;
    qint16 lastASC_ = 0;
    qint16 lastASCQ_ = 0;
    quint32 lastTransferred_ = 0;
    SleepFunction sleep_;
};


// A thin wrapper of the transport's command call with its own argument order.
class VX_ExecCDB {
public:
    explicit VX_ExecCDB(clsCDROM& transport) : transport_(transport) {}
    qint16 LastASCQ() const { return transport_.LastASCQ(); }
    qint16 LastASC() const { return transport_.LastASC(); }
    qint16 LastSK() const { return transport_.LastSK(); }
    bool ExecCMD(const QString& DrvID, const quint8* cmd, int CDBLen, DataDir direction, quint8* DataPointer,
                 quint32 DataLen, bool WaitForEver, int Timeout)
    {
        return transport_.ExecCMD(DrvID, cmd, CDBLen, WaitForEver, direction, DataPointer, DataLen, Timeout);
    }

private:
    clsCDROM& transport_;
};

} // namespace discwright
