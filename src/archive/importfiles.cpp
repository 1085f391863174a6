#include "archive/importfiles.h"

#include "core/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace sonavi {

namespace {

struct FolderEntries {
    QStringList files;   // names
    QStringList folders; // names; links to folders are left out
};

bool nameLess(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// One folder's entries, hidden ones included (a file named ".mp3" is listed); a folder that cannot
// be read has none.
FolderEntries readFolder(const QString& folder)
{
    FolderEntries out;
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : infos) {
        if (info.isDir()) {
            if (!info.isSymLink())
                out.folders << info.fileName();
        } else {
            out.files << info.fileName();
        }
    }
    std::sort(out.files.begin(), out.files.end(), nameLess);
    std::sort(out.folders.begin(), out.folders.end(), nameLess);
    return out;
}

void walkFiles(const QString& folder, QStringList& found, const FolderVisit& visit)
{
    if (visit)
        visit(folder);
    const FolderEntries entries = readFolder(folder);
    for (const QString& name : entries.files)
        found << folder + name;
    for (const QString& name : entries.folders)
        walkFiles(folder + name + u'/', found, visit);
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

QStringList listAudioFiles(const QString& folder)
{
    const QString base = withTrailingSlash(folder);
    QStringList out;
    for (const QString& name : readFolder(base).files) {
        if (isImportExtension(name))
            out << base + name;
    }
    return out;
}

QStringList undecodableAudioFiles(const QString& folder)
{
    const QString base = withTrailingSlash(folder);
    const QByteArray native = QFile::encodeName(base);
    QStringList out;
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return out;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const QString text = QString::fromUtf8(name);
        if (text.toUtf8() == name || !isImportExtension(text))
            continue;
        struct stat info {};
        if (::stat((native + name).constData(), &info) == 0 && S_ISREG(info.st_mode))
            out << text;
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), nameLess);
    for (QString& name : out)
        name.prepend(base);
    return out;
}

QString undecodableNameReason()
{
    return QStringLiteral("Der Dateiname ist kein gültiges UTF-8 und kann nicht geöffnet werden.");
}

QStringList scanFolderTree(const QString& folder, const FolderVisit& visit)
{
    QStringList found;
    walkFiles(withTrailingSlash(folder), found, visit);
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
