#pragma once
// The Linux road: SCSI commands through the SG_IO ioctl on /dev/sr* (or /dev/sg*) device nodes.

#include "transport/scsiport.h"

#include <QHash>
#include <optional>

namespace discwright {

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

    // The /dev/sr* nodes in number order.
    static QStringList enumerate();

private:
    int handle(const QString& device);

    std::optional<QStringList> given_;
    std::optional<QStringList> found_;
    QHash<QString, int> handles_;
};

} // namespace discwright
