/*
 * Turns the bytes of a cue sheet into a title and a list of tracks in one pass over its lines.
 * Each TRACK line appends a track and the commands after it fill the last one; before the first
 * TRACK only TITLE counts, for the sheet itself. A malformed INDEX 01 ends the parse at once,
 * while missing or backward starts are found after the last line.
 */
#include "platform/tags/cuesheet.h"

#include "core/textcodec.h"

#include <QRegularExpression>
#include <QStringList>

namespace sonavi::platform::tags {

namespace {

// The rest of a command line: a quoted text without its quotes, else the text as it stands.
QString cueValue(const QString& rest)
{
    const QString value = rest.trimmed();
    if (value.size() >= 2 && value.startsWith('"')) {
        const qsizetype close = value.indexOf('"', 1);
        // A missing closing quote is tolerated: the text then runs to the end of the line. Text
        // behind a closing quote is dropped.
        return close < 0 ? value.mid(1) : value.mid(1, close - 1);
    }
    return value;
}

// "mm:ss:ff" with 75 frames per second, in milliseconds; -1 when malformed.
qint64 cueTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || m.captured(2).toInt() > 59 || m.captured(3).toInt() > 74)
        return -1;
    const qint64 frames = (m.captured(1).toLongLong() * 60 + m.captured(2).toInt()) * 75 + m.captured(3).toInt();
    // Example: "03:25:40" is (3 * 60 + 25) * 75 + 40 = 15415 frames, which gives 205533 ms,
    // rounded down.
    return frames * 1000 / 75;
}

} // namespace

std::optional<CueSheet> parseCueSheet(const QByteArray& bytes)
{
    CueSheet sheet;
    // Kept in step with sheet.tracks. As startMs is 0 by default, only this flag tells a track
    // without INDEX 01 from one that starts at 0.
    std::vector<bool> started;
    const QStringList lines = fromSystemBytes(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype space = line.indexOf(' ');
        const QString command = line.left(space < 0 ? line.size() : space).toUpper();
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        if (command == "TRACK") {
            sheet.tracks.push_back({});
            started.push_back(false);
        } else if (command == "TITLE") {
            (sheet.tracks.empty() ? sheet.title : sheet.tracks.back().title) = cueValue(rest);
        } else if (command == "PERFORMER" && !sheet.tracks.empty()) {
            sheet.tracks.back().performer = cueValue(rest);
        } else if (command == "INDEX" && !sheet.tracks.empty()) {
            const QStringList parts = rest.simplified().split(' ');
            if (parts.size() != 2)
                return std::nullopt;
            // Other index numbers are skipped before their time is looked at, so a malformed time
            // there does no harm.
            if (parts[0].toInt() != 1)
                continue;
            const qint64 start = cueTime(parts[1]);
            if (start < 0)
                return std::nullopt;
            sheet.tracks.back().startMs = start;
            started.back() = true;
        }
    }
    if (sheet.tracks.empty())
        return std::nullopt;
    // Equal starts pass; only a start before the previous track's is refused.
    for (std::size_t i = 0; i < sheet.tracks.size(); ++i)
        if (!started[i] || (i > 0 && sheet.tracks[i].startMs < sheet.tracks[i - 1].startMs))
            return std::nullopt;
    return sheet;
}

} // namespace sonavi::platform::tags
