// The burner's decoders of drive replies: every command the drive and disc queries send is answered from the
// input, so the replies (their lengths, status and sense) are the drive's words, whatever they claim.
//
// The input is a row of replies, one per command in the order the commands are sent:
//   byte 0: bit 0 clear = the command never reached the drive; bit 1 set = check condition (else good status)
//   byte 1: sense length (at most 32), then that many sense bytes
//   bytes 2-3 after the sense: the number of data bytes (little-endian), then those bytes
// When the input is used up, every further command fails to reach the drive.
#include "fuzz_support.h"

#include "mmc/VX_CDInfo.h"
#include "mmc/VX_DriveInfo.h"
#include "mmc/modMMC.h"
#include "transport/clsCDROM.h"
#include "util/VX_DiscFunctions.h"

#include <cstring>

namespace {

using namespace discwright;

const QString kDrive = QStringLiteral("/dev/sr0");

class FuzzDrive : public ScsiPort {
public:
    FuzzDrive(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    QStringList drives() override { return {kDrive}; }
    ScsiReply execute(const QString&, const ScsiCommand& command) override
    {
        ScsiReply reply;
        if (pos_ >= size_)
            return reply;
        const quint8 flags = take();
        reply.reached = flags & 1;
        reply.status = (flags & 2) ? 2 : 0;
        const size_t senseLength = std::min<size_t>(take() % 33, size_ - pos_);
        reply.sense = QByteArray(reinterpret_cast<const char*>(data_ + pos_), qsizetype(senseLength));
        pos_ += senseLength;
        const size_t length = std::min<size_t>(size_t(take()) | size_t(take()) << 8, size_ - pos_);
        if (command.direction == DataDir::In && command.data) {
            const size_t copied = std::min<size_t>(length, command.dataLength);
            std::memcpy(command.data, data_ + pos_, copied);
            reply.transferred = quint32(copied);
        } else {
            reply.transferred = quint32(std::min<size_t>(length, command.dataLength));
        }
        pos_ += length;
        return reply;
    }
    bool address(const QString&, int& hostAdapter, int& target) override
    {
        hostAdapter = 1;
        target = 0;
        return true;
    }
    void closeAll() override {}
    BurnAccess claim(const QString&) override { return BurnAccess::Granted; }
    void release(const QString&) override {}

private:
    quint8 take() { return pos_ < size_ ? data_[pos_++] : 0; }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDrive drive(data, size);
    clsCDROM transport(drive);
    transport.setSleep([](int) {});
    modMMC mmc(transport);

    transport.CDROMGetName(kDrive, 7);
    mmc.GetDiscInfo(kDrive);
    mmc.GetMediaType(kDrive);
    mmc.IsDVDMedium(kDrive);
    mmc.GetDVDMediaType(kDrive);
    mmc.GetDiscManufacturer(kDrive);
    mmc.GetDriveCapabilities(kDrive);
    QList<quint16> speeds;
    mmc.GetWriteSpeedList(kDrive, speeds);
    mmc.GetPhysicalInterface(kDrive);
    mmc.IsDriveLocked(kDrive);
    mmc.IsTrayOpen(kDrive);
    mmc.IsMediumPresent(kDrive);
    mmc.GetInactivityTimer(kDrive);
    mmc.GetIdleTimer(kDrive);
    mmc.GetStandbyTimer(kDrive);
    mmc.ReadCapacity(kDrive);
    mmc.ProbeReadSpeeds(kDrive, 2);

    VX_DriveInfo driveInfo(transport);
    driveInfo.GetInfo(kDrive);
    driveInfo.GetReadSpeeds(kDrive);
    driveInfo.GetWriteSpeeds(kDrive);
    VX_CDInfo discInfo(transport);
    discInfo.GetInfo(kDrive);
    VX_SessionInfo session(transport);
    session.GetInfo(kDrive, 1);
    VX_CDReader reader(transport);
    reader.ReadISRC(kDrive, 1);
    reader.ReadMCN(kDrive);
    reader.BufferSize(kDrive, 1, 1, false, 0);
    VX_CDText text(transport);
    text.ReadCDText(kDrive);
    return 0;
}
