/*
 * Adapts 32-bit signed values to the engine's wider parameters, formats its version, converts
 * narrow texts and tests whether a path or wildcard pattern finds a file.
 */
#include "decks/enginewrappers.h"

#include "core/textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace sonavi {

namespace {

// Going through quint32 stops sign extension: -1 becomes 4294967295 rather than a 64-bit value
// with every bit set.
quint64 lowHalfOnly(qint32 value) { return static_cast<quint32>(value); }

// Only "*" and "?" are wildcards: names with brackets must match themselves.
QRegularExpression wildcardPattern(const QString& pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole name must match, and case counts: "*.mp3" finds "a.mp3" but not
    // "A.MP3".
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

bool isNormalFile(const QFileInfo& info) { return info.isFile() && !info.isHidden(); }

} // namespace

quint32 HiWord(qint32 x) { return (static_cast<quint32>(x) >> 16) & 0xFFFF; }
quint32 LoWord(qint32 x) { return static_cast<quint32>(x) & 0xFFFF; }

QString BassVersionString()
{
    const auto v = static_cast<qint32>(audio::GetVersion());
    // The major number sits in the low word: 0x00040002 reads as "2.4".
    return QString::number(LoWord(v)) + u'.' + QString::number(HiWord(v));
}

QString AnsiPtrToString(const char* pointer)
{
    if (!pointer)
        return {};
    return fromSystemBytes(QByteArray(pointer));
}

bool FileExistsDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // "music/a?.mp3" splits into "music" and "a?.mp3". A name without a separator is looked up in
    // the current folder, and a separator at position 0 is kept as the root folder.
    const QString folder = cut < 0 ? QStringLiteral(".") : cut == 0 ? path.left(1) : path.left(cut);
    QString pattern = path.mid(cut + 1);
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");

    // A plain name needs no folder listing; the file is asked for directly.
    if (!pattern.contains(u'*') && !pattern.contains(u'?'))
        return isNormalFile(QFileInfo(QDir(folder), pattern));

    const QRegularExpression match = wildcardPattern(pattern);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(), [&](const QFileInfo& info) {
        return isNormalFile(info) && match.match(info.fileName()).hasMatch();
    });
}

float ChannelBytes2Seconds(audio::Handle handle, qint32 bytes)
{
    return audio::ChannelBytes2Seconds(handle, lowHalfOnly(bytes));
}

bool ChannelSetPosition(audio::Handle handle, qint32 bytes)
{
    return audio::ChannelSetPosition(handle, lowHalfOnly(bytes));
}

audio::Handle ChannelSetSync(audio::Handle handle, quint32 type, qint32 param, audio::SyncProc procedure,
                             void* user)
{
    return audio::ChannelSetSync(handle, type, lowHalfOnly(param), procedure, user);
}

} // namespace sonavi
