#include "simulateddrive.h"

#include <algorithm>
#include <cstring>

namespace discwright::sim {

namespace {

void put16(QByteArray& a, int at, quint32 v)
{
    a[at] = char(v >> 8);
    a[at + 1] = char(v);
}

void put32(QByteArray& a, int at, quint32 v)
{
    put16(a, at, v >> 16);
    put16(a, at + 2, v);
}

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
    lba += 150;
    a[at] = char(lba / 4500);
    a[at + 1] = char((lba / 75) % 60);
    a[at + 2] = char(lba % 75);
}

QByteArray fixedText(const QByteArray& text, int length)
{
    QByteArray out = text.left(length);
    out.append(QByteArray(length - out.size(), ' '));
    return out;
}

constexpr quint32 kBlock = 2048;

// Blocks up to the last possible lead-out start of the ATIP.
qint64 cdTotalBlocks(const SimDisc& d)
{
    return qint64(d.atipLeadOut[0]) * 4500 + d.atipLeadOut[1] * 75 + d.atipLeadOut[2] - 150;
}

} // namespace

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

SimDisc SimDisc::appendableCdR(quint32 usedBlocks)
{
    SimDisc d = blankCdR();
    d.state = State::Appendable;
    d.sessions = 1;
    d.tracks = 1;
    d.usedBlocks = usedBlocks;
    d.data = QByteArray(qsizetype(usedBlocks) * kBlock, '\0');
    return d;
}

SimDisc SimDisc::closedCdR(quint32 usedBlocks)
{
    SimDisc d = appendableCdR(usedBlocks);
    d.state = State::Closed;
    return d;
}

SimDisc SimDisc::pressedCd(quint32 usedBlocks)
{
    SimDisc d = closedCdR(usedBlocks);
    d.pressed = true;
    return d;
}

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
    writeParameters[1] = 0x32;
    writeParameters[2] = 0x01;
    writeParameters[3] = 0x04;
    writeParameters[4] = 0x08;
    put16(writeParameters, 14, 150);
    features.insert(0x1E, QByteArray::fromHex("01000000"));
}

QList<quint8> SimulatedDrive::opcodes() const
{
    QList<quint8> list;
    for (const LoggedCommand& c : log)
        list << c.opcode();
    return list;
}

int SimulatedDrive::count(quint8 opcode) const
{
    return int(std::count_if(log.begin(), log.end(), [&](const LoggedCommand& c) { return c.opcode() == opcode; }));
}

void SimulatedDrive::failNext(int opcode, quint8 sk, quint8 asc, quint8 ascq, int times)
{
    Fault f;
    f.kind = Fault::Kind::Check;
    f.opcode = opcode;
    f.times = times;
    f.sk = sk;
    f.asc = asc;
    f.ascq = ascq;
    faults << f;
}

void SimulatedDrive::shortNext(int opcode, quint32 bytes, int times)
{
    Fault f;
    f.kind = Fault::Kind::ShortReply;
    f.opcode = opcode;
    f.times = times;
    f.bytes = bytes;
    faults << f;
}

void SimulatedDrive::timeoutNext(int opcode, int times)
{
    Fault f;
    f.kind = Fault::Kind::Timeout;
    f.opcode = opcode;
    f.times = times;
    faults << f;
}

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

bool SimulatedDrive::address(const QString& device, int& ha, int& tg)
{
    if (device != path_ || !addressKnown)
        return false;
    ha = hostAdapter;
    tg = target;
    return true;
}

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
    s[7] = 10;
    s[12] = char(asc);
    s[13] = char(ascq);
    return s;
}

