/*
 * Answers SCSI and MMC commands as an optical drive would, from a disc and settings held in
 * memory. The bus finds a drive by its path; the drive logs the command, picks at most one planned
 * fault, lets a handler make the answer and copies it to the caller, cut to the lengths asked for.
 * The handlers share the disc: a write moves usedBlocks, a close turns the new blocks into a
 * track, and the TOC, disc and track replies are built from the result. The write parameters page,
 * set by MODE SELECT, decides whether a write is a test and whether a closed session leaves the
 * disc open for more.
 */
#include "simulateddrive.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace discwright::sim {

namespace {

// Big-endian, as SCSI fields are; bits above the sixteenth are dropped, which put32 relies on for
// its lower half. Both bytes must already exist in the array.
void put16(QByteArray& a, int at, quint32 v)
{
    a[at] = char(v >> 8);
    a[at + 1] = char(v);
}

// High half first: 2048 becomes 00 00 08 00.
void put32(QByteArray& a, int at, quint32 v)
{
    put16(a, at, v >> 16);
    put16(a, at + 2, v);
}

// Takes unsigned bytes, so a byte of 0x80 or more is not sign-extended into the upper bits.
quint32 be16(const quint8* p)
{
    return quint32(p[0]) << 8 | p[1];
}

quint32 be32(const quint8* p)
{
    return be16(p) << 16 | be16(p + 2);
}

// LBA to minute/second/frame as a TOC writes it.
void putMsf(QByteArray& a, int at, qint64 lba)
{
    // Block 0 lies two seconds, or 150 frames, into the disc, at 75 frames a second and 4500 a
    // minute. LBA 0 becomes 00:02:00 and LBA 16 becomes 00:02:16.
    lba += 150;
    a[at] = char(lba / 4500);
    a[at + 1] = char((lba / 75) % 60);
    a[at + 2] = char(lba % 75);
}

// Two decimal digits in one byte, for values from 0 to 99: 59 becomes 0x59.
quint8 bcd(qint64 v)
{
    return quint8((v / 10) << 4 | (v % 10));
}

// Commands the kernel refuses on a handle opened for reading only.
bool needsWriteAccess(quint8 opcode)
{
    // execute asks this when readOnly is set and returns before it logs, so a refused command
    // neither shows in log nor uses up a fault.
    switch (opcode) {
    case 0x1E: // PREVENT ALLOW MEDIUM REMOVAL
    case 0x2A: // WRITE(10)
    case 0x35: // SYNCHRONIZE CACHE
    case 0x54: // SEND OPC INFORMATION
    case 0x55: // MODE SELECT(10)
    case 0x5B: // CLOSE TRACK/SESSION
    case 0x5D: // SEND CUE SHEET
    case 0xA1: // BLANK
        return true;
    default:
        return false;
    }
}

// The allocation length in the CDB of a command that returns a reply; -1 where the blocks asked for decide.
qint64 allocationLength(const quint8* cdb)
{
    // The field's place differs from command to command, so a new command with a reply needs a
    // case here. Without one, the caller's buffer and the size of the data are the limits.
    switch (cdb[0]) {
    case 0x03: // REQUEST SENSE
        return cdb[4];
    case 0x12: // INQUIRY
        return be16(cdb + 3);
    case 0x42: // READ SUB-CHANNEL
    case 0x43: // READ TOC/PMA/ATIP
    case 0x46: // GET CONFIGURATION
    case 0x4A: // GET EVENT STATUS NOTIFICATION
    case 0x51: // READ DISC INFORMATION
    case 0x52: // READ TRACK INFORMATION
    case 0x5A: // MODE SENSE(10)
    case 0x5C: // READ BUFFER CAPACITY
        return be16(cdb + 7);
    case 0xAD: // READ DVD STRUCTURE
        return be16(cdb + 8);
    default:
        return -1;
    }
}

// Cuts or pads to exactly the length asked for. INQUIRY needs this: a shorter text would make
// replace shrink the reply and shift the fields behind it.
QByteArray fixedText(const QByteArray& text, int length)
{
    QByteArray out = text.left(length);
    out.append(QByteArray(length - out.size(), ' '));
    return out;
}

// Bytes of user data in a block, for the disc's data as well as for transfers.
constexpr quint32 kBlock = 2048;

} // namespace

qint64 SimDisc::capacityBlocks() const
{
    if (dvd)
        return dvdBlocks;
    // The lead-out's time as a block number: at 74:00:00 it would be 74 * 4500 - 150 = 332850
    // blocks.
    return qint64(atipLeadOut[0]) * 4500 + atipLeadOut[1] * 75 + atipLeadOut[2] - 150;
}

SimDisc SimDisc::blankCdR()
{
    SimDisc d;
    d.state = State::Blank;
    return d;
}

SimDisc SimDisc::blankCdRw()
{
    SimDisc d = blankCdR();
    d.rewritable = true;
    d.atipLeadIn = {97, 46, 0};
    return d;
}

// One session with one track from block 0. The zero-filled data is as long as usedBlocks says, so
// later writes are appended at the right place: 100 blocks make 204800 bytes.
SimDisc SimDisc::appendableCdR(quint32 usedBlocks)
{
    SimDisc d = blankCdR();
    d.state = State::Appendable;
    d.sessions = 1;
    d.tracks = 1;
    d.trackList = {SimTrack {0, usedBlocks, 1}};
    d.usedBlocks = usedBlocks;
    d.data = QByteArray(qsizetype(usedBlocks) * kBlock, '\0');
    return d;
}

// The tracks stay as they are; the state alone makes write refuse and takes away the next writable
// track in trackInformation.
SimDisc SimDisc::closedCdR(quint32 usedBlocks)
{
    SimDisc d = appendableCdR(usedBlocks);
    d.state = State::Closed;
    return d;
}

// A pressed disc has no ATIP to read and reports the CD-ROM profile, even if it was marked
// rewritable.
SimDisc SimDisc::pressedCd(quint32 usedBlocks)
{
    SimDisc d = closedCdR(usedBlocks);
    d.pressed = true;
    return d;
}

