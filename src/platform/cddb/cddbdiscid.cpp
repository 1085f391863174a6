/*
 * Derives a disc's CDDB id and query arguments from its table of contents, adding the lead-in to
 * block numbers before they become seconds or start frames.
 */
#include "platform/cddb/cddbdiscid.h"

#include <QRegularExpression>
#include <QStringList>

namespace sonavi::cddb {

namespace {

constexpr int kLeadIn = 150; // frames before logical block 0
constexpr int kFramesPerSecond = 75;

int digitSum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

} // namespace

QString discId(const audio::CdToc& toc)
{
    quint32 n = 0;
    for (int lba : toc.trackLba)
        n += quint32(digitSum((lba + kLeadIn) / kFramesPerSecond));
    const int first = toc.trackLba.isEmpty() ? 0 : toc.trackLba.first();
    // Both times are cut to whole seconds before subtracting: blocks 70 and 150 give 4 - 2 = 2,
    // though 80 frames lie between.
    const quint32 seconds = quint32((toc.leadoutLba + kLeadIn) / kFramesPerSecond - (first + kLeadIn) / kFramesPerSecond);
    // The digit sum wraps at 255 to fit the top byte: 300 becomes 45.
    const quint32 id = ((n % 0xFF) << 24) | (seconds << 8) | quint32(toc.trackCount());
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

QString queryArguments(const audio::CdToc& toc)
{
    QStringList parts {discId(toc), QString::number(toc.trackCount())};
    for (int lba : toc.trackLba)
        parts << QString::number(lba + kLeadIn);
    parts << QString::number((toc.leadoutLba + kLeadIn) / kFramesPerSecond);
    return parts.join(QLatin1Char(' '));
}

bool isDiscId(const QString& text)
{
    // \z, unlike $, rejects a trailing line feed.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9a-f]{8}\\z"));
    return pattern.match(text).hasMatch();
}

} // namespace sonavi::cddb
