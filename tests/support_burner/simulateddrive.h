#pragma once
// A simulated MMC drive behind the transport's port interface: it answers the commands the burner sends,
// holds a disc model, records every command and lets a test inject faults.

#include "transport/scsiport.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <array>

namespace discwright::sim {

// A closed track: where it starts, how long it is, and the session it belongs to.
struct SimTrack {
    quint32 start = 0;
    quint32 blocks = 0;
    int session = 1;
};

struct SimDisc {
    enum class State { None, Blank, Appendable, Closed };
    State state = State::None;
    bool rewritable = false;     // CD-RW (or a rewritable DVD book type)
    bool pressed = false;        // no ATIP: a pressed CD-ROM
    bool dvd = false;
    int dvdBookType = 2;         // 2 DVD-R, 3 DVD-RW, 9 DVD+RW, 10 DVD+R, ...
    quint16 dvdProfile = 0x11;   // current profile reported by GET CONFIGURATION
    quint32 dvdBlocks = 2298496; // a 4.7 GB disc
    std::array<quint8, 3> atipLeadIn {97, 24, 0};
    std::array<quint8, 3> atipLeadOut {79, 59, 74};
    int sessions = 0;            // closed sessions
    int tracks = 0;              // closed tracks
    QList<SimTrack> trackList;   // the closed tracks, in order
    quint32 usedBlocks = 0;      // written blocks; the next writable address
    QByteArray data;             // written user data, 2048 bytes a block

    // Blocks up to the last possible lead-out start (the ATIP's, or the DVD's size).
    qint64 capacityBlocks() const;

    static SimDisc blankCdR();
    static SimDisc blankCdRw();
    static SimDisc appendableCdR(quint32 usedBlocks);
    static SimDisc closedCdR(quint32 usedBlocks);
    static SimDisc pressedCd(quint32 usedBlocks);
    static SimDisc blankDvd(int bookType, quint16 profile);
};

struct Fault {
    enum class Kind { Check, ShortReply, Timeout, Patch };
    Kind kind = Kind::Check;
    int opcode = -1; // -1: any command
    int times = 1;   // -1: every time
    int after = 0;   // commands that fit to let pass first
    quint8 sk = 0, asc = 0, ascq = 0;
    quint32 bytes = 0;  // ShortReply: bytes sent at most
    int offset = 0;     // Patch: where the bytes go in the reply
    QByteArray patch;   // Patch: bytes written over the reply
};

struct LoggedCommand {
    QByteArray cdb;
    DataDir direction = DataDir::In;
    quint32 dataLength = 0;
    quint32 timeoutMs = 0;
    QByteArray dataOut;
    quint8 opcode() const { return cdb.isEmpty() ? 0 : quint8(cdb[0]); }
};

struct SpeedDescriptor {
    quint16 speed = 0;
    quint8 rotation = 0;
};

class SimulatedDrive : public ScsiPort {
public:
    explicit SimulatedDrive(QString path = QStringLiteral("/dev/sr-sim0"));

    // --- ScsiPort ---
    QStringList drives() override { return {path_}; }
    ScsiReply execute(const QString& device, const ScsiCommand& command) override;
    bool address(const QString& device, int& hostAdapter, int& target) override;
    void closeAll() override { ++closeCount; }
    BurnAccess claim(const QString& device) override;
    void release(const QString& device) override;

    const QString& path() const { return path_; }

