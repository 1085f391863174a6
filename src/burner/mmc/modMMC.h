#pragma once
// One routine per Multimedia Command the library sends, and the decoders of drive and disc information
// built on them. Every routine names its drive by the drive id and passes it on unchanged; no routine
// keeps state between calls. Buffers are the caller's: the data length is the buffer's size.

#include "mmc/VX_MISC.h"
#include "transport/clsCDROM.h"

#include <QList>
#include <QString>
#include <span>

namespace discwright {

// Media type codes.
enum MediaTypeCode {
    MediaDvdUnknown = -1,
    MediaCdRom = 0,
    MediaCdR = 1,
    MediaCdRw = 2,
    MediaOther = 3,
    MediaDvdRom = 4,
    MediaDvdR = 5,
    MediaDvdRw = 6,
    MediaDvdRam = 7,
    MediaDvdPlusR = 8,
    MediaDvdPlusRw = 9,
};

struct DiscInfoRecord {
    qint64 capacity = 0; // bytes; 64-bit, since DVD media overflow 32 bits
    quint8 leadInM = 0, leadInS = 0, leadInF = 0;
    qint32 leadInLBA = 0;
    quint8 leadOutM = 0, leadOutS = 0, leadOutF = 0;
    qint32 leadOutLBA = 0;
    qint32 mediaStatus = 0;
    qint32 lastSessionState = 0;
    qint32 mediaType = 0;
    qint32 discType = 0;
    bool erasable = false;
    quint16 tracks = 0;
    quint16 sessions = 0;
    double size = 0;
    QString manufacturer;
};

struct DriveSpeeds {
    qint32 readMax = 0;
    qint32 writeMax = 0;
    qint32 readCur = 0;
    qint32 writeCur = 0;
};

struct DriveCapsRecord {
    // read flags
    bool cdrRead = false, cdrwRead = false, dvdrRead = false, dvdromRead = false, dvdramRead = false;
    bool rwSupported = false, rwDeinterleaved = false, rwInLeadIn = false, c2Pointers = false, isrc = false;
    bool upc = false, barCode = false, mode2Form1 = false, mode2Form2 = false, multiSession = false;
    bool cddaCommands = false;
    // write flags
    bool cdrWrite = false, cdrwWrite = false, dvdrWrite = false, dvdramWrite = false, testWrite = false;
    bool bufferUnderrunProtection = false, raw96 = false, raw16 = false, sessionAtOnce = false;
    bool trackAtOnce = false, raw96Test = false, raw16Test = false, sessionAtOnceTest = false;
    bool trackAtOnceTest = false;
    DriveSpeeds speeds;
    bool analogAudio = false;
    bool streamAccurate = false;
    qint32 bufferSizeKB = 0;
    bool lockable = false;
    qint32 loadingMechanism = 0;
    qint32 physicalInterface = 0;
};

class modMMC {
public:
    explicit modMMC(clsCDROM& transport) : t_(transport) {}
    clsCDROM& transport() const { return t_; }

    static bool IsBitSet(quint8 value, quint8 bit) { return VX_MISC::IsBitSet(value, bit); }

