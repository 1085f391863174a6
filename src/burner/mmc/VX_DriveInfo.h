/*
 * Keeps a snapshot of one drive that const getters hand out without touching the drive again. A
 * successful GetInfo must come first, since until then the getters return the members' initial
 * values. The speed lists stand apart from the snapshot: GetReadSpeeds and GetWriteSpeeds query
 * the drive on each call. The capability masks are sums of the enum bits below, and a caller tests
 * them with a bitwise and.
 */
#pragma once
// What a drive is and can do: identity, address, tray and medium state, timers, capabilities, speeds.
// GetInfo fills every property; they keep their values until the next GetInfo.

#include "mmc/modMMC.h"

#include <QList>
#include <QString>
#include <optional>

namespace discwright {

// ReadCapabilities bits.
enum ReadCapability : qint32 {
    // Each value is a distinct single bit, so a drive that reads CD-R and CD-RW has 0x00001 |
    // 0x00002 = 0x00003. A new capability needs an unused bit.
    ReadCdR = 0x00001, ReadCdRw = 0x00002, ReadDvdR = 0x00004, ReadDvdRam = 0x00008, ReadDvdRom = 0x00010,
    ReadC2Pointers = 0x00020, ReadCdDa = 0x00040, ReadBarCode = 0x00080, ReadIsrc = 0x00100,
    ReadMode2Form1 = 0x00200, ReadMode2Form2 = 0x00400, ReadMultiSession = 0x00800, ReadRwSubChannel = 0x01000,
    // The names ending in Feature record that the drive reported the feature, not that it can
    // write. Writing has its own bit: ReadDvdPlusRFeature may be set while WriteDvdPlusR is clear.
    ReadRwCorrected = 0x02000, ReadRwLeadIn = 0x04000, ReadCdText = 0x08000, ReadDvdPlusRwFeature = 0x10000,
    ReadDvdPlusRFeature = 0x20000, ReadDvdPlusRDlFeature = 0x40000, ReadMrwFeature = 0x80000,
};

// WriteCapabilities bits.
enum WriteCapability : qint32 {
    // These values overlap with the read bits: 0x00010 is ReadDvdRom there and WriteTest here.
    // Both masks are plain qint32, so the compiler does not notice a test against the wrong enum.
    WriteCdR = 0x00001, WriteCdRw = 0x00002, WriteDvdR = 0x00004, WriteDvdRam = 0x00008, WriteTest = 0x00010,
    WriteBufferUnderrunProtection = 0x00020, WriteTao = 0x00040, WriteTaoTest = 0x00080, WriteSao = 0x00100,
    WriteSaoTest = 0x00200, WriteRaw16 = 0x00400, WriteRaw16Test = 0x00800, WriteRaw96 = 0x01000,
    WriteRaw96Test = 0x02000, WriteDvdPlusRw = 0x04000, WriteDvdPlusR = 0x08000, WriteDvdRw = 0x10000,
    WriteDvdPlusRDl = 0x20000, WriteMrw = 0x40000,
};

class VX_DriveInfo {
public:
    explicit VX_DriveInfo(clsCDROM& transport) : mmc_(transport) {}

    // Milliseconds looked up from the drive's multiplier code; -1 stands for the vendor-specific
    // setting.
    qint32 SpinDownTimerMS() const { return spinDown_; }
    // This timer and the idle timer count in units of 100 ms, so 50 means 5 seconds.
    qint32 StandbyTimer100MS() const { return standby_; }
    qint32 IdleTimer100MS() const { return idle_; }
    qint32 PhysicalInterface() const { return physicalInterface_; }
    bool DriveClosed() const { return closed_; }
    bool DriveLocked() const { return locked_; }
    bool DiscPresent() const { return discPresent_; }
    QString Vendor() const { return vendor_; }
    QString Product() const { return product_; }
    QString Revision() const { return revision_; }
    bool AnalogAudioPlayback() const { return analogAudio_; }
    bool JitterEffectCorrection() const { return jitterCorrection_; }
    bool Lockable() const { return lockable_; }
    qint32 BufferSizeKB() const { return bufferSizeKB_; }
    // The four speeds date from the last successful GetInfo, while GetReadSpeeds asks the drive
    // anew and can give a different maximum.
    qint32 ReadSpeedMax() const { return speeds_.readMax; }
    qint32 WriteSpeedMax() const { return speeds_.writeMax; }
    qint32 ReadSpeedCur() const { return speeds_.readCur; }
    qint32 WriteSpeedCur() const { return speeds_.writeCur; }
    qint32 ReadCapabilities() const { return readCaps_; }
    qint32 WriteCapabilities() const { return writeCaps_; }
    qint16 HostAdapter() const { return hostAdapter_; }
    qint16 Target() const { return target_; }
    qint32 LoadingMechanism() const { return loadingMechanism_; }

    // Stepped speeds up to the maximum read speed, in KB/s.
    QList<quint16> GetReadSpeeds(const QString& id);
    // The drive's write speeds in KB/s; none when the capabilities page cannot be read (the control then
    // reports run-time error kNoSpeedListError).
    std::optional<QList<quint16>> GetWriteSpeeds(const QString& id);
    // False when no address is found for the id; the properties then keep their earlier values.
    bool GetInfo(const QString& id);

    // The class only supplies this number and its text. GetWriteSpeeds reports the case through an
    // empty optional and raises nothing itself.
    static constexpr int kNoSpeedListError = 9;
    static QString noSpeedListText() { return QStringLiteral("Subscript out of range"); }

private:
    modMMC mmc_;
    qint32 spinDown_ = 0;
    qint32 standby_ = 0;
    qint32 idle_ = 0;
    qint32 physicalInterface_ = 0;
    bool closed_ = false;
    bool locked_ = false;
    bool discPresent_ = false;
    QString vendor_;
    QString product_;
    QString revision_;
    bool analogAudio_ = false;
    bool jitterCorrection_ = false;
    bool lockable_ = false;
    qint32 bufferSizeKB_ = 0;
    DriveSpeeds speeds_;
    qint32 readCaps_ = 0;
    qint32 writeCaps_ = 0;
    qint16 hostAdapter_ = 0;
    qint16 target_ = 0;
    qint32 loadingMechanism_ = 0;
};

} // namespace discwright
