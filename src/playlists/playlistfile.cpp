#include "playlists/playlistfile.h"

#include "archive/archivefields.h"
#include "core/textcodec.h"
#include "playlists/Playlist.h"
#include "playlists/rowfiles.h"
#include "core/utilities.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace sonavi {

namespace {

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

// Artist and title from "Artist - Title"; dropExtension is for titles taken from a file name. " - " parts
// them first, so that "Jay-Z - Song" keeps the artist whole; a bare "-" only where there is no " - ".
void splitTitle(const QString& text, bool dropExtension, PlaylistFileEntry& entry)
{
    qsizetype dash = text.indexOf(QLatin1String(" - "));
    qsizetype width = 3;
    if (dash < 0) {
        dash = text.indexOf(u'-');
        width = 1;
    }
    if (dash < 0) {
        entry.title = text.trimmed();
        entry.artist.clear();
        return;
    }
    entry.artist = text.left(dash).trimmed();
    QString title = text.mid(dash + width).trimmed();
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

enum class Kind { Plain, Extended, Pls };

// The extension names the kind; a file of another name is known by its first non-empty line. Text further
// down (a path holding "[playlist]", a comment holding "#EXTINF") never decides.
Kind playlistKind(const QString& fileName, const QStringList& lines)
{
    QString first;
    for (const QString& line : lines) {
        first = line.trimmed();
        if (!first.isEmpty())
            break;
    }
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const bool m3u = extension == QLatin1String("m3u") || extension == QLatin1String("m3u8");
    if (extension == QLatin1String("pls") || (!m3u && first.startsWith(QLatin1String("[playlist]"), Qt::CaseInsensitive)))
        return Kind::Pls;
    if (first.startsWith(QLatin1String("#EXTM3U"), Qt::CaseInsensitive)
        || first.startsWith(QLatin1String("#EXTINF"), Qt::CaseInsensitive))
        return Kind::Extended;
    return Kind::Plain;
}

QList<PlaylistFileEntry> readPls(const QStringList& lines, const QString& listFolder)
{
    // Entries pair by their number, so a dropped File entry takes its own Title with it.
    QStringList order;
    QHash<QString, QString> paths, titles;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.startsWith(QLatin1String("File"), Qt::CaseInsensitive)) {
            const QString path = isStreamAddress(value) ? QString() : acceptedPath(value, listFolder);
            if (path.isEmpty())
                continue;
            const QString n = key.mid(4).trimmed();
            if (!paths.contains(n))
                order.append(n);
            paths.insert(n, path);
        } else if (key.startsWith(QLatin1String("Title"), Qt::CaseInsensitive)) {
            titles.insert(key.mid(5).trimmed(), value);
        }
    }
    QList<PlaylistFileEntry> entries;
    for (const QString& n : order) {
        PlaylistFileEntry e = plainEntry(paths.value(n), QString());
        if (titles.contains(n))
            splitTitle(titles.value(n), false, e);
        entries.append(e);
    }
    return entries;
}

// An "#EXTINF:" line describes the path line that follows it. Empty when a description has no comma.
std::optional<QList<PlaylistFileEntry>> readExtendedM3u(const QStringList& lines, const QString& listFolder)
{
    QList<PlaylistFileEntry> entries;
    std::optional<PlaylistFileEntry> pending;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            const qsizetype comma = line.indexOf(u',');
            if (comma < 0)
                return std::nullopt;
            const qsizetype colon = line.indexOf(u':');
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
        entries.append(e);
        pending.reset();
    }
    return entries;
}

QList<PlaylistFileEntry> readPlainM3u(const QStringList& lines, const QString& listFolder)
{
    QList<PlaylistFileEntry> entries;
    for (const QString& line : lines) {
        if (isComment(line) || isStreamAddress(line))
            continue;
        const QString path = acceptedPath(line, listFolder);
        if (!path.isEmpty())
            entries.append(plainEntry(path, QStringLiteral("0")));
    }
    return entries;
}

} // namespace

PlaylistFileResult parsePlaylist(const QByteArray& content, const QString& listFolder, const QString& fileName)
{
    QStringList lines;
    for (QByteArray raw : content.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines.append(fromSystemBytes(raw));
    }
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);

    PlaylistFileResult result;
    switch (playlistKind(fileName, lines)) {
    case Kind::Pls:
        result.entries = readPls(lines, listFolder);
        break;
    case Kind::Extended:
        if (auto entries = readExtendedM3u(lines, listFolder))
            result.entries = *entries;
        else
            return {PlaylistFileResult::ReadFailed, {}};
        break;
    case Kind::Plain:
        result.entries = readPlainM3u(lines, listFolder);
        break;
    }
    // Texts are cut to what a row keeps as they are read: a megabyte title in a received list costs no more later.
    for (PlaylistFileEntry& e : result.entries) {
        for (QString* text : {&e.title, &e.artist, &e.duration})
            *text = leftChars(*text, RowTextWidth);
    }
    result.status = result.entries.isEmpty() ? PlaylistFileResult::NoEntries : PlaylistFileResult::Ok;
    return result;
}

PlaylistFileResult readPlaylistFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {PlaylistFileResult::ReadFailed, {}};
    PlaylistFileResult read = parsePlaylist(file.readAll(), QFileInfo(path).absolutePath() + u'/', path);
    RowPathLooks looks;
    read.entries.removeIf([&looks](const PlaylistFileEntry& e) { return looks.refused(e.path); });
    if (read.status == PlaylistFileResult::Ok && read.entries.isEmpty())
        read.status = PlaylistFileResult::NoEntries;
    return read;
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
