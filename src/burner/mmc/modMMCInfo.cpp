// Decoders of drive and disc information built on the command routines.
#include "mmc/modMMC.h"

#include "mmc/replybytes.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace discwright {

namespace {

// First code || second code || name; a code is the ATIP lead-in start minute,second,frame-tens.
const char* const kManufacturerTable[] = {
    "97,28,30||97,46,50||Auvistar Industry Co.,Ltd.",
    "97,26,60||97,46,60||CMC Magnetics Corporation",
    "97,23,10||00,00,00||Doremi Media Co., Ltd.",
    "97,26,00||97,45,00||FORNET International PTE Ltd.",
    "97,46,40||97,46,40||FUJI Photo Film Co., Ltd.",
    "97,26,40||00,00,00||FUJI Photo Film Co., Ltd.",
    "97,28,10||97,49,10||Gigastore Corporation",
    "97,25,20||97,47,10||Hitachi Maxwell, Ltd.",
    "97,27,40||97,48,10||Kodak Japan Limited",
    "97,26,50||97,48,60||Lead Data Inc.",
    "97,27,50||97,48,50||Mitsui Chemicals, Inc.",
    "97,34,20||97,50,20||Mitsubishi Chemical Corporation",
    "97,28,20||97,46,20||Multi Media Masters & Machinary SA",
    "97,21,40||00,00,00||Optical Disc Manufacturing Equipment",
    "97,27,30||97,48,30||Pioneer Video Corporation",
    "97,27,10||97,48,20||Plasmon Data systems Ltd.",
    "97,26,10||97,47,40||POSTECH Corporation",
    "97,27,20||97,47,20||Princo Corporation",
    "97,32,10||00,00,00||Prodisc Technology Inc.",
    "97,27,60||97,48,00||Ricoh Company Limited",
    "97,31,00||97,47,50||Ritek Co.",
    "97,26,20||00,00,00||SKC Co., Ltd.",
    "97,24,10||00,00,00||SONY Corporation",
    "97,24,00||97,46,00||Taiyo Yuden Company Limited",
    "97,32,00||97,49,00||TDK Corporation",
    "97,25,60||97,45,60||Xcitek Inc.",
    "97,22,60||97,45,20||Acer Media Technology, Inc",
    "97,25,50||00,00,00||AMS Technology Inc.",
    "97,23,30||00,00,00||Audio Distributors Co., Ltd.",
    "97,21,30||00,00,00||Bestdisc Technology Corporation",
    "97,30,10||97,50,30||CDA Datentraeger Albrechts GmbH",
    "97,22,40||97,45,40||CIS Technology Inc.",
    "97,24,20||97,46,30||Computer Support Italy s.r.l.",
    "97,23,60||00,00,00||Customer Pressing Oosterhout",
    "97,28,50||00,00,00||Delphi Technology Inc.",
    "97,27,00||97,48,40||Digital Storage Technology Co., Ltd.",
    "97,22,30||00,00,00||EXIMPO",
    "97,28,60||00,00,00||Friendly CD-Tek Co.",
    "97,31,30||97,51,10||Grand Advance Technology Ltd.",
    "97,29,50||00,00,00||General Magnetics Ld",
    "97,24,50||97,45,50||Guann Yinn Co.,Ltd.",
    "97,29,00||00,00,00||Harmonic Hall Optical Disc Ltd.",
    "97,29,30||97,51,50||Hile Optical Disc Technology Corp.",
    "97,46,10||97,22,50||Hong Kong Digital Technology Co., Ltd.",
    "97,25,30||97,51,20||INFODISC Technology Co., Ltd.",
    "97,24,40||00,00,00||kdg mediatech AG",
    "97,28,40||97,49,20||King Pro Mediatek Inc.",
    "97,23,00||97,49,60||Matsushita Electric Industrial Co., Ltd.",
    "97,15,20||00,00,00||Mitsubishi Chemical Corporation",
    "97,25,00||00,00,00||Hi-SPACE, MPO",
    "97,23,20||00,00,00||Nacar Media sr",
    "97,26,30||00,00,00||Optical Disc Corporation",
    "97,28,00||97,49,30||Opti.Me.S. S.p.A.",
    "97,23,50||00,00,00||OPTROM.INC.",
    "97,47,60||00,00,00||Prodisc Technology Inc.",
    "97,15,10||00,00,00||Ritek Co.",
    "97,22,10||00,00,00||Seantram Technology Inc.",
    "97,21,50||00,00,00||Sound Sound Multi-Media Development Limited",
    "97,29,00||00,00,00||Taeil Media Co.,Ltd.",
    "97,18,60||00,00,00||Taroko International Co.,Ltd.",
    "97,15,00||00,00,00||TDK Corporation.",
    "97,29,20||00,00,00||Unidisc Technology Co.,Ltd.",
    "97,24,30||97,45,10||Unitech Japan Inc.",
    "97,29,10||97,50,10||Vanguard Disc Inc.",
    "97,49,40||97,23,40||Victor Company of Japan, Ltd.",
    "97,29,40||00,00,00||Viva Magnetics, Ltd.",
    "97,25,40||00,00,00||Vivastar AG",
    "97,18,10||00,00,00||Wealth Fair Investment, Ltd.",
    "97,22,00||00,00,00||Woongjin Media corp.",
    "97,17,00||00,00,00||Moser Baer India Limited.",
};

// Mode page with the drive's capabilities and speeds.
constexpr int kCapabilitiesPage = 0x2A;
// MODE SENSE replies are read with block descriptors disabled: page byte k is reply byte 8 + k.
constexpr int kPage = 8;

// Bits 2-3 of the disc information status byte hold the state of the last session. Code 2 is
// reserved and becomes 3, while code 3 (complete) becomes 2. For example, status 0x0E gives (0x0E
// >> 2) & 3 = 3 and so returns 2.
int lastSessionStateOf(quint8 status)
{
    switch ((status >> 2) & 3) {
    case 0: return 0;
    case 1: return 1;
    case 3: return 2;
    default: return 3;
    }
}

// Maps the disc type byte to a compact number; any other code, 0xFF included, becomes 3.
int discTypeOf(quint8 code)
{
    switch (code) {
    case 0x00: return 0;
    case 0x10: return 1;
    case 0x20: return 2;
    default: return 3;
    }
}

// Maps a current profile number to a MediaTypeCode. Profiles 0x13 and 0x14 are two recording modes
// of DVD-RW and share one answer.
int profileMediaType(quint16 profile)
{
    switch (profile) {
    case 0x08: return MediaCdRom;
    case 0x09: return MediaCdR;
    case 0x0A: return MediaCdRw;
    case 0x10: return MediaDvdRom;
    case 0x11: return MediaDvdR;
    case 0x12: return MediaDvdRam;
    case 0x13:
    case 0x14: return MediaDvdRw;
    case 0x1A: return MediaDvdPlusRw;
    case 0x1B: return MediaDvdPlusR;
    default: return MediaOther;
    }
}

} // namespace