// The capacity comes from dvdBlocks here, not from the ATIP times. Book types 3 and 9 count as
// rewritable, which lets BLANK through.
SimDisc SimDisc::blankDvd(int bookType, quint16 profile)
{
    SimDisc d;
    d.state = State::Blank;
    d.dvd = true;
    d.dvdBookType = bookType;
    d.dvdProfile = profile;
    d.rewritable = bookType == 3 || bookType == 9;
    return d;
}

SimulatedDrive::SimulatedDrive(QString path)
    : path_(std::move(path))
{
    // Write parameters page: track-at-once, mode 1, as many drives report after power-on.
    writeParameters = QByteArray(52, '\0');
    writeParameters[0] = 0x05;
    // 0x32 is 50, the bytes after the two of the page header, so 52 in all. modeSelect accepts
    // this page at no other length.
    writeParameters[1] = 0x32;
    writeParameters[2] = 0x01;
    writeParameters[3] = 0x04;
    writeParameters[4] = 0x08;
    put16(writeParameters, 14, 150);
    // Copied once the page is filled. It answers requests for the default values and is not
    // changed by modeSelect.
    defaultWriteParameters = writeParameters;
    // Bodies without their header; configuration puts the feature code, the flags and the length
    // in front.
    features.insert(0x1E, QByteArray::fromHex("01000000"));
    // CD Track at Once: buffer-underrun protection (BUF), R-W sub-channel.
    features.insert(0x2D, QByteArray::fromHex("46000001"));
}

QList<quint8> SimulatedDrive::opcodes() const
{
    QList<quint8> list;
    for (const LoggedCommand& c : log)
        list << c.opcode();
    return list;
}

// Counts logged commands, whether they succeeded, failed or timed out.
int SimulatedDrive::count(quint8 opcode) const
{
    return int(std::count_if(log.begin(), log.end(), [&](const LoggedCommand& c) { return c.opcode() == opcode; }));
}

// Lets `after` fitting commands through, then fails `times` of them; an opcode of -1 fits every
// command, and times of 0 or less never runs out. With times 2 and after 5 the sixth and seventh
// fitting commands fail, and the fault is then removed.
void SimulatedDrive::failNext(int opcode, quint8 sk, quint8 asc, quint8 ascq, int times, int after)
{
    Fault f;
    f.kind = Fault::Kind::Check;
    f.opcode = opcode;
    f.times = times;
    f.after = after;
    f.sk = sk;
    f.asc = asc;
    f.ascq = ascq;
    faults << f;
}

// The command still succeeds and has its effect; the reply is cut to at most this many bytes. It
// touches only commands that read data.
void SimulatedDrive::shortNext(int opcode, quint32 bytes, int times)
{
    Fault f;
    f.kind = Fault::Kind::ShortReply;
    f.opcode = opcode;
    f.times = times;
    f.bytes = bytes;
    faults << f;
}

// The command is logged but not carried out, so the disc and the settings stay as they were, and
// the reply comes back without being marked as reached.
void SimulatedDrive::timeoutNext(int opcode, int times)
{
    Fault f;
    f.kind = Fault::Kind::Timeout;
    f.opcode = opcode;
    f.times = times;
    faults << f;
}

// Writes the bytes over a good reply at offset. Length fields inside the reply are not adjusted,
// and the allocation length still cuts the result.
void SimulatedDrive::patchNext(int opcode, int offset, QByteArray bytes, int times)
{
    Fault f;
    f.kind = Fault::Kind::Patch;
    f.opcode = opcode;
    f.times = times;
    f.offset = offset;
    f.patch = std::move(bytes);
    faults << f;
}

BurnAccess SimulatedDrive::claim(const QString& device)
{
    if (device != path_)
        return BurnAccess::Granted; // nothing there: its commands fail
    if (readOnly)
        return BurnAccess::ReadOnly;
    // inUse is a setting of its own, not the claimed flag: claiming a drive twice is granted
    // twice. claims counts the grants and release does not lower it.
    if (inUse)
        return BurnAccess::InUse;
    claimed = true;
    ++claims;
    return BurnAccess::Granted;
}

void SimulatedDrive::release(const QString& device)
{
    if (device == path_)
        claimed = false;
}

// On false, ha and tg are left as the caller had them.
bool SimulatedDrive::address(const QString& device, int& ha, int& tg)
{
    if (device != path_ || !addressKnown)
        return false;
    ha = hostAdapter;
    tg = target;
    return true;
}

// Builds sense data in one of the two standard layouts. In the fixed one the key is at byte 2 and
// the codes at 12 and 13; in the descriptor one they are at 1, 2 and 3, so a reader must look at
// the first byte before it takes them.
QByteArray SimulatedDrive::senseBytes(quint8 sk, quint8 asc, quint8 ascq) const
{
    if (descriptorSense) {
        QByteArray s(8, '\0');
        s[0] = char(0x72);
        s[1] = char(sk);
        s[2] = char(asc);
        s[3] = char(ascq);
        return s;
    }
    QByteArray s(18, '\0');
    s[0] = char(0x70);
    s[2] = char(sk);
    // The bytes that follow this one: 18 - 8 = 10.
    s[7] = 10;
    s[12] = char(asc);
    s[13] = char(ascq);
    return s;
}

