#pragma once
// A road to the optical drives: lists them by device path and runs one SCSI command on one of them.
// The Linux SG_IO road and the simulated drive of the tests both stand behind it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace discwright {

// Direction codes as the command builders pass them.
enum class DataDir : int { In = 8, Out = 16 };

struct ScsiCommand {
    const quint8* cdb = nullptr;
    int cdbLength = 0;
    DataDir direction = DataDir::In;
    quint8* data = nullptr; // in: filled by the drive; out: sent to it
    quint32 dataLength = 0;
    quint32 timeoutMs = 10000;
};

struct ScsiReply {
    // False when the command never reached the drive (no such device, open failed, host time-out).
    bool reached = false;
    quint8 status = 0xFF; // SCSI status byte: 0 good, 2 check condition
    // The sense bytes the drive wrote, no more.
    QByteArray sense;
    // Bytes actually moved (allocation length minus residual); never more than dataLength.
    quint32 transferred = 0;
};

// Whether a drive may be written to.
enum class BurnAccess {
    Granted,
    ReadOnly, // the user may read the device but not write it
    InUse,    // mounted, or held exclusively by another program
};

class ScsiPort {
public:
    virtual ~ScsiPort() = default;
    // Device paths of the CD/DVD drives, in a stable order; kept until closeAll().
    virtual QStringList drives() = 0;
    virtual ScsiReply execute(const QString& device, const ScsiCommand& command) = 0;
    // Host adapter (host number) and target id of a drive; false when the query fails.
    virtual bool address(const QString& device, int& hostAdapter, int& target) = 0;
    // Closes every cached device handle and forgets the drive list.
    virtual void closeAll() = 0;
    // Opens the drive for a burn, for writing and exclusively; its commands use that handle until release().
    virtual BurnAccess claim(const QString& device) = 0;
    virtual void release(const QString& device) = 0;
};

} // namespace discwright
