/*
 * Decides from a path's text and from the file behind it whether a list may hold it. The text
 * check comes first and needs no file access; stat then follows links to the real target.
 * withoutRefusedPaths filters a whole list through one RowPathLooks, which remembers each answer.
 */
#include "playlists/rowfiles.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace sonavi {

namespace {

bool inSystemFolder(const QString& path)
{
    // The closing slash keeps a folder such as "/devices" out of the match.
    for (const QLatin1String folder : {QLatin1String("/dev/"), QLatin1String("/proc/"), QLatin1String("/sys/")})
        if (path.startsWith(folder))
            return true;
    return false;
}

// The device of a system folder's file system; a regular file there (/proc/self/mem) is reached by a link too.
dev_t deviceOf(const char* folder)
{
    struct stat info {};
    return ::stat(folder, &info) == 0 ? info.st_dev : dev_t(-1);
}

} // namespace

bool refusedRowPath(const QString& path)
{
    if (inSystemFolder(path))
        return true;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Other failures, such as a missing file, do not refuse the path.
    if (::stat(name.constData(), &info) != 0)
        return errno == ENAMETOOLONG || errno == ELOOP;
    static const dev_t proc = deviceOf("/proc");
    static const dev_t sys = deviceOf("/sys");
    return !S_ISREG(info.st_mode) || info.st_dev == proc || info.st_dev == sys;
}

bool playableLook(const PathLook& look, const QString& path)
{
    return look.regular && !inSystemFolder(path);
}

bool RowPathLooks::refused(const QString& path)
{
    auto found = refused_.constFind(path);
    // The first answer for a path holds as long as this object lives.
    if (found == refused_.cend())
        found = refused_.insert(path, refusedRowPath(path));
    return found.value();
}

QList<PlaylistEntry> withoutRefusedPaths(QList<PlaylistEntry> rows)
{
    RowPathLooks looks;
    rows.removeIf([&looks](const PlaylistEntry& row) { return looks.refused(row.Pfad); });
    return rows;
}

} // namespace sonavi
