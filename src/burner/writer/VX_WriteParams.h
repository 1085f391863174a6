#pragma once
// The drive's write parameters mode page (05h): read, decoded into fields, changed by the writer and sent
// back in the same buffer.

#include "mmc/modMMC.h"

#include <array>

namespace discwright {

class VX_WriteParams {
public:
    explicit VX_WriteParams(clsCDROM& transport) : mmc_(transport) {}

    quint8 WriteType = 0;
    bool TestMode = false;
    bool LinkSizeValid = false;
    bool BURNProof = false;
    quint8 TrackMode = 0;
    bool Copy = false;
    bool FixedPacket = false;
    quint8 Multisession = 0;
    quint8 DataBlockType = 0;
    quint8 LinkSize = 0;
    quint8 ApplicationCode = 0;
    quint8 SessionFormat = 0;
    qint32 PacketSize = 0;
    qint16 AudioPauseLength = 0;

    qint32 DataSize() const { return dataSize_; }
    qint32 HeaderSize() const { return headerSize_; }
    qint32 PageSize() const { return pageSize_; }

    bool GetData(const QString& id);
    bool SendData(const QString& id);
    void ExtractData();

    // The mode data as read or as last encoded (for tests).
    const std::array<quint8, 512>& modeData() const { return modeData_; }

private:
    static constexpr int kBuffer = 512;
    // The page reaches at least its ISRC and sub-header areas (page length 32h) and fits the buffer with
    // the vendor bytes that follow.
    bool pageUsable(int headerSize) const;
    void encode();

    modMMC mmc_;
    std::array<quint8, kBuffer> modeData_ {};
    std::array<quint8, 15> catalogBytes_ {};
    std::array<quint8, 15> isrcBytes_ {};
    std::array<quint8, 4> subHeaderBytes_ {};
    std::array<quint8, 4> vendorBytes_ {};
    qint32 dataSize_ = 0;
    qint32 headerSize_ = 0;
    qint32 pageSize_ = 0;
    bool found_ = false;
};

} // namespace discwright