// The maximum itself is left out, and GetWriteSpeedList appends it. A maximum of 7056 gives n = 40
// and the steps 708 (k = 4) to 6372 (k = 36); a factor below 8 gives an empty list. A 16-bit
// maximum reaches at most k = 368, and 177 * 368 = 65136 still fits quint16.
QList<quint16> modMMC::SpeedSteps(qint32 maximum)
{
    const int n = maximum / 176;
    QList<quint16> speeds;
    for (int k = 4; k <= n - 4; k += 4)
        speeds << quint16(177 * k);
    return speeds;
}

// The last digit of the frame is replaced by 0, as the table stores tens of frames: 97, 26, 66
// becomes "97,26,60".
QString modMMC::ManufacturerOf(int minute, int second, int frame)
{
    const QString key = QString::number(minute) + QLatin1Char(',') + QString::number(second) + QLatin1Char(',')
                        + QString::number(frame / 10) + QLatin1Char('0');
    // The first matching row wins, so row order matters where a code occurs twice, as 97,29,00
    // does. The filler code 00,00,00 never matches, because numbers are not padded and three zeros
    // give the key "0,0,00".
    for (const char* row : kManufacturerTable) {
        const QString text = QString::fromLatin1(row);
        const qsizetype first = text.indexOf(QLatin1String("||"));
        const qsizetype last = text.lastIndexOf(QLatin1String("||"));
        // The second code lies between the two separators. With first = 8 and last = 18 it is the
        // 8 characters from position 10.
        if (key == text.left(first) || key == text.mid(first + 2, last - first - 2))
            return text.mid(last + 2);
    }
    return QStringLiteral("Unbekannt");
}

