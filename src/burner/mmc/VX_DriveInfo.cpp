/*
 * Queries a drive through modMMC and its transport, and turns the answers into plain fields and
 * two capability masks. GetInfo first resolves the drive's address, then reads identity, state and
 * timers, asks for six single features, and last reads the capabilities record. The masks draw on
 * both sources: the CD-Text, DVD+R, DVD+RW, DVD-RW and MRW bits come from the feature replies, the
 * rest from the record. The two speed methods ask the drive themselves and store nothing in the
 * object.
 */
#include "mmc/VX_DriveInfo.h"

#include <algorithm>
#include <array>

namespace discwright {

namespace {

// Inactivity timer multiplier to milliseconds; 0 is vendor specific.
constexpr qint32 kSpinDownMs[16] = {-1,   125,   250,   500,    1000,   2000,   4000,   8000,
                                    16000, 32000, 60000, 120000, 240000, 480000, 960000, 1920000};

// One feature query, starting at the feature, current features only.
std::array<quint8, 16> featureReply(modMMC& mmc, const QString& id, int code)
{
    std::array<quint8, 16> buffer {};
    mmc.GetConfiguration(id, code, 2, buffer);
    // Bytes the drive did not send stay zero.
    const quint32 got = std::min<quint32>(mmc.transport().LastTransferred(), buffer.size());
    // A short reply then reads as an absent feature, since GetInfo compares byte 9 with the
    // feature code and tests bits of byte 12.
    std::fill(buffer.begin() + got, buffer.end(), quint8(0));
    return buffer;
}

} // namespace

QList<quint16> VX_DriveInfo::GetReadSpeeds(const QString& id)
{
    QList<quint16> speeds = modMMC::SpeedSteps(mmc_.GetDriveSpeeds(id).readMax);
    // The maximum goes last, after whatever steps SpeedSteps derived from it.
    speeds << quint16(mmc_.GetDriveSpeeds(id).readMax);
    return speeds;
}

std::optional<QList<quint16>> VX_DriveInfo::GetWriteSpeeds(const QString& id)
{
    QList<quint16> list;
    if (!mmc_.GetWriteSpeedList(id, list))
        return std::nullopt;
    // Bit 15 is a flag that shares the word with the speed. Clearing it leaves plain KB/s: 0x82C0
    // becomes 0x02C0, or 704.
    for (quint16& speed : list)
        speed &= 0x7FFF;
    return list;
}

// True means that the drive's address was found; the outcome of the later queries does not change
// the result.
bool VX_DriveInfo::GetInfo(const QString& id)
{
    clsCDROM& t = mmc_.transport();
    const QString letter = t.DrvChrFromDrvID(id);
    const QString address = t.HAIDFromDrvChr(letter);
    // Leaving before the first assignment keeps the values of the previous call whole.
    if (address.isEmpty())
        return false;
    // The fields take the character codes of the first and last characters, so an address of one
    // character gives both the same value.
    hostAdapter_ = qint16(address.front().unicode());
    target_ = qint16(address.back().unicode());

    vendor_ = t.CDROMGetName(id, 1);
    product_ = t.CDROMGetName(id, 2);
    revision_ = t.CDROMGetName(id, 4);
    discPresent_ = mmc_.IsMediumPresent(id);
    closed_ = !mmc_.IsTrayOpen(id);
    locked_ = mmc_.IsDriveLocked(id);
    idle_ = qint32(mmc_.GetIdleTimer(id));
    standby_ = qint32(mmc_.GetStandbyTimer(id));
    const quint8 multiplier = mmc_.GetInactivityTimer(id);
    // The test keeps the index inside the 16-entry table. A multiplier of 5 gives 2000 ms, and 0
    // gives -1.
    if (multiplier < 16)
        spinDown_ = kSpinDownMs[multiplier];

    const auto cdRead = featureReply(mmc_, id, 0x1E);
    const auto dvdPlusRw = featureReply(mmc_, id, 0x2A);
    const auto dvdPlusR = featureReply(mmc_, id, 0x2B);
    const auto dvdMinusRw = featureReply(mmc_, id, 0x2F);
    const auto dvdPlusRDl = featureReply(mmc_, id, 0x3B);
    const auto mrw = featureReply(mmc_, id, 0x28);

    const DriveCapsRecord caps = mmc_.GetDriveCapabilities(id);
    analogAudio_ = caps.analogAudio;
    bufferSizeKB_ = caps.bufferSizeKB;
    jitterCorrection_ = caps.streamAccurate;
    loadingMechanism_ = caps.loadingMechanism;
    physicalInterface_ = caps.physicalInterface;
    lockable_ = caps.lockable;
    speeds_ = caps.speeds;

    auto add = [](qint32& bits, bool condition, qint32 bit) {
        if (condition)
            bits |= bit;
    };
    // add can only set bits, so each mask starts from zero; otherwise bits from an earlier call
    // would remain.
    readCaps_ = 0;
    add(readCaps_, caps.cdrRead, ReadCdR);
    add(readCaps_, caps.cdrwRead, ReadCdRw);
    add(readCaps_, caps.dvdrRead, ReadDvdR);
    add(readCaps_, caps.dvdramRead, ReadDvdRam);
    add(readCaps_, caps.dvdromRead, ReadDvdRom);
    add(readCaps_, caps.c2Pointers, ReadC2Pointers);
    add(readCaps_, caps.cddaCommands, ReadCdDa);
    add(readCaps_, caps.barCode, ReadBarCode);
    add(readCaps_, caps.isrc, ReadIsrc);
    add(readCaps_, caps.mode2Form1, ReadMode2Form1);
    add(readCaps_, caps.mode2Form2, ReadMode2Form2);
    add(readCaps_, caps.multiSession, ReadMultiSession);
    add(readCaps_, caps.rwSupported, ReadRwSubChannel);
    add(readCaps_, caps.rwDeinterleaved, ReadRwCorrected);
    add(readCaps_, caps.rwInLeadIn, ReadRwLeadIn);
    // The reply has an 8-byte header and a 4-byte descriptor head, so byte 12 is the first byte of
    // the feature's own data.
    add(readCaps_, cdRead[12] & 1, ReadCdText);
    // Byte 9 is the low byte of the feature code. A reply of the header alone leaves it zero, and
    // the bit stays clear.
    add(readCaps_, dvdPlusRw[9] == 0x2A, ReadDvdPlusRwFeature);
    add(readCaps_, dvdPlusR[9] == 0x2B, ReadDvdPlusRFeature);
    add(readCaps_, dvdPlusRDl[9] == 0x3B, ReadDvdPlusRDlFeature);
    add(readCaps_, mrw[9] == 0x28, ReadMrwFeature);

    writeCaps_ = 0;
    add(writeCaps_, caps.cdrWrite, WriteCdR);
    add(writeCaps_, caps.cdrwWrite, WriteCdRw);
    add(writeCaps_, caps.dvdrWrite, WriteDvdR);
    add(writeCaps_, caps.dvdramWrite, WriteDvdRam);
    add(writeCaps_, caps.testWrite, WriteTest);
    add(writeCaps_, caps.bufferUnderrunProtection, WriteBufferUnderrunProtection);
    add(writeCaps_, caps.trackAtOnce, WriteTao);
    add(writeCaps_, caps.trackAtOnceTest, WriteTaoTest);
    add(writeCaps_, caps.sessionAtOnce, WriteSao);
    add(writeCaps_, caps.sessionAtOnceTest, WriteSaoTest);
    add(writeCaps_, caps.raw16, WriteRaw16);
    add(writeCaps_, caps.raw16Test, WriteRaw16Test);
    add(writeCaps_, caps.raw96, WriteRaw96);
    add(writeCaps_, caps.raw96Test, WriteRaw96Test);
    add(writeCaps_, dvdPlusRw[12] & 1, WriteDvdPlusRw);
    add(writeCaps_, dvdPlusR[12] & 1, WriteDvdPlusR);
    // The write flag tested here is bit 1 of the byte, while the other feature replies in this
    // group use bit 0.
    add(writeCaps_, (dvdMinusRw[12] >> 1) & 1, WriteDvdRw);
    add(writeCaps_, dvdPlusRDl[12] & 1, WriteDvdPlusRDl);
    add(writeCaps_, mrw[12] & 1, WriteMrw);
    return true;
}

} // namespace discwright
