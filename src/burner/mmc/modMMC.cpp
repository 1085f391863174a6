/*
 * Turns drive operations into SCSI/MMC command blocks and sends them through the transport object
 * held in t_. A typical routine zeroes a block of 6, 10 or 12 bytes, fills in the operation code
 * and big-endian fields, and passes it to an exec overload, which forwards it to ExecCMD. The mode
 * page writers build a parameter list instead and go through ModeSelect10. Results come back as a
 * bool, while sense codes and the transferred byte count stay in the transport, so a caller has to
 * read them before it sends another command.
 */
#include "mmc/modMMC.h"

#include "mmc/replybytes.h"

#include <algorithm>
#include <array>

namespace discwright {

namespace {

// Stores the low 16 bits with the high byte first. Higher bits are dropped, which lets cdbPut24
// and cdbPut32 pass their value on without masking it: 0x12345 is stored as 23 45.
void cdbPut16(quint8* at, quint32 v)
{
    at[0] = quint8(v >> 8);
    at[1] = quint8(v);
}

// The top byte goes first and cdbPut16 takes the rest, so 0x012345 is stored as 01 23 45. Bits
// above 23 are lost.
void cdbPut24(quint8* at, quint32 v)
{
    at[0] = quint8(v >> 16);
    cdbPut16(at + 1, v);
}

void cdbPut32(quint8* at, quint32 v)
{
    cdbPut16(at, v >> 16);
    cdbPut16(at + 2, v);
}

// A one-byte allocation or list length field: the transfer never asks for more than the field can say.
std::span<quint8> byteLengthField(std::span<quint8> buffer)
{
    return buffer.first(std::min<size_t>(buffer.size(), 255));
}

// A two-byte length field likewise.
std::span<quint8> wordLengthField(std::span<quint8> buffer)
{
    return buffer.first(std::min<size_t>(buffer.size(), 0xFFFF));
}

} // namespace

// An empty span is passed as a null pointer with length 0, because data() of an empty span need
// not be null.
bool modMMC::exec(const QString& id, const quint8* cdb, int length, bool wfe, DataDir dir,
                  std::span<quint8> buffer, int timeout)
{
    return t_.ExecCMD(id, cdb, length, wfe, dir, buffer.empty() ? nullptr : buffer.data(),
                      quint32(buffer.size()), timeout);
}

bool modMMC::exec(const QString& id, const quint8* cdb, int length, bool wfe, DataDir dir, int timeout)
{
    return t_.ExecCMD(id, cdb, length, wfe, dir, nullptr, 0, timeout);
}

bool modMMC::TestUnitReady(const QString& id)
{
    const quint8 cdb[6] {};
    return exec(id, cdb, 6, false, DataDir::In, 5);
}

// Returns at once when the drive is ready, has no medium or reports a state that waiting cannot
// change. Otherwise it polls about once a second, so it can block the caller for roughly
// kStateWaitMs. On failure the sense codes tell the caller why, and IsTrayOpen depends on that.
bool modMMC::WaitUnitReady(const QString& id)
{
    if (TestUnitReady(id))
        return true;
    // ASC 0x3A means that no medium is present. Waiting would not bring one, so this test comes
    // before the one for passing states.
    if (t_.LastASC() == 0x3A)
        return false;
    // A drive that spins up, was reset, had its medium changed or still works on an operation gets time.
    if (!IsPassingState(SenseCodes {t_.LastSK(), t_.LastASC(), t_.LastASCQ()}))
        return false;
    for (int attempt = 0; attempt < clsCDROM::kStateWaitMs / 1000; ++attempt) {
        if (TestUnitReady(id))
            break;
        t_.Sleep(1000);
    }
    // Asks again after the loop, so that a drive which became ready during the last sleep still
    // counts as ready.
    return TestUnitReady(id);
}

bool modMMC::CloseTray(const QString& id)
{
    const quint8 cdb[6] {0x1B, 0, 0, 0, 0x03, 0};
    // Closing the tray spins the disc up, which can take minutes.
    return exec(id, cdb, 6, false, DataDir::In, 300);
}

bool modMMC::EjectMedium(const QString& id)
{
    // Byte 4 carries the load/eject bit (0x02) and the start bit (0x01). Eject sets only the
    // first, while CloseTray sets both.
    const quint8 cdb[6] {0x1B, 0, 0, 0, 0x02, 0};
    return exec(id, cdb, 6, false, DataDir::In, 5);
}

bool modMMC::LockMedium(const QString& id)
{
    // Bit 0 of byte 4 prevents removal of the medium; UnlockMedium sends the same command with the
    // bit clear.
    const quint8 cdb[6] {0x1E, 0, 0, 0, 0x01, 0};
    return exec(id, cdb, 6, false, DataDir::In, 5);
}

bool modMMC::UnlockMedium(const QString& id)
{
    const quint8 cdb[6] {0x1E, 0, 0, 0, 0x00, 0};
    return exec(id, cdb, 6, false, DataDir::In, 5);
}

// DBD suppresses the block descriptors. The decoders that look for the page at reply byte 8 have
// to pass true, since descriptors would sit between the 8-byte header and the page.
bool modMMC::ModeSense10(const QString& id, int pageCode, std::span<quint8> buffer, bool DBD, bool currentValues)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[10] {0x5A};
    cdb[1] = DBD ? 0x08 : 0x00;
    // The top two bits select which values are returned: 00 the current ones, 10 the defaults.
    // Page 0x2A is therefore sent as 0x2A or 0xAA.
    cdb[2] = quint8((pageCode & 0xFF) + (currentValues ? 0x00 : 0x80));
    cdbPut16(cdb + 7, quint32(buffer.size()));
    return exec(id, cdb, 10, false, DataDir::In, buffer, 5);
}