// Format 4 asks for the ATIP, whose lead-in start is in reply bytes 8 to 10 as minute, second and
// frame.
QString modMMC::GetDiscManufacturer(const QString& id)
{
    std::array<quint8, 28> atip {};
    ReadTOC(id, 4, true, 0, atip);
    const ReplyBytes reply(atip, t_.LastTransferred());
    return ManufacturerOf(reply[8], reply[9], reply[10]);
}

// Asks for DVD structure format 0, the physical format information. A medium counts as DVD when
// the command succeeds and the data length in the first two reply bytes is not zero.
bool modMMC::IsDVDMedium(const QString& id)
{
    std::vector<quint8> buffer(513);
    if (!ReadDVDStructure(id, 0, 0, 0, std::span(buffer).first(512)))
        return false;
    const ReplyBytes reply(buffer, t_.LastTransferred());
    return reply[0] != 0 || reply[1] != 0;
}

int modMMC::GetDVDMediaType(const QString& id)
{
    std::vector<quint8> buffer(2052);
    if (!ReadDVDStructure(id, 0, 0, 0, std::span(buffer).first(2051)))
        return 0;
    const ReplyBytes reply(buffer, t_.LastTransferred());
    // The structure follows a 4-byte header, and the high half of its first byte is the book type.
    // A byte of 0xA1 gives 10 and thus MediaDvdPlusR.
    switch (reply[4] >> 4) {
    case 0: return MediaDvdRom;
    case 1: return MediaDvdRam;
    case 2: return MediaDvdR;
    case 3: return MediaDvdRw;
    case 9: return MediaDvdPlusRw;
    case 10: return MediaDvdPlusR;
    default: return MediaDvdUnknown;
    }
}

// Works out a CD answer first, then lets the DVD checks override it. The order of trust for DVD
// media is the book type, then the current profile when the book type is not recognised.
int modMMC::GetMediaType(const QString& id)
{
    std::array<quint8, 30> discBuffer {};
    ReadDiscInformation(id, discBuffer);
    // The transferred count belongs to the latest command, so each reply is wrapped before the
    // next command is sent.
    const ReplyBytes disc(discBuffer, t_.LastTransferred());
    std::array<quint8, 28> atipBuffer {};
    const bool atipRead = ReadTOC(id, 4, true, 0, atipBuffer);
    const ReplyBytes atip(atipBuffer, t_.LastTransferred());

    int cdAnswer;
    if (!atipRead) {
        // Without an ATIP, bytes 21-23 of the disc information, the last possible lead-out start,
        // decide: all 0xFF means that nothing more can be written, which is taken as a pressed
        // disc.
        cdAnswer = disc[21] == 0xFF && disc[22] == 0xFF && disc[23] == 0xFF ? MediaCdRom : MediaOther;
    } else {
        // A lead-in start of all zeros or all 0xFF is no real address, so the disc is treated as
        // CD-ROM although the ATIP command succeeded.
        const bool allZero = atip[8] == 0 && atip[9] == 0 && atip[10] == 0;
        const bool allFF = atip[8] == 0xFF && atip[9] == 0xFF && atip[10] == 0xFF;
        if (!allZero && !allFF)
            cdAnswer = atip.bit(6, 6) ? MediaCdRw : MediaCdR;
        else
            cdAnswer = MediaCdRom;
    }

    if (!IsDVDMedium(id))
        return cdAnswer;
    const int dvd = GetDVDMediaType(id);
    if (dvd != MediaDvdUnknown)
        return dvd;
    std::vector<quint8> config(513);
    if (!GetConfiguration(id, 0, 2, std::span(config).first(513)))
        return MediaDvdUnknown;
    const ReplyBytes reply(config, t_.LastTransferred());
    // Bytes 6-7 of the reply header hold the current profile, so the feature descriptors after it
    // are not needed.
    return profileMediaType(reply.be16(6));
}

