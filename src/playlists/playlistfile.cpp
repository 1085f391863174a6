#include "playlists/playlistfile.h"

#include "core/textcodec.h"
#include "core/utilities.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace sonavi {

namespace {

bool has(const QString& line, const char* what) { return line.contains(QLatin1String(what), Qt::CaseInsensitive); }

// Only a line that begins with "#" is a comment: "#" may stand anywhere in a file's name.
bool isComment(const QString& line) { return line.startsWith(u'#'); }

// A stream address begins with a URL scheme ("http://", "mms://", ...) or "www."; the same letters inside a
// path do not make it one.
bool isStreamAddress(const QString& line)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]+://"),
                                           QRegularExpression::CaseInsensitiveOption);
    return line.startsWith(QLatin1String("www."), Qt::CaseInsensitive) || scheme.match(line).hasMatch();
}

// The path an entry stands for, or "" when it is not an MP3 or Ogg file. Absolute entries are kept as given
// (including "X:" and "\\" entries of Windows lists); relative ones are joined to the list's folder.
QString acceptedPath(const QString& candidate, const QString& listFolder)
{
    const QString ext = candidate.right(4).toUpper();
    if (ext != QLatin1String(".MP3") && ext != QLatin1String(".OGG"))
        return {};
    const bool absolute = candidate.startsWith(u'/') || candidate.mid(1, 1) == QLatin1String(":")
        || candidate.startsWith(QLatin1String("\\\\"));
    if (absolute)
        return candidate;
    QString relative = candidate;
    if (relative.startsWith(u'\\') || relative.startsWith(u'/'))
        relative.remove(0, 1);
    relative.replace(u'\\', u'/');
    return listFolder + relative;
}

// Artist and title from "Artist - Title"; dropExtension is for titles taken from a file name.
void splitTitle(const QString& text, bool dropExtension, PlaylistFileEntry& entry)
{
    const int dash = text.indexOf(u'-');
    if (dash < 0) {
        entry.title = text.trimmed();
        entry.artist.clear();
        return;
    }
    entry.artist = text.left(dash).trimmed();
    QString title = text.mid(dash + 1).trimmed();
    if (dropExtension)
        title.chop(4);
    entry.title = title.trimmed();
}

PlaylistFileEntry plainEntry(const QString& path, const QString& duration)
{
    PlaylistFileEntry e;
    e.path = path;
    e.duration = duration;
    splitTitle(DateinameAusPfad(path), true, e);
    return e;
}

QString afterEquals(const QString& line)
{
    const int eq = line.indexOf(u'=');
    return eq < 0 ? line : line.mid(eq + 1);
}

// The entry number of a pls key such as "File12=" or "Title12=".
QString plsNumber(const QString& line, const char* key)
{
    const int at = line.indexOf(QLatin1String(key), 0, Qt::CaseInsensitive);
    const int eq = line.indexOf(u'=');
    const int start = at + int(qstrlen(key));
    return (eq < 0 ? line.mid(start) : line.mid(start, eq - start)).trimmed();
}

} // namespace

PlaylistFileResult parsePlaylist(const QByteArray& content, const QString& listFolder)
{
    QStringList lines;
    for (QByteArray raw : content.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines.append(fromSystemBytes(raw));
    }
    const QString joined = lines.join(QString());

    PlaylistFileResult result;
    if (has(joined, "[playlist]")) {
        // Entries pair by their number, so a dropped File entry takes its own Title with it.
        QStringList order;
        QHash<QString, QString> paths, titles;
        for (const QString& line : lines) {
            if (has(line, "File") && !isStreamAddress(afterEquals(line))) {
                const QString path = acceptedPath(afterEquals(line), listFolder);
                if (!path.isEmpty()) {
                    const QString n = plsNumber(line, "File");
                    if (!paths.contains(n))
                        order.append(n);
                    paths.insert(n, path);
                }
            }
            if (has(line, "Title"))
                titles.insert(plsNumber(line, "Title"), afterEquals(line));
        }
        for (const QString& n : order) {
            PlaylistFileEntry e = plainEntry(paths.value(n), QString());
            if (titles.contains(n))
                splitTitle(titles.value(n), false, e);
            result.entries.append(e);
        }
    } else if (has(joined, "#EXTINF")) {
        // An "#EXTINF:" line describes the path line that follows it.
        std::optional<PlaylistFileEntry> pending;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
                const int comma = line.indexOf(u',');
                if (comma < 0)
                    return {PlaylistFileResult::ReadFailed, {}};
                const int colon = line.indexOf(u':');
                PlaylistFileEntry e;
                e.duration = line.mid(colon + 1, comma - colon - 1);
                splitTitle(line.mid(comma + 1), false, e);
                pending = e;
                continue;
            }
            if (isComment(line) || line.trimmed().isEmpty())
                continue;
            // A dropped entry (a stream address, another format) takes its description with it.
            const QString path = isStreamAddress(line) ? QString() : acceptedPath(line, listFolder);
            if (path.isEmpty()) {
                pending.reset();
                continue;
            }
            PlaylistFileEntry e = pending ? *pending : plainEntry(path, QString());
            e.path = path;
            result.entries.append(e);
            pending.reset();
        }
    } else {
        for (const QString& line : lines) {
            if (isComment(line) || isStreamAddress(line))
                continue;
            const QString path = acceptedPath(line, listFolder);
            if (!path.isEmpty())
                result.entries.append(plainEntry(path, QStringLiteral("0")));
        }
    }
    result.status = result.entries.isEmpty() ? PlaylistFileResult::NoEntries : PlaylistFileResult::Ok;
    return result;
}

PlaylistFileResult readPlaylistFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {PlaylistFileResult::ReadFailed, {}};
    return parsePlaylist(file.readAll(), QFileInfo(path).absolutePath() + u'/');
}

namespace {
// A line break inside a text would end the "#EXTINF:" line early.
QByteArray oneLine(const QString& text)
{
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return toSystemBytes(line);
}
} // namespace

QByteArray formatExtendedM3u(const QList<M3uExportRow>& rows)
{
    QByteArray out("#EXTM3U\r\n");
    for (const auto& row : rows) {
        out += "#EXTINF:" + QByteArray::number(row.seconds) + ',' + oneLine(row.artist) + " - " + oneLine(row.title)
            + "\r\n";
        out += toSystemBytes(row.path) + "\r\n";
    }
    return out;
}

} // namespace sonavi