// The order matters: refusals that leave no trace, the log, the choice of a fault, the answer, and
// the copy to the caller. An unknown path or an empty CDB gives an untouched reply.
ScsiReply SimulatedDrive::execute(const QString& device, const ScsiCommand& command)
{
    ScsiReply reply;
    if (device != path_ || command.cdbLength <= 0)
        return reply;
    const quint8 opcode = command.cdb[0];
    if (readOnly && needsWriteAccess(opcode))
        return reply;
    LoggedCommand logged;
    logged.cdb = QByteArray(reinterpret_cast<const char*>(command.cdb), command.cdbLength);
    logged.direction = command.direction;
    logged.dataLength = command.dataLength;
    logged.timeoutMs = command.timeoutMs;
    // The blocks of a WRITE(10) are logged only with keepData, so a long burn does not pile up in
    // the log; other data sent to the drive is kept in any case.
    if (command.direction == DataDir::Out && command.data && (keepData || opcode != 0x2A))
        logged.dataOut = QByteArray(reinterpret_cast<const char*>(command.data), qsizetype(command.dataLength));
    log << logged;

    // The first fault that fits this command, if any.
    Fault fault;
    bool faulted = false;
    // The search ends at the first fault that is due, so those behind it neither act on this
    // command nor count down their `after`.
    for (qsizetype i = 0; i < faults.size(); ++i) {
        Fault& f = faults[i];
        if (f.opcode != -1 && f.opcode != opcode)
            continue;
        if (f.after > 0) {
            --f.after;
            continue;
        }
        // A copy, because f refers into the list and removeAt may destroy the entry while its
        // values are still needed below.
        fault = f;
        faulted = true;
        if (f.times > 0 && --f.times == 0)
            faults.removeAt(i);
        break;
    }
    if (faulted && fault.kind == Fault::Kind::Timeout)
        return reply;

    Answer a;
    // A reset is reported once, as a unit attention, by the first command other than INQUIRY and
    // REQUEST SENSE. That command is not carried out, and a fault picked for it has been counted
    // off already.
    if (resetPending_ && opcode != 0x12 && opcode != 0x03) {
        resetPending_ = false;
        a = check(6, 0x29, 0x00);
    } else {
        a = faulted && fault.kind == Fault::Kind::Check ? check(fault.sk, fault.asc, fault.ascq)
                                                        : answer(command.cdb, command);
    }
    // Grows the reply with zeroes when the patch reaches past its end: two bytes at offset 10 of
    // an 8-byte reply make it 12 bytes long, with bytes 8 and 9 zero.
    if (faulted && fault.kind == Fault::Kind::Patch && a.good) {
        if (a.data.size() < fault.offset + fault.patch.size())
            a.data.resize(fault.offset + fault.patch.size(), '\0');
        std::memcpy(a.data.data() + fault.offset, fault.patch.constData(), size_t(fault.patch.size()));
    }

    reply.reached = true;
    if (!a.good) {
        reply.status = 2;
        // Kept for a later REQUEST SENSE, which is how a caller learns the reason when autoSense
        // is off. A failing REQUEST SENSE must not overwrite what it was asked for.
        if (opcode != 0x03)
            pendingSense_ = {a.sk, a.asc, a.ascq};
        if (autoSense)
            reply.sense = senseBytes(a.sk, a.asc, a.ascq);
        return reply;
    }
    reply.status = 0;
    if (command.direction == DataDir::In && command.data) {
        // The smallest limit wins: an INQUIRY reply of 96 bytes with 36 asked for in the CDB gives
        // 36, and with a short reply of 8 gives 8. memcpy below relies on n being no larger than
        // the buffer or the data.
        quint32 n = std::min<quint32>(command.dataLength, quint32(a.data.size()));
        // Never more than the CDB asks for.
        if (const qint64 allocation = allocationLength(command.cdb); allocation >= 0)
            n = std::min<quint32>(n, quint32(allocation));
        if (faulted && fault.kind == Fault::Kind::ShortReply)
            n = std::min(n, fault.bytes);
        std::memcpy(command.data, a.data.constData(), n);
        reply.transferred = n;
    } else if (command.direction == DataDir::Out) {
        reply.transferred = command.dataLength;
    }
    return reply;
}

// Makes the answer of a failed command. Of the sense keys passed here in the handlers, 2 means not
// ready, 5 an illegal request and 6 a unit attention.
SimulatedDrive::Answer SimulatedDrive::check(quint8 sk, quint8 asc, quint8 ascq)
{
    Answer a;
    a.good = false;
    a.sk = sk;
    a.asc = asc;
    a.ascq = ascq;
    return a;
}

// True when there is no disc to work on, with out set to the failure that the caller returns. On
// false, out is untouched, so callers can go on filling the same answer. An open tray is reported
// ahead of a missing disc.
bool SimulatedDrive::notReady(Answer& out) const
{
    if (trayOpen)
        out = check(2, 0x3A, 0x02);
    else if (disc.state == SimDisc::State::None)
        out = check(2, 0x3A, 0x01);
    else
        return false;
    return true;
}

// The kind of disc as GET CONFIGURATION names it: 0x08 for CD-ROM, 0x09 for CD-R, 0x0A for CD-RW,
// and 0 without a disc. DVDs carry their own number.
quint16 SimulatedDrive::currentProfile() const
{
    if (trayOpen || disc.state == SimDisc::State::None)
        return 0;
    if (disc.dvd)
        return disc.dvdProfile;
    if (disc.pressed)
        return 0x08;
    return disc.rewritable ? 0x0A : 0x09;
}