// The buffer must already hold the whole parameter list, an 8-byte header followed by the page.
// The 0x10 in byte 1 says that the data is in page format.
bool modMMC::ModeSelect10(const QString& id, std::span<quint8> buffer)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[10] {0x55, 0x10};
    cdbPut16(cdb + 7, quint32(buffer.size()));
    return exec(id, cdb, 10, true, DataDir::Out, buffer, 5);
}

// Only the low byte of the feature number is sent, because byte 2 of the block stays 0. RT selects
// how many features are described; the callers in the decoders pass 2 to get just the starting
// feature.
bool modMMC::GetConfiguration(const QString& id, int startingFeature, int RT, std::span<quint8> buffer)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[10] {0x46};
    cdb[1] = quint8(RT);
    cdb[3] = quint8(startingFeature);
    cdbPut16(cdb + 7, quint32(buffer.size()));
    return exec(id, cdb, 10, false, DataDir::In, buffer, 10);
}

bool modMMC::GetEventStatus(const QString& id, int classRequest, std::span<quint8> buffer)
{
    buffer = byteLengthField(buffer);
    // The 0x01 asks for a polled answer, so the drive replies at once instead of holding the
    // command until an event occurs.
    quint8 cdb[10] {0x4A, 0x01};
    cdb[4] = quint8(classRequest);
    cdb[8] = quint8(buffer.size());
    return exec(id, cdb, 10, false, DataDir::In, buffer, 5);
}

bool modMMC::ReadTOC(const QString& id, int format, bool MSF, int trackOrSession, std::span<quint8> buffer)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[10] {0x43};
    cdb[1] = MSF ? 0x02 : 0x00;
    cdb[2] = quint8(format);
    cdb[6] = quint8(trackOrSession);
    cdbPut16(cdb + 7, quint32(buffer.size()));
    return exec(id, cdb, 10, false, DataDir::In, buffer, 5);
}

bool modMMC::ReadDiscInformation(const QString& id, std::span<quint8> buffer)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[10] {0x51};
    cdbPut16(cdb + 7, quint32(buffer.size()));
    return exec(id, cdb, 10, false, DataDir::In, buffer, 10);
}

bool modMMC::ReadTrackInformation(const QString& id, int addressType, int number, std::span<quint8> buffer)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[10] {0x52};
    cdb[1] = quint8(addressType);
    cdb[5] = quint8(number);
    cdbPut16(cdb + 7, quint32(buffer.size()));
    return exec(id, cdb, 10, false, DataDir::In, buffer, 5);
}

// Only the first four reply bytes, the last block's address, are used, so a transfer of four is
// enough. The product is a double because a 32-bit address times 2048 does not fit in 32 bits:
// 359999 gives 737277952, but larger media exceed the range.
double modMMC::ReadCapacity(const QString& id)
{
    const quint8 cdb[10] {0x25};
    std::array<quint8, 8> buffer {};
    if (!exec(id, cdb, 10, false, DataDir::In, buffer, 10) || t_.LastTransferred() < 4)
        return -1;
    const ReplyBytes reply(buffer, t_.LastTransferred());
    return double(reply.be32(0)) * 2048.0;
}

bool modMMC::ReadBufferCapacity(const QString& id, std::span<quint8> buffer)
{
    buffer = byteLengthField(buffer);
    quint8 cdb[10] {0x5C};
    cdb[8] = quint8(buffer.size());
    return exec(id, cdb, 10, false, DataDir::In, buffer, 5);
}

