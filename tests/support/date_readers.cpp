#include "support/date_readers.h"

#include <QProcess>
#include <QRegularExpression>

namespace sonavi::test {

namespace {

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    return process.readAllStandardOutput();
}

const char* const kMutagen = R"(
import sys
from mutagen.id3 import ID3
for frame in ID3(sys.argv[1], translate=False).values():
    if frame.FrameID in ("TYER", "TDAT", "TIME", "TRDA", "TDRC", "TORY", "TDOR"):
        print(frame.FrameID, "|".join(str(t) for t in frame.text))
for frame in ID3(sys.argv[1]).getall("TDRC"):
    print("recorded", "|".join(str(t) for t in frame.text))
)";

bool isRecordingDate(const QString& line)
{
    for (const char* start : {"TYER ", "TDAT ", "TIME ", "TRDA ", "TDRC ", "recorded ", "ffprobe date=",
                              "ffprobe TYER=", "ffprobe TDAT=", "ffprobe TIME=", "ffprobe TRDA=", "ffprobe TDRC="})
        if (line.startsWith(QLatin1String(start)))
            return true;
    return false;
}

} // namespace

QStringList datesReadByOthers(const QString& path)
{
    // The system's python, which has mutagen.
    QStringList lines = QString::fromUtf8(run("/usr/bin/python3", {"-c", kMutagen, path})).split(u'\n', Qt::SkipEmptyParts);
    const QString probed = QString::fromUtf8(
        run("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "default=noprint_wrappers=1", path}));
    for (QString line : probed.split(u'\n', Qt::SkipEmptyParts))
        lines << QStringLiteral("ffprobe ") + line.remove(QStringLiteral("TAG:"));
    return lines;
}

::testing::AssertionResult othersReadOneDate(const QString& path, const QString& year, const QStringList& gone)
{
    const QStringList lines = datesReadByOthers(path);
    const auto fail = [&lines](const QString& why) {
        return ::testing::AssertionFailure() << why.toStdString() << " in: " << lines.join(QStringLiteral("; ")).toStdString();
    };
    if (!lines.filter(QStringLiteral("failed: ")).isEmpty())
        return fail(QStringLiteral("a reader failed"));
    for (const QString& line : lines)
        for (const QString& part : gone)
            if (line.contains(part))
                return fail(part + QStringLiteral(" left"));
    const QStringList recorded = lines.filter(QRegularExpression(QStringLiteral("^recorded ")));
    const QStringList probed = lines.filter(QRegularExpression(QStringLiteral("^ffprobe date=")));
    if (year.isEmpty()) {
        for (const QString& line : lines)
            if (isRecordingDate(line))
                return fail(QStringLiteral("a recording date"));
        return ::testing::AssertionSuccess();
    }
    if (recorded.size() != 1 || !recorded.front().startsWith(QStringLiteral("recorded ") + year))
        return fail(QStringLiteral("mutagen does not read one date of ") + year);
    if (probed.size() != 1 || !probed.front().startsWith(QStringLiteral("ffprobe date=") + year))
        return fail(QStringLiteral("ffprobe does not read one date of ") + year);
    return ::testing::AssertionSuccess();
}

} // namespace sonavi::test