// One case per command. Returning the answer untouched means success without data; a disc is
// required only where notReady is asked.
SimulatedDrive::Answer SimulatedDrive::answer(const quint8* cdb, const ScsiCommand& command)
{
    Answer a;
    const quint8 opcode = cdb[0];
    switch (opcode) {
    case 0x00: // TEST UNIT READY
        // A changed disc is reported once and goes before the wait for readiness. The other
        // commands look at neither of the two.
        if (mediumChanged) {
            mediumChanged = false;
            return check(6, 0x28, 0x00);
        }
        // A positive count runs down by one per call: with 3, three calls fail and the fourth
        // looks at the disc. A negative one keeps the drive becoming ready for good.
        if (becomingReady != 0) {
            if (becomingReady > 0)
                --becomingReady;
            return check(2, 0x04, 0x01);
        }
        notReady(a);
        return a;
    case 0x03: { // REQUEST SENSE
        // Sense is handed out once: after this a second request gets zeroes until another command
        // fails.
        a.data = senseBytes(pendingSense_[0], pendingSense_[1], pendingSense_[2]);
        pendingSense_ = {};
        return a;
    }
    case 0x12: { // INQUIRY
        a.data = QByteArray(96, '\0');
        a.data[0] = 0x05;
        a.data[1] = char(0x80);
        a.data[2] = 0x05;
        a.data[3] = 0x32;
        a.data[4] = char(96 - 5);
        a.data[5] = char(inquiryByte5);
        a.data.replace(8, 8, fixedText(vendor, 8));
        a.data.replace(16, 16, fixedText(product, 16));
        a.data.replace(32, 4, fixedText(revision, 4));
        return a;
    }
    case 0x1B: // START STOP UNIT
        // The two low bits are load/eject and start: 2 opens the tray and 3 closes it. Other
        // values succeed without effect.
        if ((cdb[4] & 0x03) == 0x02) {
            if (locked)
                return check(5, 0x53, 0x02);
            trayOpen = true;
        } else if ((cdb[4] & 0x03) == 0x03) {
            trayOpen = false;
        }
        return a;
    case 0x1E: // PREVENT ALLOW MEDIUM REMOVAL
        locked = cdb[4] & 1;
        return a;
    case 0x25: { // READ CAPACITY
        if (notReady(a))
            return a;
        a.data = QByteArray(8, '\0');
        // The reply names the last block, not their number: 100 used blocks give 99. An empty disc
        // gives 0, as a disc with one block does.
        const quint32 blocks = disc.dvd && disc.state == SimDisc::State::Blank ? 0 : disc.usedBlocks;
        put32(a.data, 0, blocks > 0 ? blocks - 1 : 0);
        put32(a.data, 4, kBlock);
        return a;
    }
    case 0x28: // READ(10)
        if (notReady(a))
            return a;
        // 0x10 selects user data alone, in the coding of READ CD's byte 9, so a block has 2048
        // bytes.
        return readBlocks(be32(cdb + 2), be16(cdb + 7), 0x10);
    case 0xBE: { // READ CD
        if (notReady(a))
            return a;
        // Every track is a data track: any sector type or mode 1 only.
        const int expected = (cdb[1] >> 2) & 0x07;
        if (expected != 0 && expected != 2)
            return check(5, 0x64, 0x00);
        // The block count has 24 bits here, its top byte standing before the other two.
        return readBlocks(be32(cdb + 2), quint32(cdb[6]) << 16 | be16(cdb + 7), cdb[9]);
    }
    case 0xB9: { // READ CD MSF
        if (notReady(a))
            return a;
        // The end is exclusive: from 00:02:00 to 00:02:16 is block 0 and 16 blocks. Times before
        // 00:02:00 would give a negative block and are refused.
        const qint64 start = cdb[3] * 4500 + cdb[4] * 75 + cdb[5] - 150;
        const qint64 end = cdb[6] * 4500 + cdb[7] * 75 + cdb[8] - 150;
        if (start < 0 || end < start)
            return check(5, 0x24, 0x00);
        return readBlocks(quint32(start), quint32(end - start), cdb[9]);
    }
    case 0x2A: // WRITE(10)
        return write(cdb, command);
    case 0x35: // SYNCHRONIZE CACHE
        if (notReady(a))
            return a;
        // Ends a run of test writes: the next one has to start at usedBlocks again.
        testBlocks_ = 0;
        return a;
    case 0x42: { // READ SUB-CHANNEL
        if (notReady(a))
            return a;
        const int format = cdb[3];
        a.data = QByteArray(format == 1 ? 16 : 24, '\0');
        // The length leaves out the four header bytes, so it is 12 or 20.
        put16(a.data, 2, quint32(a.data.size() - 4));
        a.data[4] = char(format);
        return a;
    }
    case 0x43: // READ TOC/PMA/ATIP
        return readToc(cdb);
    case 0x46: // GET CONFIGURATION
        return configuration(cdb);
    case 0x4A: { // GET EVENT STATUS NOTIFICATION
        // Answers polled requests only; without the poll bit the command is refused as if it were
        // not supported.
        if (!eventStatusSupported || !(cdb[1] & 1))
            return check(5, 0x24, 0x00);
        a.data = QByteArray(8, '\0');
        if (!(cdb[4] & 0x10)) {
            put16(a.data, 0, 2);
            a.data[2] = char(0x80); // no event available
            a.data[3] = 0x10;
            a.data.resize(4);
            return a;
        }
        put16(a.data, 0, 6);
        a.data[2] = 0x04;
        a.data[3] = 0x10;
        // Bit 0 says the tray is open and bit 1 that a disc is in: 1 with the tray open, 2 with it
        // closed on a disc, 0 with it closed and empty.
        a.data[5] = char((trayOpen ? 1 : 0) | (!trayOpen && disc.state != SimDisc::State::None ? 2 : 0));
        return a;
    }
    case 0x51: // READ DISC INFORMATION
        return discInformation();
    case 0x52: // READ TRACK INFORMATION
        return trackInformation(cdb);
    case 0x54: // SEND OPC INFORMATION
    case 0x5D: // SEND CUE SHEET
        if (notReady(a))
            return a;
        return a;
    case 0x55: // MODE SELECT(10)
        if (!(cdb[1] & 0x10) || !command.data)
            return check(5, 0x24, 0x00);
        // Takes the shorter of the buffer and the CDB's length, so nothing is read beyond what the
        // caller passed.
        return modeSelect(QByteArray(reinterpret_cast<const char*>(command.data),
                                     qsizetype(std::min<quint32>(command.dataLength, be16(cdb + 7)))));
    case 0x5A: { // MODE SENSE(10)
        // The top two bits choose the values: 0 current, 1 changeable, 2 default, 3 saved. A byte
        // of 0x45 asks for the changeable bits of page 5.
        const int control = cdb[2] >> 6;
        if (control == 3)
            return check(5, 0x39, 0x00); // saving parameters not supported
        const QByteArray page = modePage(cdb[2] & 0x3F, control);
        if (page.isEmpty())
            return check(5, 0x24, 0x00);
        a.data = QByteArray(8, '\0') + page;
        put16(a.data, 0, quint32(a.data.size() - 2));
        // The page moves from offset 8 to 16 when the descriptor goes in, and the length is
        // written again: a page of 52 bytes gives 60 with a length of 58, or 68 with 66.
        if (!(cdb[1] & 0x08)) {
            // with a block descriptor unless disabled
            a.data.insert(8, QByteArray(8, '\0'));
            put16(a.data, 0, quint32(a.data.size() - 2));
            a.data[7] = 8;
        }
        return a;
    }
    case 0x5B: { // CLOSE TRACK/SESSION
        if (notReady(a))
            return a;
        const int function = cdb[2] & 0x07;
        // Closing the session closes a written track too.
        const quint32 trackStart = disc.trackList.isEmpty()
            ? 0
            : disc.trackList.last().start + disc.trackList.last().blocks;
        // The blocks written since the last track ended become one new track. With a track of 100
        // blocks in session 1 and usedBlocks at 150, that is 50 blocks from 100 in session 2. This
        // has to happen before sessions is raised below.
        if ((function == 1 || function == 2) && disc.usedBlocks > trackStart) {
            disc.trackList << SimTrack {trackStart, disc.usedBlocks - trackStart, disc.sessions + 1};
            disc.tracks += 1;
        }
        if (function == 2) {
            // Both top bits of byte 3 must be set for the disc to stay open for another session;
            // otherwise closing the session closes the disc.
            const bool multiSession = (quint8(writeParameters[3]) & 0xC0) == 0xC0;
            disc.sessions += 1;
            disc.state = multiSession ? SimDisc::State::Appendable : SimDisc::State::Closed;
        }
        return a;
    }
    case 0x5C: // READ BUFFER CAPACITY
        a.data = QByteArray(12, '\0');
        put16(a.data, 0, 10);
        put32(a.data, 4, bufferLength);
        put32(a.data, 8, bufferBlank);
        return a;
    case 0xA1: // BLANK
        if (notReady(a))
            return a;
        if (!disc.rewritable)
            return check(5, 0x30, 0x05);
        {
            // Starts from a copy so that the kind of disc and its capacity survive; only what was
            // recorded is dropped.
            SimDisc blank = disc;
            blank.state = SimDisc::State::Blank;
            blank.sessions = blank.tracks = 0;
            blank.trackList.clear();
            blank.usedBlocks = 0;
            blank.data.clear();
            disc = blank;
        }
        return a;
    case 0xAD: { // READ DVD STRUCTURE
        if (notReady(a))
            return a;
        if (!disc.dvd)
            return check(5, 0x30, 0x02);
        a.data = QByteArray(2052, '\0');
        // The length leaves out its own two bytes: 2052 - 2.
        put16(a.data, 0, 2050);
        a.data[4] = char(disc.dvdBookType << 4);
        return a;
    }
    case 0xBB: { // SET CD SPEED
        const quint32 read = be16(cdb + 2);
        const quint32 write = be16(cdb + 4);
        // Requests above the drive's limit are lowered to it, so asking for 0xFFFF selects the top
        // speed. The new values show in the capabilities page.
        curReadSpeed = quint16(std::min<quint32>(read, maxReadSpeed));
        curWriteSpeed = quint16(std::min<quint32>(write, maxWriteSpeed));
        return a;
    }
    default:
        return check(5, 0x20, 0x00);
    }
}