// The block count in the command and the buffer size are independent here, so the caller must
// provide a buffer that matches blocks times the block size. The same holds for Write10, ReadCD
// and ReadCDMSF.
bool modMMC::Read10(const QString& id, quint32 LBA, std::span<quint8> buffer, quint16 blocks)
{
    quint8 cdb[10] {0x28};
    cdbPut32(cdb + 2, LBA);
    cdbPut16(cdb + 7, blocks);
    return exec(id, cdb, 10, false, DataDir::In, buffer, 5);
}

bool modMMC::Write10(const QString& id, quint32 LBA, quint16 blocks, std::span<quint8> buffer)
{
    quint8 cdb[10] {0x2A};
    cdbPut32(cdb + 2, LBA);
    cdbPut16(cdb + 7, blocks);
    return exec(id, cdb, 10, true, DataDir::Out, buffer, 5);
}

bool modMMC::ReadCD(const QString& id, quint32 LBA, quint32 sectors, std::span<quint8> buffer, quint8 selection,
                    quint8 subChannel)
{
    quint8 cdb[12] {0xBE};
    cdbPut32(cdb + 2, LBA);
    cdbPut24(cdb + 6, sectors);
    cdb[9] = selection;
    cdb[10] = subChannel;
    return exec(id, cdb, 12, false, DataDir::In, buffer, 40);
}

bool modMMC::ReadCDMSF(const QString& id, quint8 startM, quint8 startS, quint8 startF, quint8 endM, quint8 endS,
                       quint8 endF, std::span<quint8> buffer, quint8 selection, quint8 subChannel)
{
    const quint8 cdb[12] {0xB9, 0, 0, startM, startS, startF, endM, endS, endF, selection, subChannel, 0};
    return exec(id, cdb, 12, false, DataDir::In, buffer, 10);
}

bool modMMC::ReadSubChannel(const QString& id, bool MSF, bool SubQ, int format, int track, std::span<quint8> buffer)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[10] {0x42};
    cdb[1] = MSF ? 0x02 : 0x00;
    cdb[2] = SubQ ? 0x40 : 0x00;
    cdb[3] = quint8(format);
    cdb[6] = quint8(track);
    cdbPut16(cdb + 7, quint32(buffer.size()));
    return exec(id, cdb, 10, false, DataDir::In, buffer, 5);
}

bool modMMC::ReadDVDStructure(const QString& id, quint32 address, int layer, int format, std::span<quint8> buffer)
{
    buffer = wordLengthField(buffer);
    quint8 cdb[12] {0xAD};
    cdbPut32(cdb + 2, address);
    cdb[6] = quint8(layer);
    cdb[7] = quint8(format);
    cdbPut16(cdb + 8, quint32(buffer.size()));
    return exec(id, cdb, 12, false, DataDir::In, buffer, 10);
}

bool modMMC::SetCDSpeed(const QString& id, qint64 readSpeed, qint64 writeSpeed, bool rotationControl)
{
    // The speed fields are 16 bits wide. Clamping keeps a large request at 0xFFFF rather than
    // letting it wrap to a low speed: 70000 would otherwise be sent as 4464.
    auto field = [](qint64 speed) { return quint32(std::clamp<qint64>(speed, 0, 0xFFFF)); };
    quint8 cdb[12] {0xBB};
    cdb[1] = rotationControl ? 1 : 0;
    cdbPut16(cdb + 2, field(readSpeed));
    cdbPut16(cdb + 4, field(writeSpeed));
    return exec(id, cdb, 12, false, DataDir::Out, 5);
}

bool modMMC::SyncCache(const QString& id)
{
    const quint8 cdb[10] {0x35};
    return exec(id, cdb, 10, true, DataDir::Out, 5);
}

bool modMMC::CloseTrackSession(const QString& id, int closeFunction, int trackNumber)
{
    quint8 cdb[10] {0x5B};
    cdb[2] = quint8(closeFunction);
    cdb[5] = quint8(trackNumber);
    return exec(id, cdb, 10, true, DataDir::Out, 5);
}

bool modMMC::BlankDisc(const QString& id, int blankingType, bool synchronous)
{
    quint8 cdb[12] {0xA1};
    // Bit 4 makes the drive answer before blanking has finished. Without it the command lasts as
    // long as the blanking itself, hence the long timeout.
    cdb[1] = quint8((blankingType & 0x07) + (synchronous ? 0x00 : 0x10));
    return exec(id, cdb, 12, false, DataDir::Out, 5000);
}

