#pragma once
// The figures of the export window: playing time, space needed and free, the space gauge, and the names of
// the exported files. Plain functions; the window only shows what they return.

#include <QColor>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace sonavi {

class Playlist;

// Seconds as hours:minutes:seconds, each at least two digits ("100:00:00").
QString exportPlayTime(qint64 seconds);

// The space a WAV export needs: 0.17 MB per second, whole MB.
double exportWavNeedMb(qint64 seconds);
QString exportWavNeed(qint64 seconds, const QLocale& locale);
// The space an MP3 export needs: 0.9525 of the files' megabytes; shown with one decimal.
double exportMp3NeedMb(qint64 bytes);
QString exportMp3Need(qint64 bytes, const QLocale& locale);
// A drive figure: bytes / 1075000; shown with two decimals.
double exportDriveMb(qint64 bytes);
QString exportDriveFigure(qint64 bytes, const QLocale& locale);
// The bytes an MP3 export takes on the target: each file's length in whole blocks of the volume (block 0: unknown,
// lengths as they are).
qint64 exportMp3NeedBytes(const std::vector<qint64>& lengths, qint64 block);
// The bytes a WAV export needs: the estimate of 0.17 MB per second in the drive figures' MB, before its display
// drops the fraction. A need past the 64-bit range is the largest number: more than any volume holds.
qint64 exportWavNeedBytes(qint64 seconds);
// The space check of "Exportieren", in bytes (the figures shown are rounded): too little when the need is more than
// the bytes free; equal passes. A volume with nothing free is full.
bool exportTooLittleSpace(qint64 needBytes, qint64 freeBytes);
// A file's size in the burner list: MiB with four decimals.
QString exportBurnSize(qint64 bytes, const QLocale& locale);

// A playlist's row as the totals read it: its duration text and its file.
struct ExportTitle {
    QString zeit;
    QString path;
};
// The rows of a playlist, in its order.
std::vector<ExportTitle> exportTitles(const Playlist& playlist);

// What one look at a title's file tells (a stat; no byte is read): whether the file is there, and its length when
// it is a regular file. A share that answers late holds the look: beside the window.
struct ExportFileFacts {
    bool there = false;
    std::optional<qint64> length;
};
ExportFileFacts exportFileFacts(const QString& path);
using ExportFileLook = std::function<ExportFileFacts(const QString& path)>;

// What one walk over playlists adds up. The running values go on from one playlist to the next. A row's duration is
// read as every duration text is (playLength); the seconds stop at the 64-bit range.
struct ExportTotals {
    qint64 seconds = 0;
    qint64 bytes = 0;
    qint64 lastSeconds = 0; // of the last duration read
    qint64 lastBytes = 0;   // of the last file length read
    std::vector<qint64> lengths; // what each title added to bytes
    // Walks the titles of a playlist, looking at each file with look; stops at the first title whose file is
    // missing and answers false then.
    bool walk(const std::vector<ExportTitle>& titles, const ExportFileLook& look);
};

// The space gauge: the share of the free space that the export needs, and its colour.
struct ExportGauge {
    int lengthTwips = 0;
    QColor colour;
};
// free and need are the figures' values; widthTwips the gauge's width.
ExportGauge exportGauge(double free, double need, int widthTwips);

// The target folder's text: the path with "/" appended unless it ends in one.
QString exportTargetFolder(const QString& path);
// The name of the WAV file made from a file name: its extension (from the last dot) replaced by ".wav".
QString exportWavName(const QString& fileName);

} // namespace sonavi