// Serves the three read commands. The sum is made in 64 bits, so a start near the top of the range
// cannot wrap round and pass. DVDs and blank discs are refused like an address out of range.
SimulatedDrive::Answer SimulatedDrive::readBlocks(quint32 lba, quint32 blocks, quint8 selection) const
{
    if (disc.dvd || disc.state == SimDisc::State::Blank || qint64(lba) + blocks > qint64(disc.usedBlocks))
        return check(5, 0x21, 0x00);
    // A mode 1 sector: sync, header (address and mode), user data, EDC and ECC; a mode 1 sector has no
    // sub-header. The fields come in that order, each only when asked for.
    const bool sync = selection & 0x80;
    const bool header = selection & 0x20;
    const bool user = selection & 0x10;
    const bool edc = selection & 0x08;
    // With all four fields a block has 12 + 4 + 2048 + 288 = 2352 bytes, with user data alone
    // 2048.
    const int perBlock = (sync ? 12 : 0) + (header ? 4 : 0) + (user ? int(kBlock) : 0) + (edc ? 288 : 0);
    Answer a;
    a.data = QByteArray(qsizetype(blocks) * perBlock, '\0');
    for (quint32 i = 0; i < blocks; ++i) {
        char* out = a.data.data() + qsizetype(i) * perBlock;
        if (sync) {
            // The sync pattern is a zero byte, ten of 0xFF and a zero byte; the zeroes are there
            // from the fill.
            std::memset(out + 1, 0xFF, 10);
            out += 12;
        }
        if (header) {
            const qint64 address = qint64(lba + i) + 150;
            out[0] = char(bcd(address / 4500));
            out[1] = char(bcd((address / 75) % 60));
            out[2] = char(bcd(address % 75));
            out[3] = 1;
            out += 4;
        }
        const qsizetype from = qsizetype(lba + i) * kBlock;
        // Blocks for which no data was kept read as zeroes, as do the EDC and ECC bytes.
        if (user && from + kBlock <= disc.data.size())
            std::memcpy(out, disc.data.constData() + from, kBlock);
    }
    return a;
}

