#pragma once
// What the disc in a drive is: media type and status, sessions and tracks, lead-in and lead-out,
// capacity, used size and manufacturer. GetInfo fills every property.

#include "mmc/modMMC.h"

#include <algorithm>

namespace discwright {

class VX_CDInfo {
public:
    explicit VX_CDInfo(clsCDROM& transport) : mmc_(transport) {}

    // Bytes up to the last possible lead-out start; 0 without an ATIP. Capacity and Size clamp to 32 bits;
    // the 64-bit forms hold DVD sizes whole.
    qint32 Capacity() const { return clamp32(record_.capacity); }
    qint64 Capacity64() const { return record_.capacity; }
    // Used bytes (last block address × 2048); -1 when READ CAPACITY fails.
    qint32 Size() const { return clamp32(size_); }
    qint64 Size64() const { return size_; }
    QString CDRWVendor() const { return record_.manufacturer; }
    bool Erasable() const { return record_.erasable; }
    quint16 Tracks() const { return record_.tracks; }
    quint16 Sessions() const { return record_.sessions; }
    const VX_MSF& LeadInMSF() const { return leadIn_; }
    const VX_MSF& LeadOutMSF() const { return leadOut_; }
    qint32 LastSessionState() const { return record_.lastSessionState; }
    qint32 MediaStatus() const { return record_.mediaStatus; }
    qint32 CDRWType() const { return record_.discType; }
    qint32 MediaType() const { return record_.mediaType; }

    // False, and nothing changed, when the drive is not ready.
    bool GetInfo(const QString& id);

private:
    static qint32 clamp32(qint64 v) { return qint32(std::clamp<qint64>(v, -1, 0x7FFFFFFF)); }

    modMMC mmc_;
    DiscInfoRecord record_;
    qint64 size_ = 0;
    VX_MSF leadIn_;
    VX_MSF leadOut_;
};

} // namespace discwright