bool modMMC::SendCueSheet(const QString& id, std::span<quint8> buffer)
{
    // The length field of this command has three bytes, so the limit is 0xFFFFFF rather than the
    // 0xFFFF used elsewhere.
    buffer = buffer.first(std::min<size_t>(buffer.size(), 0xFFFFFF));
    quint8 cdb[10] {0x5D};
    cdbPut24(cdb + 6, quint32(buffer.size()));
    return exec(id, cdb, 10, true, DataDir::Out, buffer, 5);
}

bool modMMC::SendOPCInformation(const QString& id, bool DoOPC, std::span<quint8> buffer)
{
    buffer = byteLengthField(buffer);
    quint8 cdb[10] {0x54};
    cdb[1] = DoOPC ? 1 : 0;
    cdb[8] = quint8(buffer.size());
    return exec(id, cdb, 10, true, DataDir::Out, buffer, 5);
}

bool modMMC::SendWriteParametersPage(const QString& id, bool testWrite, bool BUFE, int audioPauseLength,
                                     int writeType, int trackMode, int dataBlockType, bool multiSession)
{
    // The mode data length (list bytes 0-1) is reserved in MODE SELECT and stays 0.
    std::array<quint8, 60> list {};
    // The page starts after the 8-byte header. Its length byte 0x32 (50) does not count the page's
    // own first two bytes, so 8 + 2 + 50 gives the 60 bytes of the list.
    list[8] = 0x05;
    list[9] = 0x32;
    // The write type shares its byte with the test-write and buffer-underrun bits. Type 2 with
    // both flags set gives 0x02 + 0x10 + 0x40 = 0x52.
    list[10] = quint8((writeType & 0x0F) + (testWrite ? 0x10 : 0) + (BUFE ? 0x40 : 0));
    list[11] = quint8((trackMode & 0x0F) + (multiSession ? 0xC0 : 0));
    list[12] = quint8(dataBlockType);
    cdbPut16(list.data() + 22, quint32(audioPauseLength));
    return ModeSelect10(id, list);
}

// The multiplier lands in page byte 3, the same byte that GetInactivityTimer reads back.
bool modMMC::SetInactivityTimer(const QString& id, int multiplier)
{
    std::array<quint8, 16> list {};
    list[8] = 0x0D;
    list[9] = 0x06;
    list[11] = quint8(multiplier);
    // Page bytes 4-7 hold the seconds per minute and frames per second of the MSF format, and have
    // to be sent along because the page is written as a whole.
    cdbPut16(list.data() + 12, 60);
    cdbPut16(list.data() + 14, 75);
    return ModeSelect10(id, list);
}

bool modMMC::SetErrorRecoveryDCR(const QString& id)
{
    std::array<quint8, 16> list {};
    list[8] = 0x01;
    list[9] = 0x06;
    list[10] = 0x01;
    return ModeSelect10(id, list);
}

bool modMMC::SetErrorRecoveryTBDCR(const QString& id)
{
    std::array<quint8, 16> list {};
    list[8] = 0x01;
    list[9] = 0x06;
    list[10] = 0x11;
    return ModeSelect10(id, list);
}

// A write can be refused merely because the drive's buffer is full. After each failure the buffer
// state decides: if it is partly filled, the same blocks are sent again after a short pause.
bool modMMC::WriteBlocksWithRetry(const QString& id, quint32 LBA, quint16 blocks, std::span<quint8> buffer)
{
    for (int attempts = 0;; ++attempts) {
        if (Write10(id, LBA, blocks, buffer))
            return true;
        // Sense key 3 with ASC 0x0C is a write error on the medium, which sending the blocks again
        // would not cure. The test has to precede ReadBufferCapacity, which is a command of its
        // own.
        if (t_.LastSK() == 3 && t_.LastASC() == 0x0C)
            return false;
        // Allows 601 writes with 600 pauses of 50 ms between them, about 30 seconds plus the time
        // of the commands.
        if (attempts == 600)
            return false;
        std::array<quint8, 12> capacity {};
        if (!ReadBufferCapacity(id, capacity))
            return false;
        const ReplyBytes reply(capacity, t_.LastTransferred());
        // A reply too short to hold both lengths explains nothing.
        if (reply.size() < 12)
            return false;
        const quint32 length = reply.be32(4);
        const quint32 blank = reply.be32(8);
        // With the whole buffer free, a full buffer cannot have caused the failure, so retrying is
        // pointless. A length of 0 gives nothing to judge by.
        if (blank >= length || length == 0)
            return false;
        t_.Sleep(50);
        t_.LetEventsRun();
    }
}

} // namespace discwright