// Checks the disc, the address, the space and the buffer before it changes anything, so a refused
// write leaves the disc as it was.
SimulatedDrive::Answer SimulatedDrive::write(const quint8* cdb, const ScsiCommand& command)
{
    Answer a;
    if (notReady(a))
        return a;
    if (disc.state == SimDisc::State::Closed || disc.pressed)
        return check(5, 0x30, 0x05);
    const quint32 lba = be32(cdb + 2);
    const quint32 blocks = be16(cdb + 7);
    // A test write goes through the motions and records nothing.
    const bool test = quint8(writeParameters[2]) & 0x10;
    // Writes must follow on without a gap. With 100 blocks used, test writes of 32 are taken at
    // 100, 132 and 164 while usedBlocks stays 100, so the real write starts at 100 again.
    if (lba != disc.usedBlocks + (test ? testBlocks_ : 0))
        return check(5, 0x21, 0x02);
    if (qint64(lba) + blocks > disc.capacityBlocks())
        return check(5, 0x21, 0x00); // beyond the lead-out
    if (!command.data || command.dataLength < blocks * kBlock)
        return check(5, 0x24, 0x00);
    // The wait makes the drive as slow as the set rate. writeSeconds adds up the time measured, as
    // a sleep can last longer than asked.
    if (writeBytesPerSecond > 0) {
        const auto started = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(blocks * kBlock / writeBytesPerSecond));
        writeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    if (test) {
        testBlocks_ += blocks;
        return a;
    }
    if (keepData)
        disc.data.append(reinterpret_cast<const char*>(command.data), qsizetype(blocks) * kBlock);
    // Grows even when the data is not kept; the address check and the capacity go by this count.
    disc.usedBlocks += blocks;
    if (disc.state == SimDisc::State::Blank)
        disc.state = SimDisc::State::Appendable;
    return a;
}

// 32 fixed bytes and 4 for each write speed: three speeds make 44 bytes, with 42 in the length
// byte. It is built anew for each request, so it shows the present lock and speeds.
QByteArray SimulatedDrive::capabilitiesPage() const
{
    QByteArray p(32 + 4 * writeSpeeds.size(), '\0');
    p[0] = 0x2A;
    p[1] = char(p.size() - 2);
    for (int i = 0; i < 6; ++i)
        p[2 + i] = char(capabilityBytes[size_t(i)]);
    // The top bit of byte 4 announces buffer-underrun protection and has to agree with the feature
    // list and the changeable mask, which follow the same setting.
    if (!underrunProtection)
        p[4] = char(p[4] & 0x7F);
    if (locked)
        p[6] = char(p[6] | 0x02);
    put16(p, 8, maxReadSpeed);
    put16(p, 10, 256);
    put16(p, 12, bufferSizeKB);
    put16(p, 14, curReadSpeed);
    put16(p, 18, maxWriteSpeed);
    put16(p, 20, curWriteSpeed);
    put16(p, 28, curWriteSpeed);
    put16(p, 30, quint32(writeSpeeds.size()));
    for (int i = 0; i < writeSpeeds.size(); ++i) {
        // Each entry is a reserved byte, the rotation and a speed of two bytes.
        p[32 + 4 * i + 1] = char(writeSpeeds[i].rotation);
        put16(p, 32 + 4 * i + 2, writeSpeeds[i].speed);
    }
    return p;
}

// An empty result means that the page is unknown, and MODE SENSE then fails. With control 1 the
// reply is a mask of the bits that may change.
QByteArray SimulatedDrive::modePage(int code, int control) const
{
    QByteArray p;
    switch (code) {
    case 0x05:
        if (control != 1)
            return control == 2 ? defaultWriteParameters : writeParameters;
        // Which bits MODE SELECT may change: all but the reserved ones, and buffer-underrun-free recording and
        // the test write only where the drive has them.
        p = QByteArray(defaultWriteParameters.size(), char(0xFF));
        p[0] = defaultWriteParameters[0];
        p[1] = defaultWriteParameters[1];
        // 0x7F when the drive has both, 0x2F when it has neither. modeSelect refuses the same
        // bits, so the mask and the behaviour have to be changed together.
        p[2] = char((underrunProtection ? 0x40 : 0) | 0x20 | (testWriteAccepted ? 0x10 : 0) | 0x0F);
        p[6] = p[9] = 0;
        return p;
    case 0x0D:
        p = QByteArray(8, '\0');
        p[0] = 0x0D;
        p[1] = 6;
        // The mask 0x0F matches the four bits that modeSelect takes over.
        p[3] = char(control == 1 ? 0x0F : inactivityMultiplier);
        if (control != 1) {
            put16(p, 4, 60);
            put16(p, 6, 75);
        }
        return p;
    case 0x1A:
        p = QByteArray(12, '\0');
        p[0] = 0x1A;
        p[1] = 10;
        // The mask stays zero for the timers: modeSelect does not accept this page.
        if (control != 1) {
            p[3] = 0x03;
            put32(p, 4, idleTimer);
            put32(p, 8, standbyTimer);
        }
        return p;
    case 0x2A:
        if (control != 1)
            return capabilitiesPage();
        // As long as the page itself, so a caller can lay the mask over the values byte by byte.
        p = QByteArray(capabilitiesPage().size(), '\0'); // nothing to change
        p[0] = 0x2A;
        p[1] = char(p.size() - 2);
        return p;
    default:
        return {};
    }
}

// Expects an 8-byte header, the block descriptors and one page. A MODE SENSE reply can be sent
// back once its first two bytes are cleared. The lengths are checked before the bytes they cover
// are read, and nothing changes on a refusal.
SimulatedDrive::Answer SimulatedDrive::modeSelect(const QByteArray& list)
{
    Answer a;
    if (list.size() < 10)
        return check(5, 0x1A, 0x00); // parameter list length error
    // The mode data length is reserved in MODE SELECT.
    if (list[0] != 0 || list[1] != 0)
        return check(5, 0x26, 0x00);
    const int descriptors = int(be16(reinterpret_cast<const quint8*>(list.constData()) + 6));
    // The header says how long the descriptors are: with one of 8 bytes the page starts at 16,
    // with none at 8.
    const int at = 8 + descriptors;
    if (list.size() < at + 2)
        return check(5, 0x1A, 0x00);
    const int code = list[at] & 0x3F;
    const int length = quint8(list[at + 1]);
    if (list.size() < at + 2 + length)
        return check(5, 0x1A, 0x00);
    const QByteArray page = list.mid(at, 2 + length);
    switch (code) {
    case 0x05: {
        const int writeType = page[2] & 0x0F;
        const bool test = page[2] & 0x10;
        const bool bufe = page[2] & 0x40;
        if (!acceptedWriteTypes.contains(writeType) || (test && !testWriteAccepted) || (bufe && !underrunProtection)
            || length != quint8(defaultWriteParameters[1]))
            return check(5, 0x26, 0x00);
        writeParameters = page;
        // The top two bits of the page code are flags and not part of the stored page.
        writeParameters[0] = char(writeParameters[0] & 0x3F);
        // New parameters may switch the test mode, so the count of test blocks starts over.
        testBlocks_ = 0;
        return a;
    }
    case 0x0D:
        if (length >= 2)
            inactivityMultiplier = quint8(page[3]) & 0x0F;
        return a;
    case 0x01:
        return a;
    default:
        return check(5, 0x26, 0x00);
    }
}