// The two raw replies are kept in local buffers, so the further commands sent by GetMediaType,
// GetDiscManufacturer and ReadCapacity do not disturb the fields taken from them. The order of the
// reads and their wrappers still matters, because the transferred count is fetched after each
// command.
DiscInfoRecord modMMC::GetDiscInfo(const QString& id)
{
    DiscInfoRecord record;
    std::array<quint8, 30> discBuffer {};
    ReadDiscInformation(id, discBuffer);
    const ReplyBytes disc(discBuffer, t_.LastTransferred());
    std::array<quint8, 28> atipBuffer {};
    ReadTOC(id, 4, true, 0, atipBuffer);
    const ReplyBytes atip(atipBuffer, t_.LastTransferred());

    record.leadInM = atip[8];
    record.leadInS = atip[9];
    record.leadInF = atip[10];
    // The false argument makes lead-in addresses from minute 90 on negative, as they lie before
    // the start of the program area.
    record.leadInLBA = VX_MISC::MSF2LBA(record.leadInM, record.leadInS, record.leadInF, false);
    record.leadOutM = atip[12];
    record.leadOutS = atip[13];
    record.leadOutF = atip[14];
    record.leadOutLBA = VX_MISC::MSF2LBA(record.leadOutM, record.leadOutS, record.leadOutF, false);
    record.mediaStatus = disc[2] & 3;
    record.lastSessionState = lastSessionStateOf(disc[2]);
    record.mediaType = GetMediaType(id);
    record.discType = discTypeOf(disc[8]);
    record.erasable = disc.bit(2, 4);
    record.manufacturer = GetDiscManufacturer(id);
    // The two halves of the session count are not adjacent: the low byte is byte 4 and the high
    // byte is byte 9. The last track number is split likewise over bytes 6 and 11. High 1 and low
    // 2 give 258.
    record.sessions = quint16(disc[9] << 8 | disc[4]);
    record.tracks = quint16(disc[11] << 8 | disc[6]);
    // Widened before multiplying, since the product can exceed 32 bits. A lead-out LBA of 359849
    // gives 736970752 bytes, and a negative one gives 0.
    record.capacity = std::max<qint64>(0, qint64(record.leadOutLBA) * 2048);
    record.size = ReadCapacity(id);
    return record;
}

// The speeds are 16-bit big-endian fields in KB/s. The highest offset used is page byte 21, reply
// byte 29, which the 33-byte buffer covers.
DriveSpeeds modMMC::GetDriveSpeeds(const QString& id)
{
    std::array<quint8, 33> buffer {};
    ModeSense10(id, kCapabilitiesPage, buffer, true, true);
    const ReplyBytes page(buffer, t_.LastTransferred());
    DriveSpeeds speeds;
    speeds.readMax = page.be16(kPage + 8);
    speeds.writeMax = page.be16(kPage + 18);
    speeds.readCur = page.be16(kPage + 14);
    speeds.writeCur = page.be16(kPage + 20);
    return speeds;
}

