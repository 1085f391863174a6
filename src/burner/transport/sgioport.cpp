/*
 * Runs SCSI commands on Linux optical drives through the SG_IO ioctl and owns the file descriptors
 * they use. Commands and address queries get their descriptor from handle(), which prefers the
 * exclusive one opened by claim() and otherwise uses or opens a shared one. closeAll() drops the
 * shared descriptors and the found drive list, while claimed descriptors stay open until release()
 * or the destructor. The kernel's result header is turned into a reply by one separate function,
 * which also decides whether the drive answered at all.
 */
#include "transport/sgioport.h"

#include <QCollator>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <scsi/scsi.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace discwright {

ScsiReply ReplyFromSgIo(const sg_io_hdr& io)
{
    ScsiReply reply;
    const int senseLength = std::clamp<int>(io.sb_len_wr, 0, int(io.mx_sb_len));
    constexpr int driverSense = 0x08; // the driver's flag that sense data came along
    // The driver's sense flag alone is no failure, so it is masked out before the test.
    const bool answered = io.host_status == 0 && (io.driver_status & ~driverSense) == 0;
    const bool checkCondition = (io.status & 0x7E) == 0x02 && senseLength > 0;
    if (!answered && !checkCondition)
        return reply;
    reply.reached = true;
    // With a host or driver error beside a valid check condition, the status is set to plain 2 and
    // transferred stays 0, as the residual is not used then.
    reply.status = answered ? io.status : 0x02;
    reply.sense = QByteArray(static_cast<const char*>(static_cast<const void*>(io.sbp)), senseLength);
    if (answered) {
        // The residual is held between 0 and the requested length so that the subtraction cannot
        // wrap: 2048 requested with 48 left over gives 2000.
        const int resid = std::clamp<int>(io.resid, 0, int(io.dxfer_len));
        reply.transferred = io.dxfer_len - quint32(resid);
    }
    return reply;
}

std::optional<BurnAccess> BurnAccessFromOpenError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return BurnAccess::ReadOnly;
    case EBUSY:
        return BurnAccess::InUse;
    default:
        // Other errors say nothing about access rights, so the caller has to choose what they
        // mean.
        return std::nullopt;
    }
}

SgIoPort::SgIoPort(std::optional<QStringList> devices)
    : given_(std::move(devices))
{
}

SgIoPort::~SgIoPort()
{
    closeAll();
    for (int fd : std::as_const(claimed_))
        ::close(fd);
}

QStringList SgIoPort::enumerate()
{
    QDir dev(QStringLiteral("/dev"));
    // Device nodes are not regular files, so QDir lists them only with the System filter.
    QStringList names = dev.entryList({QStringLiteral("sr*")}, QDir::System | QDir::Files);
    QCollator collator;
    // Numeric order puts sr2 before sr10.
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    QStringList paths;
    for (const QString& name : names)
        paths << QStringLiteral("/dev/") + name;
    return paths;
}

QStringList SgIoPort::drives()
{
    if (given_)
        return *given_;
    // An empty result is kept too, so a drive that appears later shows up only after closeAll().
    if (!found_)
        found_ = enumerate();
    return *found_;
}

int SgIoPort::handle(const QString& device)
{
    if (device.isEmpty())
        return -1;
    // The claimed descriptor comes first, so a burn's commands go through its exclusive handle
    // even when a shared one is cached.
    if (auto own = claimed_.constFind(device); own != claimed_.constEnd())
        return *own;
    auto it = handles_.constFind(device);
    if (it != handles_.constEnd())
        return *it;
    const QByteArray path = QFile::encodeName(device);
    // Writing needs read-write access; a drive that only grants reading still answers the queries.
    int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Only successful opens are cached; a failed one is tried again on the next call.
    handles_.insert(device, fd);
    return fd;
}

ScsiReply SgIoPort::execute(const QString& device, const ScsiCommand& command)
{
    ScsiReply reply;
    const int fd = handle(device);
    // The limit matches the 16-byte array below and keeps the copy inside it.
    if (fd < 0 || command.cdbLength <= 0 || command.cdbLength > 16)
        return reply;

    unsigned char cdb[16] {};
    std::memcpy(cdb, command.cdb, size_t(command.cdbLength));
    unsigned char sense[64] {};
    sg_io_hdr_t io {};
    io.interface_id = 'S';
    io.cmd_len = static_cast<unsigned char>(command.cdbLength);
    io.cmdp = cdb;
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.dxfer_len = command.data ? command.dataLength : 0;
    io.dxferp = io.dxfer_len ? command.data : nullptr;
    io.dxfer_direction = io.dxfer_len == 0            ? SG_DXFER_NONE
                         : command.direction == DataDir::In ? SG_DXFER_FROM_DEV
                                                            : SG_DXFER_TO_DEV;
    io.timeout = command.timeoutMs;

    int rc;
    // A signal may interrupt the call, which is then issued again; other failures leave reached
    // false.
    do {
        rc = ::ioctl(fd, SG_IO, &io);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0)
        return reply;
    return ReplyFromSgIo(io);
}

bool SgIoPort::address(const QString& device, int& hostAdapter, int& target)
{
    const int fd = handle(device);
    if (fd < 0)
        return false;
    struct {
        int dev_id;
        int host_unique_id;
    } idlun {};
    if (::ioctl(fd, SCSI_IOCTL_GET_IDLUN, &idlun) < 0)
        return false;
    // The host number sits in the top byte and the target in the lowest: 02000001h gives host 2,
    // target 1.
    hostAdapter = (idlun.dev_id >> 24) & 0xFF;
    target = idlun.dev_id & 0xFF;
    return true;
}

void SgIoPort::closeAll()
{
    for (int fd : std::as_const(handles_))
        ::close(fd);
    handles_.clear();
    found_.reset();
}

BurnAccess SgIoPort::claim(const QString& device)
{
    // An earlier claim has to go first: its exclusive descriptor could block the new open, and the
    // insert below would lose track of it.
    release(device);
    // O_EXCL on a block device fails while it is mounted or claimed by another program.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_EXCL | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return BurnAccessFromOpenError(errno).value_or(BurnAccess::Granted); // a vanished drive fails on its commands
    claimed_.insert(device, fd);
    return BurnAccess::Granted;
}

void SgIoPort::release(const QString& device)
{
    const auto it = claimed_.constFind(device);
    if (it == claimed_.constEnd())
        return;
    ::close(*it);
    claimed_.erase(it);
}

} // namespace discwright