// The low bits of byte 2 choose the format. Addresses in format 0 follow the MSF bit, while the
// full TOC gives times in any case.
SimulatedDrive::Answer SimulatedDrive::readToc(const quint8* cdb)
{
    Answer a;
    if (notReady(a))
        return a;
    const int format = cdb[2] & 0x0F;
    const bool msf = cdb[1] & 0x02;
    switch (format) {
    case 4: { // ATIP
        if (disc.pressed || disc.dvd)
            return check(5, 0x24, 0x00);
        a.data = QByteArray(28, '\0');
        put16(a.data, 0, 26);
        a.data[6] = char(disc.rewritable ? 0x40 : 0x00);
        a.data[8] = char(disc.atipLeadIn[0]);
        a.data[9] = char(disc.atipLeadIn[1]);
        a.data[10] = char(disc.atipLeadIn[2]);
        a.data[12] = char(disc.atipLeadOut[0]);
        a.data[13] = char(disc.atipLeadOut[1]);
        a.data[14] = char(disc.atipLeadOut[2]);
        return a;
    }
    case 5: // CD-Text: none
        a.data = QByteArray(4, '\0');
        put16(a.data, 0, 2);
        return a;
    case 0: { // TOC: the tracks from the one asked for, then the lead-out of the last session
        const QList<SimTrack>& tracks = disc.trackList;
        // Asking for track 0 is the same as for track 1. Asking for 0xAA starts past the tracks,
        // so the loop adds none and only the lead-out is returned.
        const int from = std::max<int>(cdb[6], 1);
        if (tracks.isEmpty() || (from > tracks.size() && cdb[6] != 0xAA))
            return check(5, 0x24, 0x00);
        a.data = QByteArray(4, '\0');
        a.data[2] = 1;
        a.data[3] = char(tracks.size());
        auto add = [&](int number, qint64 lba) {
            QByteArray d(8, '\0');
            d[1] = 0x14; // ADR 1, data track
            d[2] = char(number);
            if (msf)
                putMsf(d, 5, lba);
            else
                put32(d, 4, quint32(lba));
            a.data += d;
        };
        for (int i = from - 1; i < tracks.size(); ++i)
            add(i + 1, tracks[i].start);
        add(0xAA, tracks.last().start + tracks.last().blocks);
        put16(a.data, 0, quint32(a.data.size() - 2));
        return a;
    }
    case 2: { // full TOC: per closed session from the one asked for, points A0, A1, A2, then its tracks
        // Byte 6 is a session here, not a track, and 0 counts as 1.
        const int from = std::max<int>(cdb[6], 1);
        if (disc.trackList.isEmpty() || from > disc.sessions)
            return check(5, 0x24, 0x00);
        a.data = QByteArray(4, '\0');
        a.data[2] = char(from);
        a.data[3] = char(disc.sessions);
        // Entries of 11 bytes whose last three hold either a time or, for points A0 and A1, a
        // track number and a disc type.
        auto add = [&](int session, int point, quint8 pmin, quint8 psec, qint64 lba, bool address) {
            QByteArray d(11, '\0');
            d[0] = char(session);
            d[1] = 0x14;
            d[3] = char(point);
            if (address) {
                putMsf(d, 8, lba);
            } else {
                d[8] = char(pmin);
                d[9] = char(psec);
            }
            a.data += d;
        };
        for (int session = from; session <= disc.sessions; ++session) {
            QList<int> numbers;
            for (int i = 0; i < disc.trackList.size(); ++i) {
                if (disc.trackList[i].session == session)
                    numbers << i + 1;
            }
            // A session closed without a written track has no entries; first and last below need
            // at least one number.
            if (numbers.isEmpty())
                continue;
            const SimTrack& last = disc.trackList[numbers.last() - 1];
            add(session, 0xA0, quint8(numbers.first()), 0x00, 0, false); // disc type: CD-ROM
            add(session, 0xA1, quint8(numbers.last()), 0, 0, false);
            add(session, 0xA2, 0, 0, last.start + last.blocks, true);
            for (const int number : numbers)
                add(session, number, 0, 0, disc.trackList[number - 1].start, true);
        }
        // One session with one track has four entries: 4 + 4 * 11 = 48 bytes, so the length is 46.
        put16(a.data, 0, quint32(a.data.size() - 2));
        return a;
    }
    default:
        return check(5, 0x24, 0x00);
    }
}