// Reads the page twice: once to learn its length, then with exactly that length. Speeds come from
// the page's descriptors if it has any, otherwise they are derived from the maximum write speed.
// The result is built in a local list and assigned only at the end.
bool modMMC::GetWriteSpeedList(const QString& id, QList<quint16>& list)
{
    std::vector<quint8> first(513);
    if (!ModeSense10(id, kCapabilitiesPage, std::span(first).first(513), true, true))
        return false;
    // The mode data length does not count its own two bytes, hence the + 2 below: a value of 46
    // means 48 bytes in all.
    const quint32 c = ReplyBytes(first, t_.LastTransferred()).be16(0);
    // The allocation length is a 16-bit field.
    const quint32 wanted = std::min<quint32>(c + 2, 0xFFFF);
    std::vector<quint8> second(wanted);
    if (!ModeSense10(id, kCapabilitiesPage, second, true, true))
        return false;
    const ReplyBytes page(second, t_.LastTransferred());
    // A page that arrives shorter than it says it is gets refused rather than read in part.
    if (page.size() < wanted)
        return false;

    // The descriptor count is in reply bytes 38-39. Requiring c > 38 makes sure that the reply
    // extends past that field.
    const int count = c > 38 ? page.be16(38) : 0;
    QList<quint16> speeds;
    for (int i = 1; i <= count; ++i) {
        // Descriptors are four bytes long and the first starts at reply byte 40, because i begins
        // at 1. With wanted = 48, i = 1 ends at byte 43 and i = 2 at byte 47; i = 3 would start at
        // 48 and ends the loop.
        const qint64 at = 36 + 4 * qint64(i);
        if (at + 3 >= qint64(wanted))
            break; // only descriptors that lie wholly inside the page
        quint16 speed = page.be16(at + 2);
        // Any rotation control value other than 0 is reduced to the single flag in bit 15, so a
        // caller has to mask that bit to get the plain speed.
        if (page[at + 1] & 0x07)
            speed |= 0x8000;
        speeds << speed;
    }
    const DriveSpeeds drive = GetDriveSpeeds(id);
    if (count > 0) {
        speeds << quint16(drive.writeMax);
    } else if (drive.writeMax / 176 == 0) {
        // A maximum below 176 KB/s is less than single speed; the list then holds one 0 rather
        // than being empty.
        speeds = {0};
    } else {
        speeds = SpeedSteps(drive.writeMax);
        speeds << quint16(drive.writeMax);
    }
    list = speeds;
    return true;
}

// Asks for the core feature and maps its interface standard to a small code, with 4 for unknown.
// Only that unknown result leads to the INQUIRY fallback.
int modMMC::GetPhysicalInterface(const QString& id)
{
    std::array<quint8, 16> buffer {};
    GetConfiguration(id, 1, 2, buffer);
    // The 8-byte reply header and the 4-byte feature header come first, so the standard occupies
    // bytes 12-15, the last four of the buffer.
    const quint32 standard = ReplyBytes(buffer, t_.LastTransferred()).be32(12);
    int result;
    switch (standard) {
    case 1: result = 0; break;
    case 2:
    case 7: result = 1; break;
    case 3:
    case 4:
    case 6: result = 2; break;
    case 8: result = 3; break;
    default: result = 4; break;
    }
    if (result != 4)
        return result;
    const quint8 inquiry[6] {0x12, 0, 0, 0, 0x38, 0};
    std::array<quint8, 57> reply {};
    // The reply buffer starts out zeroed, so byte 5 counts only if the drive sent it. Without the
    // length test a shorter reply would look like a match.
    if (exec(id, inquiry, 6, false, DataDir::In, std::span(reply).first(56), 10) && t_.LastTransferred() > 5
        && reply[5] == 0)
        return 1;
    return 4;
}

// Reports locked when the page cannot be read. Bit 1 of page byte 6 is the present lock state,
// while bit 0, used for the lockable capability, only says that locking is possible.
bool modMMC::IsDriveLocked(const QString& id)
{
    std::array<quint8, 33> buffer {};
    if (!ModeSense10(id, kCapabilitiesPage, buffer, true, true))
        return true;
    return ReplyBytes(buffer, t_.LastTransferred()).bit(kPage + 6, 1);
}

// A ready drive has its tray closed. Otherwise the sense codes left by WaitUnitReady decide, and
// only the unspecific ASCQ 0x00 needs a further question to the drive. They are read before
// GetEventStatus is sent, as that is a command of its own.
bool modMMC::IsTrayOpen(const QString& id)
{
    if (WaitUnitReady(id))
        return false;
    // Only "medium not present" says anything about the tray; with any other reason it is reported
    // closed. ASCQ 0x01 then stands for closed and 0x02 for open.
    if (t_.LastASC() != 0x3A)
        return false;
    if (t_.LastASCQ() == 0x01)
        return false;
    if (t_.LastASCQ() == 0x02)
        return true;
    if (t_.LastASCQ() != 0x00)
        return false;
    std::array<quint8, 9> buffer {};
    if (!GetEventStatus(id, 0x10, std::span(buffer).first(8)))
        return true;
    const ReplyBytes reply(buffer, t_.LastTransferred());
    // A non-zero event data length means that there is event data to read. Bit 0 of byte 5 is the
    // open tray, and IsMediumPresent uses bit 1 of the same byte for the medium. Without event
    // data the answer is open.
    if (reply[0] != 0 || reply[1] != 0)
        return reply.bit(5, 0);
    return true;
}