    // --- commands ---
    bool WaitUnitReady(const QString& id);
    bool CloseTray(const QString& id);
    bool EjectMedium(const QString& id);
    bool LockMedium(const QString& id);
    bool UnlockMedium(const QString& id);
    bool ModeSense10(const QString& id, int pageCode, std::span<quint8> buffer, bool DBD, bool currentValues);
    bool ModeSelect10(const QString& id, std::span<quint8> buffer);
    bool GetConfiguration(const QString& id, int startingFeature, int RT, std::span<quint8> buffer);
    bool GetEventStatus(const QString& id, int classRequest, std::span<quint8> buffer);
    bool ReadTOC(const QString& id, int format, bool MSF, int trackOrSession, std::span<quint8> buffer);
    bool ReadDiscInformation(const QString& id, std::span<quint8> buffer);
    bool ReadTrackInformation(const QString& id, int addressType, int number, std::span<quint8> buffer);
    // The last block's address times 2048; -1 when the command fails.
    double ReadCapacity(const QString& id);
    bool ReadBufferCapacity(const QString& id, std::span<quint8> buffer);
    bool Read10(const QString& id, quint32 LBA, std::span<quint8> buffer, quint16 blocks);
    bool Write10(const QString& id, quint32 LBA, quint16 blocks, std::span<quint8> buffer);
    bool ReadCD(const QString& id, quint32 LBA, quint32 sectors, std::span<quint8> buffer, quint8 selection,
                quint8 subChannel);
    bool ReadCDMSF(const QString& id, quint8 startM, quint8 startS, quint8 startF, quint8 endM, quint8 endS,
                   quint8 endF, std::span<quint8> buffer, quint8 selection, quint8 subChannel);
    bool ReadSubChannel(const QString& id, bool MSF, bool SubQ, int format, int track, std::span<quint8> buffer);
    bool ReadDVDStructure(const QString& id, quint32 address, int layer, int format, std::span<quint8> buffer);
    bool SetCDSpeed(const QString& id, qint64 readSpeed, qint64 writeSpeed, bool rotationControl);
    bool SyncCache(const QString& id);
    bool CloseTrackSession(const QString& id, int closeFunction, int trackNumber);
    bool BlankDisc(const QString& id, int blankingType, bool synchronous);
    bool SendCueSheet(const QString& id, std::span<quint8> buffer);
    bool SendOPCInformation(const QString& id, bool DoOPC, std::span<quint8> buffer);
    bool SendWriteParametersPage(const QString& id, bool testWrite, bool BUFE, int audioPauseLength,
                                 int writeType, int trackMode, int dataBlockType, bool multiSession);
    bool SetInactivityTimer(const QString& id, int multiplier);
    bool SetErrorRecoveryDCR(const QString& id);
    bool SetErrorRecoveryTBDCR(const QString& id);
    bool WriteBlocksWithRetry(const QString& id, quint32 LBA, quint16 blocks, std::span<quint8> buffer);

    // --- drive and disc information ---
    DiscInfoRecord GetDiscInfo(const QString& id);
    int GetMediaType(const QString& id);
    bool IsDVDMedium(const QString& id);
    int GetDVDMediaType(const QString& id);
    QString GetDiscManufacturer(const QString& id);
    DriveCapsRecord GetDriveCapabilities(const QString& id);
    DriveSpeeds GetDriveSpeeds(const QString& id);
    // Write speeds in KB/s, bit 15 set where the descriptor asks for rotation control; the last entry is the
    // maximum write speed. False, and the list untouched, when the capabilities page cannot be read.
    bool GetWriteSpeedList(const QString& id, QList<quint16>& list);
    int GetPhysicalInterface(const QString& id);
    bool IsDriveLocked(const QString& id);
    bool IsTrayOpen(const QString& id);
    bool IsMediumPresent(const QString& id);
    quint8 GetInactivityTimer(const QString& id);
    quint32 GetIdleTimer(const QString& id);
    quint32 GetStandbyTimer(const QString& id);
    QList<qint32> ProbeReadSpeeds(const QString& id, int tolerance);

    // 177 KB/s times 4, 8, 12, ... up to four below the factor of the maximum (speed / 176).
    static QList<quint16> SpeedSteps(qint32 maximum);
    // Manufacturer of a recordable disc by its ATIP lead-in start; "Unbekannt" when not in the table.
    static QString ManufacturerOf(int minute, int second, int frame);

private:
    bool exec(const QString& id, const quint8* cdb, int length, bool wfe, DataDir dir, std::span<quint8> buffer,
              int timeout);
    bool exec(const QString& id, const quint8* cdb, int length, bool wfe, DataDir dir, int timeout);
    bool TestUnitReady(const QString& id);
    bool ModeSense2A(const QString& id, std::span<quint8> buffer);

    clsCDROM& t_;
};

} // namespace discwright