    // --- the drive ---
    QByteArray vendor = "SONAVI  ";
    QByteArray product = "Simulated Writer";
    QByteArray revision = "1.00";
    quint8 inquiryByte5 = 0;
    int hostAdapter = 1;
    int target = 0;
    bool addressKnown = true;
    bool trayOpen = false;
    bool locked = false;
    bool eventStatusSupported = true;
    int becomingReady = 0;      // TEST UNIT READY answers "becoming ready" this often (-1: always)
    bool mediumChanged = false; // one unit attention
    bool descriptorSense = false;
    bool autoSense = true;      // false: the sense comes only through REQUEST SENSE
    // The user may only read the device: commands that write are refused before they reach the drive, as the
    // kernel refuses them on a read-only handle.
    bool readOnly = false;
    bool inUse = false;         // mounted, or held by another program
    bool claimed = false;       // held for a burn
    int claims = 0;
    // Buffer-underrun protection: reported in page 2Ah and feature 2Dh, and accepted in page 05h.
    bool underrunProtection = true;
    // WRITE takes this long per byte (0: no time); the time spent so far, and whether the data are kept (on the
    // disc and in the log).
    double writeBytesPerSecond = 0;
    double writeSeconds = 0;
    bool keepData = true;
    quint32 physicalStandard = 2; // ATAPI
    // Page 2Ah bytes 2-7 (read, write, capability flags) and the loading mechanism/lock byte.
    std::array<quint8, 6> capabilityBytes {0x3B, 0x37, 0xF1, 0x77, 0x29, 0x23};
    quint16 bufferSizeKB = 2048;
    quint16 maxReadSpeed = 7056;
    quint16 maxWriteSpeed = 7056;
    quint16 curReadSpeed = 7056;
    quint16 curWriteSpeed = 7056;
    QList<SpeedDescriptor> writeSpeeds;
    quint8 inactivityMultiplier = 0x0A;
    quint32 idleTimer = 600;
    quint32 standbyTimer = 3000;
    quint32 bufferLength = 2 * 1024 * 1024;
    quint32 bufferBlank = 2 * 1024 * 1024;
    // Write types (1 TAO, 2 SAO, 3 raw) the write parameters page accepts, with and without test write.
    QList<int> acceptedWriteTypes {1, 2};
    bool testWriteAccepted = true;
    // Write parameters page 05h as the drive holds it (page code and length first), and its default values
    // (what the drive reports for page control 10b); its page length is the one MODE SELECT accepts.
    QByteArray writeParameters;
    QByteArray defaultWriteParameters;
    // Features reported by GET CONFIGURATION, by feature code: the descriptor's data after its 4-byte header.
    QMap<quint16, QByteArray> features;
    SimDisc disc;

    // --- what happened ---
    QList<LoggedCommand> log;
    int closeCount = 0;
    QList<quint8> opcodes() const;
    int count(quint8 opcode) const;

    // --- faults, used up in order ---
    QList<Fault> faults;
    // after: commands that fit to let pass first.
    void failNext(int opcode, quint8 sk, quint8 asc, quint8 ascq, int times = 1, int after = 0);
    void shortNext(int opcode, quint32 bytes, int times = 1);
    void timeoutNext(int opcode, int times = 1);
    void patchNext(int opcode, int offset, QByteArray bytes, int times = 1);
    // A bus reset: the next command but INQUIRY and REQUEST SENSE answers with unit attention 6/29/00.
    void reset() { resetPending_ = true; }

private:
    struct Answer {
        bool good = true;
        quint8 sk = 0, asc = 0, ascq = 0;
        QByteArray data;
    };
    static Answer check(quint8 sk, quint8 asc, quint8 ascq);
    Answer answer(const quint8* cdb, const ScsiCommand& command);
    bool notReady(Answer& out) const;
    QByteArray senseBytes(quint8 sk, quint8 asc, quint8 ascq) const;
    QByteArray capabilitiesPage() const;
    // control: 0 current, 1 changeable, 2 default values.
    QByteArray modePage(int code, int control) const;
    Answer modeSelect(const QByteArray& list);
    Answer readToc(const quint8* cdb);
    Answer discInformation() const;
    Answer trackInformation(const quint8* cdb) const;
    Answer configuration(const quint8* cdb) const;
    // selection: the main-channel fields of READ CD byte 9 (10h user data alone, as READ(10) reads).
    Answer readBlocks(quint32 lba, quint32 blocks, quint8 selection) const;
    Answer write(const quint8* cdb, const ScsiCommand& command);
    quint16 currentProfile() const;

    QString path_;
    std::array<quint8, 3> pendingSense_ {};
    bool resetPending_ = false;
    quint32 testBlocks_ = 0; // blocks a test write went through since the last sync
};

// Several simulated drives on one road.
class SimulatedBus : public ScsiPort {
public:
    void add(SimulatedDrive& drive) { drives_ << &drive; }
    QStringList drives() override;
    ScsiReply execute(const QString& device, const ScsiCommand& command) override;
    bool address(const QString& device, int& hostAdapter, int& target) override;
    void closeAll() override;
    BurnAccess claim(const QString& device) override;
    void release(const QString& device) override;

private:
    SimulatedDrive* find(const QString& device) const;
    QList<SimulatedDrive*> drives_;
};

} // namespace discwright::sim