// The media event is asked first because it answers without waiting. If it yields nothing,
// WaitUnitReady decides, which may block while the drive spins up, and any other reason for not
// being ready then counts as no medium.
bool modMMC::IsMediumPresent(const QString& id)
{
    std::array<quint8, 9> buffer {};
    if (GetEventStatus(id, 0x10, std::span(buffer).first(8))) {
        const ReplyBytes reply(buffer, t_.LastTransferred());
        if (reply[0] != 0 || reply[1] != 0)
            return reply.bit(5, 1);
    }
    return WaitUnitReady(id);
}

quint8 modMMC::GetInactivityTimer(const QString& id)
{
    std::array<quint8, 256> buffer {};
    ModeSense10(id, 0x0D, buffer, true, true);
    return ReplyBytes(buffer, t_.LastTransferred())[kPage + 3];
}

// Idle and standby timers share page 0x1A, at page bytes 4-7 and 8-11. The 20-byte buffer ends
// exactly after the second one. A failed command gives 0, which a caller cannot tell from a timer
// value of 0.
quint32 modMMC::GetIdleTimer(const QString& id)
{
    std::array<quint8, 20> buffer {};
    if (!ModeSense10(id, 0x1A, buffer, true, true))
        return 0;
    return ReplyBytes(buffer, t_.LastTransferred()).be32(kPage + 4);
}

quint32 modMMC::GetStandbyTimer(const QString& id)
{
    std::array<quint8, 20> buffer {};
    if (!ModeSense10(id, 0x1A, buffer, true, true))
        return 0;
    return ReplyBytes(buffer, t_.LastTransferred()).be32(kPage + 8);
}

