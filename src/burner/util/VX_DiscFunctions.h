#pragma once
// Disc functions beside the burn flow: one session's tracks and addresses, ISRC and catalogue number,
// raw sector reads, CD-Text, blanking a CD-RW, and the 16-bit CRC.

#include "mmc/modMMC.h"

#include <QStringList>
#include <span>

namespace discwright {

class VX_SessionInfo {
public:
    explicit VX_SessionInfo(clsCDROM& transport) : mmc_(transport) {}
    qint16 SessionNumber() const { return session_; }
    qint16 FirstTrack() const { return firstTrack_; }
    qint16 LastTrack() const { return lastTrack_; }
    qint32 FirstTrackLBA() const { return firstLBA_; }
    qint32 LeadOutLBA() const { return leadOutLBA_; }
    qint32 Size() const { return size_; }
    bool GetInfo(const QString& DriveID, int Session);

private:
    modMMC mmc_;
    qint16 session_ = 0, firstTrack_ = 0, lastTrack_ = 0;
    qint32 firstLBA_ = 0, leadOutLBA_ = 0, size_ = 0;
};

class VX_CDReader {
public:
    explicit VX_CDReader(clsCDROM& transport) : mmc_(transport) {}
    QString ReadISRC(const QString& DriveID, int Track);
    QString ReadMCN(const QString& DriveID);
    bool ReadSectorsLBA(const QString& DriveID, qint32 LBA, quint16 sectors, std::span<quint8> Buffer, bool raw,
                        qint32 subchannels);
    qint32 BufferSize(const QString& DriveID, quint16 sectors, int Track, bool raw, qint32 subchannels);
    static qint32 BytesPerSector(qint32 sectorMode);

private:
    modMMC mmc_;
};

class VX_CDText {
public:
    explicit VX_CDText(clsCDROM& transport) : mmc_(transport) {}
    QString Album() const { return album_; }
    QString Artist() const { return artist_; }
    // The Part's subscript error becomes 0 titles and an empty text for an index outside the list.
    qint16 TrackCount() const { return qint16(titles_.size()); }
    QString Track(int index) const { return titles_.value(index); }
    bool ReadCDText(const QString& DriveID);

private:
    modMMC mmc_;
    QString album_, artist_;
    QStringList titles_;
};

class VX_CDBlanker {
public:
    explicit VX_CDBlanker(clsCDROM& transport) : mmc_(transport) {}
    // With sync False the drive is polled until ready, at most as long as the command itself may take.
    bool BlankCDRW(const QString& DrvID, qint32 mode, bool sync);
    static constexpr int kMaxPolls = 5000 * 1000 / 800;

private:
    modMMC mmc_;
};

class clsCRC {
public:
    static qint32 CRC16A(const QByteArray& Buffer);
};

} // namespace discwright