ScsiReply SimulatedDrive::execute(const QString& device, const ScsiCommand& command)
{
    ScsiReply reply;
    if (device != path_ || command.cdbLength <= 0)
        return reply;
    LoggedCommand logged;
    logged.cdb = QByteArray(reinterpret_cast<const char*>(command.cdb), command.cdbLength);
    logged.direction = command.direction;
    logged.dataLength = command.dataLength;
    logged.timeoutMs = command.timeoutMs;
    if (command.direction == DataDir::Out && command.data)
        logged.dataOut = QByteArray(reinterpret_cast<const char*>(command.data), qsizetype(command.dataLength));
    log << logged;

    const quint8 opcode = command.cdb[0];
    // The first fault that fits this command, if any.
    Fault fault;
    bool faulted = false;
    for (qsizetype i = 0; i < faults.size(); ++i) {
        Fault& f = faults[i];
        if (f.opcode != -1 && f.opcode != opcode)
            continue;
        if (f.after > 0) {
            --f.after;
            continue;
        }
        fault = f;
        faulted = true;
        if (f.times > 0 && --f.times == 0)
            faults.removeAt(i);
        break;
    }
    if (faulted && fault.kind == Fault::Kind::Timeout)
        return reply;

    Answer a = faulted && fault.kind == Fault::Kind::Check ? check(fault.sk, fault.asc, fault.ascq)
                                                             : answer(command.cdb, command);
    if (faulted && fault.kind == Fault::Kind::Patch && a.good) {
        if (a.data.size() < fault.offset + fault.patch.size())
            a.data.resize(fault.offset + fault.patch.size(), '\0');
        std::memcpy(a.data.data() + fault.offset, fault.patch.constData(), size_t(fault.patch.size()));
    }

    reply.reached = true;
    if (!a.good) {
        reply.status = 2;
        if (opcode != 0x03)
            pendingSense_ = {a.sk, a.asc, a.ascq};
        if (autoSense)
            reply.sense = senseBytes(a.sk, a.asc, a.ascq);
        return reply;
    }
    reply.status = 0;
    if (command.direction == DataDir::In && command.data) {
        quint32 n = std::min<quint32>(command.dataLength, quint32(a.data.size()));
        if (faulted && fault.kind == Fault::Kind::ShortReply)
            n = std::min(n, fault.bytes);
        std::memcpy(command.data, a.data.constData(), n);
        reply.transferred = n;
    } else if (command.direction == DataDir::Out) {
        reply.transferred = command.dataLength;
    }
    return reply;
}

SimulatedDrive::Answer SimulatedDrive::check(quint8 sk, quint8 asc, quint8 ascq)
{
    Answer a;
    a.good = false;
    a.sk = sk;
    a.asc = asc;
    a.ascq = ascq;
    return a;
}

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