// Most flags are single bits of the capabilities page. The page has no bits for the write modes,
// so these are found by offering the drive a write parameters page for each and noting whether it
// accepts. This changes drive settings for a moment, so the routine should not run during a
// recording.
DriveCapsRecord modMMC::GetDriveCapabilities(const QString& id)
{
    DriveCapsRecord caps;
    std::array<quint8, 33> buffer {};
    ModeSense10(id, kCapabilitiesPage, buffer, true, true);
    const ReplyBytes r(buffer, t_.LastTransferred());
    auto bit = [&](int pageByte, int bitNumber) { return r.bit(kPage + pageByte, bitNumber); };

    caps.cdrRead = bit(2, 0);
    caps.cdrwRead = bit(2, 1);
    caps.dvdromRead = bit(2, 3);
    caps.dvdrRead = bit(2, 4);
    caps.dvdramRead = bit(2, 5);
    caps.analogAudio = bit(4, 0);
    caps.mode2Form1 = bit(4, 4);
    caps.mode2Form2 = bit(4, 5);
    caps.multiSession = bit(4, 6);
    caps.cddaCommands = bit(5, 0);
    caps.streamAccurate = bit(5, 1);
    caps.rwSupported = bit(5, 2);
    caps.rwDeinterleaved = bit(5, 3);
    caps.c2Pointers = bit(5, 4);
    caps.isrc = bit(5, 5);
    caps.upc = bit(5, 6);
    caps.barCode = bit(5, 7);
    caps.rwInLeadIn = bit(7, 5);
    caps.cdrWrite = bit(3, 0);
    caps.cdrwWrite = bit(3, 1);
    caps.testWrite = bit(3, 2);
    caps.dvdrWrite = bit(3, 4);
    caps.dvdramWrite = bit(3, 5);
    caps.bufferUnderrunProtection = bit(4, 7);

    // The probes overwrite the write parameters page: keep the drive's own and put it back afterwards.
    std::array<quint8, 8 + 2 + 255> saved {};
    const bool haveSaved = ModeSense10(id, 0x05, saved, true, true);
    const ReplyBytes savedReply(saved, t_.LastTransferred());

    struct Probe {
        int writeType;
        int dataBlockType;
        bool test;
        bool DriveCapsRecord::*flag;
    };
    // Each mode is probed twice, with and without test write. The member pointer names the flag
    // that receives the answer, so a new mode needs only a new row.
    static const Probe probes[] = {
        {1, 0, false, &DriveCapsRecord::trackAtOnce},  {1, 0, true, &DriveCapsRecord::trackAtOnceTest},
        {2, 8, false, &DriveCapsRecord::sessionAtOnce}, {2, 8, true, &DriveCapsRecord::sessionAtOnceTest},
        {3, 1, false, &DriveCapsRecord::raw16},         {3, 1, true, &DriveCapsRecord::raw16Test},
        {3, 3, false, &DriveCapsRecord::raw96},         {3, 3, true, &DriveCapsRecord::raw96Test},
    };
    bool anyAccepted = false;
    for (const Probe& probe : probes) {
        caps.*probe.flag = SendWriteParametersPage(id, probe.test, false, 150, probe.writeType, 0,
                                                   probe.dataBlockType, false);
        // The probe runs in its own statement above; inside this short-circuiting expression it
        // would be skipped once one mode had been accepted.
        anyAccepted = anyAccepted || caps.*probe.flag;
    }
    // If the drive refused every probe, its page is unchanged and there is nothing to put back.
    if (haveSaved && anyAccepted) {
        const int pageLength = savedReply[kPage + 1];
        const int listLength = kPage + 2 + pageLength;
        // The mask removes the two flag bits above the page code. The page is written back only if
        // it arrived whole: a length of 50 needs 8 + 2 + 50 = 60 bytes.
        if ((savedReply[kPage] & 0x3F) == 0x05 && quint32(listLength) <= savedReply.size()) {
            std::vector<quint8> list(saved.begin(), saved.begin() + listLength);
            list[0] = list[1] = 0; // mode data length is reserved in MODE SELECT
            list[kPage] &= 0x3F;   // parameters-savable bit
            ModeSelect10(id, list);
        }
    }

    caps.speeds = GetDriveSpeeds(id);
    caps.physicalInterface = GetPhysicalInterface(id);
    // r still views the capabilities page read at the start, as the probes and the other queries
    // use their own buffers.
    caps.lockable = bit(6, 0);
    caps.bufferSizeKB = r.be16(kPage + 12);
    // The loading mechanism is in the top three bits: 0x29 >> 5 = 1. Codes 4 and 5 are both
    // changers and share the value 3.
    switch (r[kPage + 6] >> 5) {
    case 0: caps.loadingMechanism = 0; break;
    case 1: caps.loadingMechanism = 1; break;
    case 2: caps.loadingMechanism = 2; break;
    case 4:
    case 5: caps.loadingMechanism = 3; break;
    default: caps.loadingMechanism = 4; break;
    }
    return caps;
}

// Sets speeds from the highest factor downwards and reads back what the drive made of them. For
// each factor the requests run from 177 * n + tolerance down to 177 * n - tolerance until one is
// confirmed. The drive keeps the last speed that it accepted, and a negative tolerance finds
// nothing.
QList<qint32> modMMC::ProbeReadSpeeds(const QString& id, int tolerance)
{
    QList<qint32> found;
    for (int n = GetDriveSpeeds(id).readMax / 176; n > 0; --n) {
        bool accepted = false;
        qint32 c = 0;
        for (int j = tolerance; j >= -tolerance; --j) {
            c = 177 * n + j;
            SetCDSpeed(id, c, 0, false);
            // Compares whole factors, not KB/s, because drives round. For n = 40 and j = 10 the
            // request is 7090; a reported 7056 also gives 40, so 7090 is accepted.
            if (c / 176 == GetDriveSpeeds(id).readCur / 176) {
                accepted = true;
                break;
            }
        }
        if (!accepted)
            continue;
        // A low j can push the request into the next lower factor: n = 10 with j = -11 asks for
        // 1759, which is factor 9. When n reaches 9, that entry already covers it and no second
        // one is added.
        const bool known = std::any_of(found.begin(), found.end(), [n](qint32 v) { return v / 176 == n; });
        if (!known)
            found << c;
    }
    return found;
}

} // namespace discwright
