#pragma once
// The Linux road: SCSI commands through the SG_IO ioctl on /dev/sr* (or /dev/sg*) device nodes.

#include "transport/scsiport.h"

#include <QHash>
#include <optional>

struct sg_io_hdr;

namespace discwright {

// What an SG_IO call reports, as a reply: a check condition's sense counts even when the host adapter also
// reports an error, since the drive did answer.
ScsiReply ReplyFromSgIo(const sg_io_hdr& io);
// How a failed open for writing reads: ReadOnly for a permission refused, InUse for a busy (mounted) device.
std::optional<BurnAccess> BurnAccessFromOpenError(int error);

class SgIoPort final : public ScsiPort {
public:
    // Without a list the drives are the /dev/sr* nodes present when the list is first asked for.
    explicit SgIoPort(std::optional<QStringList> devices = std::nullopt);
    ~SgIoPort() override;
    SgIoPort(const SgIoPort&) = delete;
    SgIoPort& operator=(const SgIoPort&) = delete;

    QStringList drives() override;
    ScsiReply execute(const QString& device, const ScsiCommand& command) override;
    bool address(const QString& device, int& hostAdapter, int& target) override;
    void closeAll() override;
    BurnAccess claim(const QString& device) override;
    void release(const QString& device) override;

    // The /dev/sr* nodes in number order.
    static QStringList enumerate();

private:
    int handle(const QString& device);

    std::optional<QStringList> given_;
    std::optional<QStringList> found_;
    QHash<QString, int> handles_;
    QHash<QString, int> claimed_; // the burn's handle of a drive, in place of the shared one
};

} // namespace discwright
