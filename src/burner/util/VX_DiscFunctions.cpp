/*
 * Queries discs for session data, ISRC, catalogue number, sectors and CD-Text, and blanks
 * rewritable ones, with each class issuing its commands through its own modMMC on the caller's
 * transport. The session and CD-Text classes store what they read, so their getters are meaningful
 * only after a successful read. Before reply bytes are used here, the amount that arrived is
 * checked through LastTransferred().
 */
#include "util/VX_DiscFunctions.h"

#include "mmc/VX_MISC.h"
#include "util/discutil.h"
#include "util/modMMCUtil.h"

#include <array>
#include <vector>

namespace discwright {

bool VX_SessionInfo::GetInfo(const QString& DriveID, int Session)
{
    std::vector<quint8> toc(2820);
    if (!mmc_.ReadTOC(DriveID, 2, true, 1, toc))
        return false;
    const quint32 said = quint32(toc[0]) << 8 | toc[1];
    // Only descriptors that arrived.
    const quint32 received = std::min<quint32>(mmc_.transport().LastTransferred(), quint32(toc.size()));
    // The length field counts two bytes besides the 11-byte descriptors, which the division drops:
    // 46 gives 4, and 48 received bytes less the 4-byte header give 4 as well.
    const quint32 n = std::min<quint32>(said / 11, received >= 4 ? (received - 4) / 11 : 0);
    for (quint32 i = 0; i < n; ++i) {
        const quint8* d = toc.data() + 4 + 11 * i;
        if (d[0] != Session)
            continue;
        // This match relies on the session's A0 descriptor coming earlier in the reply, since that
        // one sets firstTrack_.
        if (d[3] == quint8(firstTrack_))
            firstLBA_ = VX_MISC::MSF2LBA(d[8], d[9], d[10], false);
        else if (d[3] == 0xA0)
            firstTrack_ = d[8];
        else if (d[3] == 0xA1)
            lastTrack_ = d[8];
        else if (d[3] == 0xA2)
            leadOutLBA_ = VX_MISC::MSF2LBA(d[8], d[9], d[10], false);
    }
    session_ = qint16(Session);
    // The size counts 2352 bytes for each sector whatever the track mode: 1000 sectors give
    // 2352000.
    size_ = qint32((qint64(leadOutLBA_) - firstLBA_) * 2352);
    return true;
}

QString VX_CDReader::ReadISRC(const QString& DriveID, int Track)
{
    if (Track <= 0 || Track > 100)
        return {};
    std::array<quint8, 23> q {};
    // Bit 7 of byte 8 says that the code is valid, and 21 bytes must have arrived because the last
    // character is at index 20.
    if (!mmc_.ReadSubChannel(DriveID, true, true, 3, Track, q) || !(q[8] & 0x80)
        || mmc_.transport().LastTransferred() < 21)
        return {};
    auto chars = [&](int from, int to) {
        QString s;
        for (int i = from; i <= to; ++i)
            s += QChar(q[size_t(i)]);
        return s;
    };
    return chars(9, 10) + u'-' + chars(11, 13) + u'-' + chars(14, 15) + u'-' + chars(16, 20);
}

QString VX_CDReader::ReadMCN(const QString& DriveID)
{
    std::array<quint8, 23> q {};
    // The 13 digits end at index 21, hence 22 bytes.
    if (!mmc_.ReadSubChannel(DriveID, true, true, 2, 0, q) || !(q[8] & 0x80)
        || mmc_.transport().LastTransferred() < 22)
        return {};
    QString s;
    for (int i = 9; i <= 21; ++i)
        s += QChar(q[size_t(i)]);
    return s;
}

bool VX_CDReader::ReadSectorsLBA(const QString& DriveID, qint32 LBA, quint16 sectors, std::span<quint8> Buffer,
                                 bool raw, qint32 subchannels)
{
    // Raw selects the whole 2352-byte sector, otherwise only the user data is requested.
    return mmc_.ReadCD(DriveID, quint32(LBA), sectors, Buffer, raw ? 0xF8 : 0x10, quint8(subchannels));
}

qint32 VX_CDReader::BytesPerSector(qint32 sectorMode)
{
    switch (sectorMode) {
    case 0: return 2352;
    case 1: return 2048;
    case 2: return 2336;
    case 3: return 2048;
    case 4: return 2328;
    default: return 0;
    }
}

qint32 VX_CDReader::BufferSize(const QString& DriveID, quint16 sectors, int Track, bool raw, qint32 subchannels)
{
    // -1 marks too many sectors and 0 a TOC that could not be read, so callers must check before
    // allocating.
    if (sectors > 25)
        return -1;
    FullTocTrack record;
    if (!GetTrackFromFullTOC(mmc_, DriveID, Track, record))
        return 0;
    qint32 bytes = raw ? 2352 : BytesPerSector(record.sectorMode);
    if (subchannels == 1 || subchannels == 4)
        bytes += 96;
    else if (subchannels == 2)
        bytes += 16;
    // 25 raw sectors with 96 subchannel bytes each need 25 * 2448 = 61200 bytes.
    return sectors * bytes;
}

bool VX_CDText::ReadCDText(const QString& DriveID)
{
    const auto text = ReadCDTextPacks(mmc_, DriveID);
    if (!text)
        return false;
    album_ = text->value(0);
    artist_ = text->value(1);
    titles_.clear();
    // Empty titles are left out, so an index into titles_ counts titled tracks and need not follow
    // the track number.
    for (qsizetype i = 2; i < text->size(); ++i)
        if (!text->at(i).isEmpty())
            titles_ << text->at(i);
    return true;
}

bool VX_CDBlanker::BlankCDRW(const QString& DrvID, qint32 mode, bool sync)
{
    const bool ok = mmc_.BlankDisc(DrvID, mode, sync);
    if (!ok || sync)
        return ok;
    // The limit is 6250 polls, which at 800 ms each comes to 5000 seconds of sleep; events run
    // between polls so the host stays responsive.
    for (int polls = 0; !mmc_.WaitUnitReady(DrvID); ++polls) {
        if (polls == kMaxPolls)
            return false;
        mmc_.transport().Sleep(800);
        mmc_.transport().LetEventsRun();
    }
    return true;
}

qint32 clsCRC::CRC16A(const QByteArray& Buffer)
{
    return Crc16(Buffer);
}

} // namespace discwright
