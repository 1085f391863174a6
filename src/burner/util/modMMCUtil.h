#pragma once
// Tables of a disc (TOC, full TOC, CD-Text), sector modes, the CDDB disc id, and small questions about
// files: a byte count as text, the length of an MP3 or WAV file.

#include "mmc/modMMC.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace discwright {

struct FullTocTrack {
    quint8 track = 0;
    quint8 session = 0;
    qint32 sectorMode = 0;
    qint32 startLBA = 0;
    qint32 endLBA = 0;
    qint32 length = 0;
    bool lastTrack = false;
};

struct TocTrackEntry {
    quint8 number = 0;
    bool audio = false;
    quint8 startM = 0, startS = 0, startF = 0;
    qint32 startLBA = 0;
    quint8 endM = 0, endS = 0, endF = 0;
    qint32 endLBA = 0;
};

struct TocTrackList {
    quint8 count = 0;
    std::array<TocTrackEntry, 99> entries {};
};

// Album title, album performer, titles of tracks 1 to 100; nothing when the reply holds none of them.
std::optional<QStringList> ParseCDTextPacks(std::span<const quint8> reply);
std::optional<QStringList> ReadCDTextPacks(modMMC& mmc, const QString& id);
bool HasCDText(modMMC& mmc, const QString& id);
QString StripNulChars(const QString& text);
bool GetTrackFromFullTOC(modMMC& mmc, const QString& id, int track, FullTocTrack& record);
qint32 DetectSectorMode(modMMC& mmc, const QString& id, qint32 LBA);
// Sector mode of a raw 2352-byte sector.
qint32 SectorModeOf(std::span<const quint8> sector);
QString SectorModeName(qint32 code);
TocTrackList ReadTOCTracks(modMMC& mmc, const QString& id);
bool GetLastTrackNumber(modMMC& mmc, const QString& id, int& number);
QString GetCddbDiscID(modMMC& mmc, const QString& id);
// The disc id of a format-0 TOC reply (MSF addresses).
QString CddbDiscIdOf(std::span<const quint8> toc, quint32 received);
quint16 CddbDigitSum(qint16 n);
qint32 AddLongs(qint32 a, qint32 b);
QString PadLeft(const QString& text, int width, const QString& fill);
QString FormatByteSize(double value, const QString& format);
// Seconds, rounded half to even; 0 when the file cannot be read as MPEG audio.
qint32 GetMp3Length(const QString& path);
// Seconds from a RIFF WAVE file's length and its byte rate; -1 when it is no such file.
qint32 GetAudioFileDuration(const QString& path);

} // namespace discwright