SimulatedDrive::Answer SimulatedDrive::answer(const quint8* cdb, const ScsiCommand& command)
{
    Answer a;
    const quint8 opcode = cdb[0];
    switch (opcode) {
    case 0x00: // TEST UNIT READY
        if (mediumChanged) {
            mediumChanged = false;
            return check(6, 0x28, 0x00);
        }
        if (becomingReady != 0) {
            if (becomingReady > 0)
                --becomingReady;
            return check(2, 0x04, 0x01);
        }
        notReady(a);
        return a;
    case 0x03: { // REQUEST SENSE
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
        const quint32 blocks = disc.dvd && disc.state == SimDisc::State::Blank ? 0 : disc.usedBlocks;
        put32(a.data, 0, blocks > 0 ? blocks - 1 : 0);
        put32(a.data, 4, kBlock);
        return a;
    }
    case 0x28: // READ(10)
        if (notReady(a))
            return a;
        return readBlocks(be32(cdb + 2), be16(cdb + 7), kBlock);
    case 0xBE: // READ CD
        if (notReady(a))
            return a;
        return readBlocks(be32(cdb + 2), quint32(cdb[6]) << 16 | be16(cdb + 7), cdb[9] == 0x10 ? kBlock : 2352);
    case 0xB9: { // READ CD MSF
        if (notReady(a))
            return a;
        const qint64 start = cdb[3] * 4500 + cdb[4] * 75 + cdb[5] - 150;
        const qint64 end = cdb[6] * 4500 + cdb[7] * 75 + cdb[8] - 150;
        if (start < 0 || end < start)
            return check(5, 0x24, 0x00);
        return readBlocks(quint32(start), quint32(end - start), cdb[9] == 0x10 ? kBlock : 2352);
    }
    case 0x2A: // WRITE(10)
        return write(cdb, command);
    case 0x35: // SYNCHRONIZE CACHE
        if (notReady(a))
            return a;
        return a;
    case 0x42: { // READ SUB-CHANNEL
        if (notReady(a))
            return a;
        const int format = cdb[3];
        a.data = QByteArray(format == 1 ? 16 : 24, '\0');
        put16(a.data, 2, quint32(a.data.size() - 4));
        a.data[4] = char(format);
        return a;
    }
    case 0x43: // READ TOC/PMA/ATIP
        return readToc(cdb);
    case 0x46: // GET CONFIGURATION
        return configuration(cdb);
    case 0x4A: { // GET EVENT STATUS NOTIFICATION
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
        return modeSelect(QByteArray(reinterpret_cast<const char*>(command.data),
                                     qsizetype(std::min<quint32>(command.dataLength, be16(cdb + 7)))));
    case 0x5A: { // MODE SENSE(10)
        const QByteArray page = modePage(cdb[2] & 0x3F);
        if (page.isEmpty())
            return check(5, 0x24, 0x00);
        a.data = QByteArray(8, '\0') + page;
        put16(a.data, 0, quint32(a.data.size() - 2));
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
        if (function == 1)
            disc.tracks += 1;
        if (function == 2) {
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
            SimDisc blank = disc;
            blank.state = SimDisc::State::Blank;
            blank.sessions = blank.tracks = 0;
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
        put16(a.data, 0, 2050);
        a.data[4] = char(disc.dvdBookType << 4);
        return a;
    }
    case 0xBB: { // SET CD SPEED
        const quint32 read = be16(cdb + 2);
        const quint32 write = be16(cdb + 4);
        curReadSpeed = quint16(std::min<quint32>(read, maxReadSpeed));
        curWriteSpeed = quint16(std::min<quint32>(write, maxWriteSpeed));
        return a;
    }
    default:
        return check(5, 0x20, 0x00);
    }
}

SimulatedDrive::Answer SimulatedDrive::readBlocks(quint32 lba, quint32 blocks, int bytesPerBlock) const
{
    if (disc.dvd || disc.state == SimDisc::State::Blank || qint64(lba) + blocks > qint64(disc.usedBlocks))
        return check(5, 0x21, 0x00);
    Answer a;
    a.data = QByteArray(qsizetype(blocks) * bytesPerBlock, '\0');
    const int offset = bytesPerBlock == int(kBlock) ? 0 : 16;
    for (quint32 i = 0; i < blocks; ++i) {
        const qsizetype from = qsizetype(lba + i) * kBlock;
        if (from + kBlock <= disc.data.size())
            std::memcpy(a.data.data() + qsizetype(i) * bytesPerBlock + offset, disc.data.constData() + from, kBlock);
    }
    return a;
}

SimulatedDrive::Answer SimulatedDrive::write(const quint8* cdb, const ScsiCommand& command)
{
    Answer a;
    if (notReady(a))
        return a;
    if (disc.state == SimDisc::State::Closed || disc.pressed)
        return check(5, 0x30, 0x05);
    const quint32 lba = be32(cdb + 2);
    const quint32 blocks = be16(cdb + 7);
    if (lba != disc.usedBlocks)
        return check(5, 0x21, 0x02);
    if (!command.data || command.dataLength < blocks * kBlock)
        return check(5, 0x24, 0x00);
    disc.data.append(reinterpret_cast<const char*>(command.data), qsizetype(blocks) * kBlock);
    disc.usedBlocks += blocks;
    if (disc.state == SimDisc::State::Blank)
        disc.state = SimDisc::State::Appendable;
    return a;
}

QByteArray SimulatedDrive::capabilitiesPage() const
{
    QByteArray p(32 + 4 * writeSpeeds.size(), '\0');
    p[0] = 0x2A;
    p[1] = char(p.size() - 2);
    for (int i = 0; i < 6; ++i)
        p[2 + i] = char(capabilityBytes[size_t(i)]);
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
        p[32 + 4 * i + 1] = char(writeSpeeds[i].rotation);
        put16(p, 32 + 4 * i + 2, writeSpeeds[i].speed);
    }
    return p;
}

QByteArray SimulatedDrive::modePage(int code) const
{
    switch (code) {
    case 0x05:
        return writeParameters;
    case 0x0D: {
        QByteArray p(8, '\0');
        p[0] = 0x0D;
        p[1] = 6;
        p[3] = char(inactivityMultiplier);
        put16(p, 4, 60);
        put16(p, 6, 75);
        return p;
    }
    case 0x1A: {
        QByteArray p(12, '\0');
        p[0] = 0x1A;
        p[1] = 10;
        p[3] = 0x03;
        put32(p, 4, idleTimer);
        put32(p, 8, standbyTimer);
        return p;
    }
    case 0x2A:
        return capabilitiesPage();
    default:
        return {};
    }
}

SimulatedDrive::Answer SimulatedDrive::modeSelect(const QByteArray& list)
{
    Answer a;
    if (list.size() < 10)
        return check(5, 0x1A, 0x00); // parameter list length error
    const int descriptors = int(be16(reinterpret_cast<const quint8*>(list.constData()) + 6));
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
        if (!acceptedWriteTypes.contains(writeType) || (test && !testWriteAccepted) || length != 0x32)
            return check(5, 0x26, 0x00);
        writeParameters = page;
        writeParameters[0] = char(writeParameters[0] & 0x3F);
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
    case 0:
    case 2: {
        if (disc.tracks == 0)
            return check(5, 0x24, 0x00);
        const int entry = format == 0 ? 8 : 11;
        const int entries = format == 0 ? disc.tracks + 1 : disc.tracks + 3;
        a.data = QByteArray(4 + entry * entries, '\0');
        put16(a.data, 0, quint32(a.data.size() - 2));
        a.data[2] = 1;
        a.data[3] = char(format == 0 ? disc.tracks : std::max(disc.sessions, 1));
        // One track holds everything written; a second track number only counts.
        for (int i = 0; i < entries; ++i) {
            const int at = 4 + entry * i;
            a.data[at + 1] = 0x14;
            if (format == 0) {
                const bool leadOut = i == entries - 1;
                a.data[at + 2] = char(leadOut ? 0xAA : i + 1);
                const qint64 lba = leadOut ? disc.usedBlocks : 0;
                if (msf)
                    putMsf(a.data, at + 5, lba);
                else
                    put32(a.data, at + 4, quint32(lba));
            } else {
                a.data[at] = 1;
                a.data[at + 3] = char(i == 0 ? 0xA0 : i == 1 ? 0xA1 : i == 2 ? 0xA2 : i - 2);
            }
        }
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
    const bool invisible = disc.state != SimDisc::State::Closed && number == quint32(disc.tracks + 1);
    if ((cdb[1] & 3) != 1 || number == 0 || (number > quint32(disc.tracks) && !invisible))
        return check(5, 0x24, 0x00);
    a.data = QByteArray(36, '\0');
    put16(a.data, 0, 34);
    a.data[2] = char(number);
    a.data[3] = char(std::max(disc.sessions, 1));
    a.data[5] = 0x04;
    const qint64 total = disc.dvd ? disc.dvdBlocks : cdTotalBlocks(disc);
    if (invisible) {
        a.data[6] = 0x40 | 0x01; // blank, data mode 1
        a.data[7] = 0x01;         // next writable address valid
        put32(a.data, 8, disc.usedBlocks);
        put32(a.data, 12, disc.usedBlocks);
        put32(a.data, 16, quint32(std::max<qint64>(0, total - disc.usedBlocks)));
        put32(a.data, 24, quint32(std::max<qint64>(0, total - disc.usedBlocks)));
    } else {
        a.data[6] = 0x01;
        put32(a.data, 8, 0);
        put32(a.data, 24, disc.usedBlocks);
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
    auto addFeature = [&](quint16 code, const QByteArray& body) {
        QByteArray d(4, '\0');
        put16(d, 0, code);
        d[2] = 0x03; // persistent, current
        d[3] = char(body.size());
        a.data += d + body;
    };
    QMap<quint16, QByteArray> all = features;
    QByteArray core(8, '\0');
    put32(core, 0, physicalStandard);
    all.insert(0x0001, core);
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (it.key() < start)
            continue;
        if (rt == 2 && it.key() != start)
            break;
        addFeature(it.key(), it.value());
    }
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
    return d ? d->execute(device, command) : ScsiReply {};
}

bool SimulatedBus::address(const QString& device, int& hostAdapter, int& target)
{
    SimulatedDrive* d = find(device);
    return d && d->address(device, hostAdapter, target);
}

void SimulatedBus::closeAll()
{
    for (SimulatedDrive* d : drives_)
        d->closeAll();
}

} // namespace discwright::sim
