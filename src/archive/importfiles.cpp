#include "archive/importfiles.h"

#include "core/seams.h"
#include "core/utilities.h"
#include "core/workingfiles.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace sonavi {

namespace {

struct FolderEntries {
    QStringList files;       // names
    QStringList folders;     // names; links to folders are left out
    QStringList undecodable; // audio file names that are no valid UTF-8, U+FFFD in place of the bad bytes
};

bool nameLess(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

enum class EntryKind { File, Folder, Other };

// What an entry is, links followed; a link to a folder counts as Other, so that a link loop ends. The
// listing tells most entries' kinds: only links, and entries of file systems that do not tell, are asked.
EntryKind entryKind(const QByteArray& path, unsigned char type)
{
    if (type == DT_REG)
        return EntryKind::File;
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return EntryKind::Other;
    struct stat info {};
    if (type == DT_UNKNOWN && ::lstat(path.constData(), &info) == 0 && !S_ISLNK(info.st_mode))
        return S_ISREG(info.st_mode) ? EntryKind::File : S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

// One folder's entries in one pass over the listing, hidden ones included (a file named ".mp3" is
// listed); a folder that cannot be read has none. Special files and broken links are left out.
FolderEntries readFolder(const QString& folder)
{
    FolderEntries out;
    const QByteArray native = QFile::encodeName(folder);
    for (const RawFolderEntry& entry : seams().folders->entries(folder)) {
        const QByteArray& name = entry.name;
        const QString text = QString::fromUtf8(name);
        const bool decodable = text.toUtf8() == name;
        // A name that is no UTF-8 can't be named to the file system: only audio files among them matter.
        if (!decodable && !isImportExtension(text))
            continue;
        const EntryKind kind = entryKind(native + name, entry.type);
        // A file the program is still writing (a rip's MP3 as lame makes it), or one a crash left behind.
        if (kind == EntryKind::File && isWorkingFileName(text))
            continue;
        if (kind == EntryKind::File)
            (decodable ? out.files : out.undecodable) << text;
        else if (kind == EntryKind::Folder && decodable)
            out.folders << text;
    }
    std::sort(out.files.begin(), out.files.end(), nameLess);
    std::sort(out.folders.begin(), out.folders.end(), nameLess);
    std::sort(out.undecodable.begin(), out.undecodable.end(), nameLess);
    return out;
}

void appendPaths(QStringList& to, const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        to << folder + name;
}

void walkFiles(const QString& folder, QStringList& found, QStringList* undecodable, const FolderVisit& visit)
{
    if (visit)
        visit(folder);
    const FolderEntries entries = readFolder(folder);
    appendPaths(found, folder, entries.files);
    if (undecodable)
        appendPaths(*undecodable, folder, entries.undecodable);
    for (const QString& name : entries.folders)
        walkFiles(folder + name + u'/', found, undecodable, visit);
}

void walkFolders(const QString& folder, QStringList& found, const FolderVisit& visit)
{
    found << folder;
    for (const QString& name : readFolder(folder).folders) {
        const QString sub = folder + name + u'/';
        walkFolders(sub, found, visit);
        if (visit)
            visit(sub);
    }
}

} // namespace

bool isImportExtension(const QString& name)
{
    const QString last = name.right(4).toLower();
    return last == QLatin1String(".mp3") || last == QLatin1String(".ogg");
}

QString importRowText(const QString& path)
{
    QString copy = path;
    return DateiTitelAusPfad(copy, false);
}

QString withTrailingSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

bool isScanFolderText(const QString& text)
{
    return QDir::isAbsolutePath(text);
}

QStringList listAudioFiles(const QString& folder, QStringList* undecodable)
{
    const QString base = withTrailingSlash(folder);
    const FolderEntries entries = readFolder(base);
    QStringList out;
    for (const QString& name : entries.files) {
        if (isImportExtension(name))
            out << base + name;
    }
    if (undecodable)
        appendPaths(*undecodable, base, entries.undecodable);
    return out;
}

bool isImportFolder(const QString& folder)
{
    return DirExists(folder);
}

QStringList undecodableAudioFiles(const QString& folder)
{
    const QString base = withTrailingSlash(folder);
    QStringList out;
    appendPaths(out, base, readFolder(base).undecodable);
    return out;
}

QString undecodableNameReason()
{
    return QStringLiteral("Der Dateiname ist kein gültiges UTF-8 und kann nicht geöffnet werden.");
}

QStringList scanFolderTree(const QString& folder, const FolderVisit& visit, QStringList* undecodable)
{
    QStringList found;
    walkFiles(withTrailingSlash(folder), found, undecodable, visit);
    QStringList out;
    for (const QString& path : found) {
        if (isImportExtension(path))
            out << path;
    }
    return out;
}

QStringList scanSubFolders(const QString& folder, const FolderVisit& visit)
{
    QStringList found;
    walkFolders(withTrailingSlash(folder), found, visit);
    return found;
}

} // namespace sonavi
