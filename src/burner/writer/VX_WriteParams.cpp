/*
 * Reads the drive's write parameters page, turns it into fields and sends it back from the same
 * buffer. GetData must succeed before ExtractData or SendData does anything; SendData then encodes
 * the fields over the bytes read. headerSize_ is the index of the byte just before the page, so
 * the page itself starts at headerSize_ + 1.
 */
#include "writer/VX_WriteParams.h"

#include <cstring>

namespace discwright {

bool VX_WriteParams::pageUsable(int headerSize) const
{
    const int p = headerSize + 1;
    // The page must start behind the 8-byte mode header and have its bytes up to 51 within the
    // reply; encode writes up to byte 55, which must still lie in the buffer.
    return p >= 8 && p + 52 <= pageSize_ && p + 56 <= kBuffer;
}

bool VX_WriteParams::GetData(const QString& id)
{
    found_ = false;
    modeData_.fill(0);
    if (!mmc_.ModeSense10(id, 0x05, modeData_, false, false))
        return false;
    // The length field leaves out its own two bytes: 00 3A is 58, so 60 bytes in all.
    pageSize_ = modeData_[0] * 256 + modeData_[1] + 2;
    // A length beyond the buffer or beyond what arrived would make every later index lie.
    if (pageSize_ > kBuffer || pageSize_ > qint64(mmc_.transport().LastTransferred()))
        return false;
    const int quick = pageSize_ - 56;
    // Tries one place counted back from the end first. A reply under 55 bytes would make the index
    // negative, so it is checked before use.
    if (quick + 1 >= 0 && quick + 1 < kBuffer && (modeData_[size_t(quick + 1)] & 0x3F) == 5 && pageUsable(quick)) {
        headerSize_ = quick;
        dataSize_ = pageSize_ - headerSize_;
        found_ = true;
        return true;
    }
    for (int i = 3; i + 1 < kBuffer; ++i) {
        // Page code and length are matched together, as a lone 5 could be some other value. With
        // the page at index 8 of a 60-byte reply, headerSize_ becomes 7.
        if ((modeData_[size_t(i)] & 0x3F) == 5 && (modeData_[size_t(i + 1)] == 0x32 || modeData_[size_t(i + 1)] == 0x36)
            && pageUsable(i - 1)) {
            headerSize_ = i - 1;
            dataSize_ = pageSize_ - i + 2;
            found_ = true;
            return true;
        }
    }
    return false;
}

void VX_WriteParams::ExtractData()
{
    if (!found_)
        return;
    const size_t p = size_t(headerSize_ + 1);
    // A byte of 0x41 gives BURNProof and write type 1; 0xC4 in the byte after it gives
    // Multisession 3 and track mode 4.
    const quint8 b2 = modeData_[p + 2];
    BURNProof = b2 & 0x40;
    LinkSizeValid = b2 & 0x20;
    TestMode = b2 & 0x10;
    WriteType = b2 & 0x0F;
    const quint8 b3 = modeData_[p + 3];
    Multisession = quint8(b3 >> 6);
    FixedPacket = b3 & 0x20;
    Copy = b3 & 0x10;
    TrackMode = b3 & 0x0F;
    DataBlockType = modeData_[p + 4] & 0x0F;
    LinkSize = modeData_[p + 5];
    ApplicationCode = modeData_[p + 7] & 0x3F;
    SessionFormat = modeData_[p + 8];
    // Kept in memory order so that a value read goes back unchanged.
    std::memcpy(&PacketSize, &modeData_[p + 10], 4);
    AudioPauseLength = qint16(modeData_[p + 14] * 256 + modeData_[p + 15]);
    std::memcpy(catalogBytes_.data(), &modeData_[p + 16], 15);
    std::memcpy(isrcBytes_.data(), &modeData_[p + 32], 15);
    std::memcpy(subHeaderBytes_.data(), &modeData_[p + 48], 4);
    std::memcpy(vendorBytes_.data(), &modeData_[p + 52], 4);
}

void VX_WriteParams::encode()
{
    const size_t p = size_t(headerSize_ + 1);
    modeData_[p + 2] = quint8((BURNProof ? 0x40 : 0) | (LinkSizeValid ? 0x20 : 0) | (TestMode ? 0x10 : 0)
                              | (WriteType & 0x0F));
    modeData_[p + 3] = quint8(quint8(Multisession * 0x40) | (FixedPacket ? 0x20 : 0) | (Copy ? 0x10 : 0)
                              | (TrackMode & 0x0F));
    modeData_[p + 4] = DataBlockType & 0x0F;
    modeData_[p + 5] = LinkSize & 0x0F;
    modeData_[p + 7] = ApplicationCode;
    modeData_[p + 8] = SessionFormat;
    std::memcpy(&modeData_[p + 10], &PacketSize, 4);
    modeData_[p + 14] = quint8(quint16(AudioPauseLength) >> 8);
    modeData_[p + 15] = quint8(AudioPauseLength & 0xFF);
    std::memcpy(&modeData_[p + 16], catalogBytes_.data(), 15);
    std::memcpy(&modeData_[p + 32], isrcBytes_.data(), 15);
    std::memcpy(&modeData_[p + 48], subHeaderBytes_.data(), 4);
    std::memcpy(&modeData_[p + 52], vendorBytes_.data(), 4);
    // MODE SELECT wants the mode data length reserved and the saveable bit clear.
    modeData_[0] = 0;
    modeData_[1] = 0;
    modeData_[p] &= 0x3F;
}

bool VX_WriteParams::SendData(const QString& id)
{
    if (!found_)
        return false;
    encode();
    // pageSize_ is kept apart from the buffer, whose length bytes encode has just set to 0, so the
    // same page can be sent again.
    return mmc_.ModeSelect10(id, std::span<quint8>(modeData_.data(), size_t(pageSize_)));
}

} // namespace discwright
