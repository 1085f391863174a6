/*
 * Runs two outside programs on an MP3 file and turns what they print into lines a test can
 * compare. Every call goes through run(), which hands back either a program's output or a text
 * starting "failed: ". The readers split that text into lines and put "ffprobe " before the tags
 * ffprobe shows, so that both programs' answers share one list. othersReadOneDate() then judges
 * such a list by the starts of its lines, so the prefixes the scripts print and those it looks for
 * must stay the same.
 */
#include "support/date_readers.h"

#include "core/toolenvironment.h"
#include "support/audio_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <chrono>

namespace sonavi::test {

namespace {

// Standard output; with warnings, a line "warning: ..." for each line of standard error after it.
QByteArray run(const QString& program, const QStringList& arguments, bool warnings = false)
{
    QProcess process;
    process.setProcessEnvironment(toolEnvironment());
    process.start(program, arguments);
    const int limit = int(std::chrono::milliseconds(kToolWait).count());
    if (!process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished();
        return "failed: a time-out: " + QFile::encodeName(program) + " had not ended after "
               + QByteArray::number(limit / 1000) + " s";
    }
    // A crash counts as a failure as much as a non-zero exit code does; what the program printed
    // before it is dropped, and its error output becomes the text of the failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    QByteArray out = process.readAllStandardOutput();
    // The line break stands before each warning because the output need not end with one; the
    // empty lines this can leave are dropped when the callers split the text.
    for (const QByteArray& line : process.readAllStandardError().split('\n'))
        if (warnings && !line.trimmed().isEmpty())
            out += "\nwarning: " + line;
    return out;
}

// Every frame with its texts; a warning of mutagen's ends the run.
const char* const kMutagenFrames = R"(
import sys, warnings
warnings.simplefilter("error")
from mutagen.id3 import ID3
for frame in ID3(sys.argv[1]).values():
    print(frame.FrameID, "|".join(str(t) for t in getattr(frame, "text", [])))
)";

// With translate=False mutagen keeps the frames as the tag holds them. The second load translates
// to ID3v2.4, where year, day and time frames become one TDRC: TYER 1999 with TDAT 1205 gives
// "recorded 1999-05-12".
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
    // Removes the "TAG:" that ffprobe puts before each tag, so "TAG:date=1999" becomes "ffprobe
    // date=1999". A failed run gets the prefix too and arrives as "ffprobe failed: ...".
    for (QString line : probed.split(u'\n', Qt::SkipEmptyParts))
        lines << QStringLiteral("ffprobe ") + line.remove(QStringLiteral("TAG:"));
    return lines;
}

QStringList tagsReadByOthers(const QString& path)
{
    QStringList lines = QString::fromUtf8(run("/usr/bin/python3", {"-c", kMutagenFrames, path}, true)).split(u'\n', Qt::SkipEmptyParts);
    const QString probed = QString::fromUtf8(run(
        "ffprobe", {"-v", "warning", "-show_entries", "format_tags", "-of", "default=noprint_wrappers=1", path}, true));
    // Warnings and failures keep their own start, so that a test finds them alike for both
    // programs; only real tags get "ffprobe ".
    for (QString line : probed.split(u'\n', Qt::SkipEmptyParts))
        lines << (line.startsWith(QLatin1String("warning: ")) || line.startsWith(QLatin1String("failed: "))
                      ? line : QStringLiteral("ffprobe ") + line.remove(QStringLiteral("TAG:")));
    return lines;
}

::testing::AssertionResult othersReadOneDate(const QString& path, const QString& year, const QStringList& gone)
{
    const QStringList lines = datesReadByOthers(path);
    const auto fail = [&lines](const QString& why) {
        return ::testing::AssertionFailure() << why.toStdString() << " in: " << lines.join(QStringLiteral("; ")).toStdString();
    };
    // Looks for the text anywhere in a line, as ffprobe's failure has a prefix before it. This
    // comes first because a failed reader shows no dates, which would pass as success when year is
    // empty.
    if (!lines.filter(QStringLiteral("failed: ")).isEmpty())
        return fail(QStringLiteral("a reader failed"));
    for (const QString& line : lines)
        for (const QString& part : gone)
            if (line.contains(part))
                return fail(part + QStringLiteral(" left"));
    const QStringList recorded = lines.filter(QRegularExpression(QStringLiteral("^recorded ")));
    const QStringList probed = lines.filter(QRegularExpression(QStringLiteral("^ffprobe date=")));
    // Without a year no line may be a recording date. TORY and TDOR are printed by the script but
    // are not in isRecordingDate(), so an original release date may stay.
    if (year.isEmpty()) {
        for (const QString& line : lines)
            if (isRecordingDate(line))
                return fail(QStringLiteral("a recording date"));
        return ::testing::AssertionSuccess();
    }
    // Exactly one line is wanted, and only its start is compared: year "1999" accepts "recorded
    // 1999-05-12".
    if (recorded.size() != 1 || !recorded.front().startsWith(QStringLiteral("recorded ") + year))
        return fail(QStringLiteral("mutagen does not read one date of ") + year);
    if (probed.size() != 1 || !probed.front().startsWith(QStringLiteral("ffprobe date=") + year))
        return fail(QStringLiteral("ffprobe does not read one date of ") + year);
    return ::testing::AssertionSuccess();
}

} // namespace sonavi::test