SimulatedDrive::Answer SimulatedDrive::discInformation() const
{
    Answer a;
    if (notReady(a))
        return a;
    a.data = QByteArray(34, '\0');
    put16(a.data, 0, 32);
    // An open disc also counts the session and the track that come next: one closed session with
    // one track is reported as two of each. A blank disc reports one of each.
    int status = 0;
    int lastSession = 0;
    int sessions = disc.sessions;
    int lastTrack = disc.tracks;
    switch (disc.state) {
    case SimDisc::State::Blank:
        status = 0;
        lastSession = 0;
        sessions = 1;
        lastTrack = 1;
        break;
    case SimDisc::State::Appendable:
        status = 1;
        lastSession = 0;
        sessions = disc.sessions + 1;
        lastTrack = disc.tracks + 1;
        break;
    case SimDisc::State::Closed:
    default:
        status = 2;
        lastSession = 3;
        break;
    }
    // The last session's state goes to bits 2 and 3 and the disc's to bits 0 and 1: closed gives
    // 0x0E, or 0x1E when rewritable.
    a.data[2] = char((disc.rewritable ? 0x10 : 0) | lastSession << 2 | status);
    a.data[3] = 1;
    a.data[4] = char(sessions & 0xFF);
    a.data[5] = char(lastTrack & 0xFF);
    a.data[6] = char(lastTrack & 0xFF);
    a.data[7] = 0x20;
    a.data[8] = 0x00;
    a.data[9] = char(sessions >> 8);
    a.data[10] = char(lastTrack >> 8);
    a.data[11] = char(lastTrack >> 8);
    if (disc.state == SimDisc::State::Closed || disc.dvd) {
        std::memset(a.data.data() + 16, 0xFF, 8);
    } else {
        // putMsf adds 150 again, so a blank disc gives 00:00:00. 100 used blocks give frame 11500,
        // which is 02:33:25: the next session starts 11400 frames after the last block.
        putMsf(a.data, 17, disc.usedBlocks + (disc.usedBlocks ? 11400 : 0) - 150);
        a.data[21] = char(disc.atipLeadOut[0]);
        a.data[22] = char(disc.atipLeadOut[1]);
        a.data[23] = char(disc.atipLeadOut[2]);
    }
    return a;
}

SimulatedDrive::Answer SimulatedDrive::trackInformation(const quint8* cdb) const
{
    Answer a;
    if (notReady(a))
        return a;
    const quint32 number = be32(cdb + 2);
    // The track after the last one stands for the free space as long as the disc is not closed. On
    // a blank disc that is track 1.
    const bool invisible = disc.state != SimDisc::State::Closed && number == quint32(disc.tracks + 1);
    if ((cdb[1] & 3) != 1 || number == 0 || (number > quint32(disc.tracks) && !invisible))
        return check(5, 0x24, 0x00);
    a.data = QByteArray(36, '\0');
    put16(a.data, 0, 34);
    a.data[2] = char(number);
    a.data[3] = char(std::max(disc.sessions, 1));
    a.data[5] = 0x04;
    const qint64 total = disc.capacityBlocks();
    if (invisible) {
        a.data[6] = 0x40 | 0x01; // blank, data mode 1
        a.data[7] = 0x01;         // next writable address valid
        put32(a.data, 8, disc.usedBlocks);
        put32(a.data, 12, disc.usedBlocks);
        // Free blocks, held at 0 in case usedBlocks was set beyond the capacity.
        put32(a.data, 16, quint32(std::max<qint64>(0, total - disc.usedBlocks)));
        put32(a.data, 24, quint32(std::max<qint64>(0, total - disc.usedBlocks)));
    } else {
        // A test may set tracks without a trackList; such a track is taken as the whole recorded
        // area in session 1.
        const SimTrack track = number <= quint32(disc.trackList.size()) ? disc.trackList[int(number) - 1]
                                                                           : SimTrack {0, disc.usedBlocks, 1};
        a.data[3] = char(track.session);
        a.data[6] = 0x01;
        put32(a.data, 8, track.start);
        put32(a.data, 24, track.blocks);
    }
    return a;
}

SimulatedDrive::Answer SimulatedDrive::configuration(const quint8* cdb) const
{
    Answer a;
    const int rt = cdb[1] & 3;
    const quint16 start = quint16(be16(cdb + 2));
    a.data = QByteArray(8, '\0');
    put16(a.data, 6, currentProfile());
    auto addFeature = [&](quint16 code, QByteArray body) {
        // Clears the protection bit in the reply alone: 0x46 becomes 0x06, while the stored
        // feature keeps it.
        if (code == 0x2D && !underrunProtection && !body.isEmpty())
            body[0] = char(body[0] & ~0x40);
        QByteArray d(4, '\0');
        put16(d, 0, code);
        d[2] = 0x03; // persistent, current
        d[3] = char(body.size());
        a.data += d + body;
    };
    // The map sorts by code, so the features come out in rising order. The core feature goes into
    // a copy, which leaves the drive's own list alone.
    QMap<quint16, QByteArray> all = features;
    QByteArray core(8, '\0');
    put32(core, 0, physicalStandard);
    all.insert(0x0001, core);
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (it.key() < start)
            continue;
        // A request of type 2 wants one feature. For 0x2D the lower codes are skipped, it is added
        // and the next code ends the loop; if it is missing, the header comes back alone.
        if (rt == 2 && it.key() != start)
            break;
        addFeature(it.key(), it.value());
    }
    // The length leaves out its own four bytes: with the core feature and the two set at
    // construction the reply has 36 bytes and says 32.
    put32(a.data, 0, quint32(a.data.size() - 4));
    return a;
}

QStringList SimulatedBus::drives()
{
    QStringList list;
    for (SimulatedDrive* d : drives_)
        list << d->path();
    return list;
}

// Null when no drive has the path; of two drives with the same path the earlier one answers.
SimulatedDrive* SimulatedBus::find(const QString& device) const
{
    for (SimulatedDrive* d : drives_) {
        if (d->path() == device)
            return d;
    }
    return nullptr;
}

ScsiReply SimulatedBus::execute(const QString& device, const ScsiCommand& command)
{
    SimulatedDrive* d = find(device);
    // An unknown path gives an empty reply, just as a drive does for a path that is not its own.
    return d ? d->execute(device, command) : ScsiReply {};
}

bool SimulatedBus::address(const QString& device, int& hostAdapter, int& target)
{
    SimulatedDrive* d = find(device);
    return d && d->address(device, hostAdapter, target);
}

BurnAccess SimulatedBus::claim(const QString& device)
{
    SimulatedDrive* d = find(device);
    // Granted for an unknown path too, as in the drive's claim: the failure shows with the first
    // command.
    return d ? d->claim(device) : BurnAccess::Granted;
}

void SimulatedBus::release(const QString& device)
{
    if (SimulatedDrive* d = find(device))
        d->release(device);
}

void SimulatedBus::closeAll()
{
    for (SimulatedDrive* d : drives_)
        d->closeAll();
}

} // namespace discwright::sim
