#pragma once
// Text as the ISO image holds it: one byte per character in Windows-1252, and the identifier filters.

#include <QByteArray>
#include <QString>

namespace discwright {

constexpr int kSectorSize = 2048;

// The root folder, with which every path inside an image or a project begins.
inline const QString kIsoRoot = QStringLiteral("\\");

// The smallest positive multiple of 2048 not below n; 0 gives 2048, so that an empty file takes a sector.
constexpr qint64 RoundUpToSector(qint64 n)
{
    return n <= 0 ? kSectorSize : (n + kSectorSize - 1) / kSectorSize * kSectorSize;
}

// One byte per character (code point); a character that Windows-1252 cannot hold becomes "_".
QByteArray toImageBytes(const QString& text);
QString fromImageBytes(const QByteArray& bytes);
QString fromImageBytes(const char* data, qsizetype length);
// The text as it reads back from an image.
QString imageText(const QString& text);

// Upper-cased, then only the a-characters of ISO 9660 kept, in their order.
QString FilterACharacters(const QString& text);
// Upper-cased, then only "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_.-" kept.
QString FilterNameCharacters(const QString& text);

} // namespace discwright
