/*
 * Keeps the directory tree and file list of a disc project in memory, checks each addition, and
 * saves and loads the project file. Additions by hand, from a folder scan and from a project file
 * all pass through appendDir and appendFile, which check name, clash, depth and size before they
 * change anything. Two lookup tables, a set of names as the disc shows them and a size counter
 * accompany the lists; additions extend them, while removals rebuild them because list indexes
 * shift. During a folder scan host events may run, so busy_ makes changing calls refuse until it
 * ends.
 */
#include "isoproject.h"

#include "isotext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>
#include <QtEndian>

#include <filesystem>
#include <limits>

namespace discwright {

namespace {

constexpr int kMaxNameLength = 255;
constexpr int kMaxLocalFolderLength = 4096;
// Bounds for project files, so that a damaged count or an oversized file is refused before large
// amounts of data are handled.
constexpr qint32 kMaxProjectEntries = 1 << 20;
constexpr qint64 kMaxProjectFileBytes = qint64(512) << 20;
constexpr char kProjectSignature[] = "ISO9660";
constexpr char kEntrySeparator = '\xFF';

// ISO directories are stored with a closing backslash, so callers may pass "\Docs" or "\Docs\"; an
// empty path becomes the root.
QString withBackslash(const QString& path)
{
    return path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
}

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString foldKey(const QString& path)
{
    return path.toCaseFolded();
}

// How a path reads on a disc that ignores case.
QString discKey(const QString& path)
{
    return imageText(path).toCaseFolded();
}

// The length counts UTF-16 units. Both separators are refused because names are joined to ISO and
// local paths, and the null character because it separates the fields of an entry in the project
// file.
bool validName(const QString& name)
{
    return !name.isEmpty() && name.size() <= kMaxNameLength && name != QLatin1String(".")
        && name != QLatin1String("..") && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0));
}

// A local file counts when it is a regular file that is not hidden, as a listing of normal files sees it.
bool localFileExists(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isHidden())
        return false;
    std::error_code ec;
    // The overload with an error code returns false on a failure instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
}

// A text of the project file: UTF-8, or Windows-1252 where it is not valid UTF-8 (files of older versions).
QString projectText(const QByteArray& bytes)
{
    // Stateless makes an incomplete sequence at the end an error too, so a text ending in a lone
    // E9h, "é" in Windows-1252, is not taken for UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? fromImageBytes(bytes) : text;
}

void appendInt32(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Reads the count and block of one list; false when they are out of bounds.
bool readBlock(const QByteArray& data, qint64& pos, QList<QByteArray>& entries)
{
    if (pos + 8 > data.size())
        return false;
    const qint32 count = qFromLittleEndian<qint32>(data.constData() + pos);
    const qint32 length = qFromLittleEndian<qint32>(data.constData() + pos + 4);
    pos += 8;
    // The length is compared with what is left after pos, not added to pos, so a huge value cannot
    // overflow.
    if (count < 0 || count > kMaxProjectEntries || length < 0 || length > data.size() - pos)
        return false;
    const QByteArray block = data.mid(pos, length);
    pos += length;
    // Splitting an empty block would yield one empty entry and contradict a count of 0.
    entries = block.isEmpty() ? QList<QByteArray>() : block.split(kEntrySeparator);
    return entries.size() == count;
}

} // namespace

QString IsoFileEntry::localPath() const
{
    return withSlash(localFolder) + name;
}

// The folder is made absolute, so the entry does not depend on the working directory later. The
// result can be handed to AddLookedFile, which does not touch the disk itself.
LocalFileLook lookAtLocalFile(const QString& path)
{
    if (!localFileExists(path))
        return {};
    const QFileInfo info(path);
    return LocalFileLook {true, info.fileName(), withSlash(info.absolutePath()), info.size(), info.lastModified()};
}

IsoError localFileState(const IsoFileEntry& file)
{
    const QFileInfo info(file.localPath());
    if (!info.isFile())
        return IsoError::FileReadFailed;
    // The time is compared only where one is known: files from a loaded project have none, and for
    // them the size alone decides.
    if (info.size() != file.size || (file.modified.isValid() && info.lastModified() != file.modified))
        return IsoError::FileChanged;
    return IsoError::None;
}

IsoProject::IsoProject()
{
    // The root stays at index 0 for the life of the project and is its own parent; loops over real
    // directories therefore start at 1.
    dirs_.append(IsoDirEntry {QString(), kIsoRoot, QString(), kIsoRoot});
    rebuildIndex();
}

// Returns false so that a refusing call can set its code and leave in one statement; succeed() is
// its counterpart.
bool IsoProject::fail(IsoError error) const
{
    lastError_ = error;
    return false;
}

bool IsoProject::succeed() const
{
    lastError_ = IsoError::None;
    return true;
}

QString IsoProject::firstSectorText(int) const
{
    return {};
}

void IsoProject::yieldToHost()
{
    // A build beside the host has no host events to let in.
    const QCoreApplication* app = QCoreApplication::instance();
    // Event handlers started here may call this very project. The caller must have set busy_
    // before, or lists could change in the middle of its loop.
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

void IsoProject::indexDir(int index)
{
    const IsoDirEntry& dir = dirs_[index];
    dirIndex_.insert(foldKey(dir.isoPath), index);
    // The key has no closing backslash, so directories and files share one set: a directory "Data"
    // and a file "DATA" in the same folder clash.
    if (index > 0)
        namesOnDisc_.insert(discKey(dir.parentPath + dir.name));
}

void IsoProject::indexFile(int index)
{
    const IsoFileEntry& file = files_[index];
    // Files are looked up by their exact spelling, directories without regard to case. Names
    // differing only by case are caught by namesOnDisc_ instead.
    fileIndex_.insert(file.isoPath(), index);
    namesOnDisc_.insert(discKey(file.isoPath()));
}

// Needed after each removal, since later entries move down and the stored indexes would point to
// the wrong ones. The size is counted anew in list order.
void IsoProject::rebuildIndex()
{
    dirIndex_.clear();
    fileIndex_.clear();
    namesOnDisc_.clear();
    size_ = IsoSizeCounter();
    // A parent always comes before its children, and directories before files: each addition is cheap.
    for (int i = 0; i < dirs_.size(); ++i) {
        indexDir(i);
        if (i > 0)
            size_.apply(size_.planDir(dirIndexOf(dirs_[i].parentPath), dirs_[i].name));
    }
    for (int i = 0; i < files_.size(); ++i) {
        indexFile(i);
        size_.apply(size_.planFile(dirIndexOf(files_[i].isoFolder), files_[i].name, files_[i].size));
    }
}

// Gives -1 for an unknown directory. The path must end with a backslash, as the stored ones do.
int IsoProject::dirIndexOf(const QString& isoDirPath) const
{
    return dirIndex_.value(foldKey(isoDirPath), -1);
}

int IsoProject::depthOf(int dirIndex) const
{
    // One less than the number of backslashes: "\A\B\" has three and lies at depth 2.
    return dirIndex == 0 ? 0 : int(dirs_[dirIndex].isoPath.count(QLatin1Char('\\'))) - 1;
}

// With "Docs" as a directory, a new "docs" is NameExists, because directories are found without
// regard to case. With a file "Read.me", a new "READ.ME" passes that test and is then a NameClash.
IsoError IsoProject::checkNewName(int dirIndex, const QString& name) const
{
    if (!validName(name))
        return IsoError::NameInvalid;
    const QString path = dirs_[dirIndex].isoPath + name;
    if (fileIndex_.contains(path) || dirIndex_.contains(foldKey(path + kIsoRoot)))
        return IsoError::NameExists;
    if (namesOnDisc_.contains(discKey(path)))
        return IsoError::NameClash;
    return IsoError::None;
}

// Nothing is changed until the last check has passed, so a refusal leaves lists, indexes and size
// as they were. The planned size is applied only after the entry is in the list.
bool IsoProject::appendDir(int parentIndex, const QString& name, const QString& localFolder)
{
    if (const IsoError error = checkNewName(parentIndex, name); error != IsoError::None)
        return fail(error);
    if (depthOf(parentIndex) + 1 > kMaxIsoDepth)
        return fail(IsoError::TooDeep);
    const IsoSizeCounter::Plan plan = size_.planDir(parentIndex, name);
    if (plan.bytes >= kIsoSizeLimit)
        return fail(IsoError::TooLarge);
    const QString parent = dirs_[parentIndex].isoPath;
    dirs_.append(IsoDirEntry {name, parent, localFolder, parent + name + kIsoRoot});
    indexDir(int(dirs_.size()) - 1);
    size_.apply(plan);
    return succeed();
}

bool IsoProject::appendFile(int dirIndex, const QString& name, const QString& localFolder, qint64 size,
                            const QDateTime& modified)
{
    if (const IsoError error = checkNewName(dirIndex, name); error != IsoError::None)
        return fail(error);
    // Tested before the plan, so that a negative or huge size, such as a project file may contain,
    // never enters the size calculation.
    if (size < 0 || size >= kIsoSizeLimit)
        return fail(IsoError::TooLarge);
    const IsoSizeCounter::Plan plan = size_.planFile(dirIndex, name, size);
    if (plan.bytes >= kIsoSizeLimit)
        return fail(IsoError::TooLarge);
    files_.append(IsoFileEntry {name, dirs_[dirIndex].isoPath, localFolder, size, modified});
    indexFile(int(files_.size()) - 1);
    size_.apply(plan);
    return succeed();
}

bool IsoProject::AddFile(const QString& strLocalFile, const QString& strISOPath)
{
    if (busy_)
        return fail(IsoError::Busy);
    return AddLookedFile(lookAtLocalFile(strLocalFile), strISOPath);
}

bool IsoProject::AddLookedFile(const LocalFileLook& local, const QString& strISOPath)
{
    // Checked here again because this method can also be called directly, with a look taken
    // earlier.
    if (busy_)
        return fail(IsoError::Busy);
    if (!local.exists)
        return fail(IsoError::LocalFileMissing);
    const int dir = dirIndexOf(withBackslash(strISOPath));
    if (dir < 0)
        return fail(IsoError::IsoFolderMissing);
    return appendFile(dir, local.name, local.folder, local.size, local.modified);
}

bool IsoProject::NewDir(const QString& strISOPath, const QString& strNewDir, const QString& sFullLoacalPath)
{
    if (busy_)
        return fail(IsoError::Busy);
    const int parent = dirIndexOf(withBackslash(strISOPath));
    if (parent < 0)
        return fail(IsoError::IsoFolderMissing);
    // One closing backslash is accepted and removed; a separator anywhere else makes checkNewName
    // refuse the name. The local folder is stored without a check that it exists.
    QString name = strNewDir;
    if (name.endsWith(QLatin1Char('\\')))
        name.chop(1);
    return appendDir(parent, name, sFullLoacalPath);
}

bool IsoProject::AddDir(const QString& strLocalDir, const QString& strISOPath)
{
    if (busy_)
        return fail(IsoError::Busy);
    const QFileInfo local(strLocalDir);
    if (!local.isDir())
        return fail(IsoError::LocalFolderMissing);
    const QString basePath = withBackslash(strISOPath);
    QString folder = strLocalDir;
    // "/home/me/Music//" becomes "/home/me/Music", whose last part, "Music", names the directory.
    // Without this the name would be empty.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString name = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    // Made or already there: the folder's files go into it either way.
    NewDir(basePath, name, withSlash(folder));
    // An existing directory may be spelled with other case; the scan goes on with its stored path.
    QString scanBase = basePath + name + kIsoRoot;
    if (const int existing = dirIndexOf(scanBase); existing >= 0)
        scanBase = dirs_[existing].isoPath;
    // Without its directory nothing of the folder could be added.
    if (const int base = dirIndexOf(scanBase); base >= 0) {
        // Starts with the folder itself, so that a link inside it leading back here is not
        // followed.
        QSet<QString> visited {local.canonicalFilePath()};
        busy_ = true;
        scanLocalFolder(withSlash(folder), scanBase, depthOf(base), visited);
        busy_ = false;
    }
    // Clears the codes left by entries that were refused on the way. The result therefore does not
    // tell whether each file and folder was added.
    return succeed();
}

// Adds the files of one folder first, then enters its subfolders. The index in dir stays valid
// throughout, because a scan only appends directories and busy_ keeps removals out.
void IsoProject::scanLocalFolder(const QString& folder, const QString& isoFolder, int depth, QSet<QString>& visited)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QFileInfoList subFolders;
    const int dir = dirIndexOf(isoFolder);
    // Also ends the scan of a subfolder whose directory could not be made. Where appendDir refused
    // because the directory exists, it is found here and the contents are merged into it.
    if (dir < 0)
        return;
    for (const QFileInfo& entry : entries) {
        yieldToHost();
        if (entry.fileName().contains(QLatin1Char('?')))
            continue;
        // A link to a folder counts as a folder, which is why the loop below compares canonical
        // paths.
        if (entry.isDir())
            subFolders.append(entry);
        else if (localFileExists(entry.filePath()))
            appendFile(dir, entry.fileName(), folder, entry.size(), entry.lastModified());
    }
    for (const QFileInfo& sub : subFolders) {
        yieldToHost();
        // A link back to a folder on the way (or met before) would never end.
        const QString canonical = sub.canonicalFilePath();
        // The set spans the whole AddDir call, so a folder reachable by two ways is added only
        // once.
        if (depth + 1 > kMaxIsoDepth || visited.contains(canonical))
            continue;
        visited.insert(canonical);
        appendDir(dir, sub.fileName(), folder + sub.fileName());
        scanLocalFolder(folder + sub.fileName() + QLatin1Char('/'), isoFolder + sub.fileName() + kIsoRoot, depth + 1,
                        visited);
    }
}

bool IsoProject::RemFile(const QString& strISOPath)
{
    if (busy_)
        return fail(IsoError::Busy);
    // The path must match the stored spelling exactly, case included.
    const int index = fileIndex_.value(strISOPath, -1);
    if (index < 0)
        return fail(IsoError::NoSuchFile);
    files_.removeAt(index);
    rebuildIndex();
    return succeed();
}

bool IsoProject::RemDir(const QString& strISOPath)
{
    if (busy_)
        return fail(IsoError::Busy);
    const QString path = withBackslash(strISOPath);
    if (path == kIsoRoot)
        return fail(IsoError::RootNotRemovable);
    if (!ISODirExists(path))
        return fail(IsoError::NoSuchDirectory);
    // The prefix keeps its closing backslash: "\Doc\" covers "\Doc\Sub\" but not "\Docs\". The
    // directory itself matches too, so one pass removes the whole branch.
    const QString prefix = foldKey(path);
    dirs_.removeIf([&](const IsoDirEntry& d) { return foldKey(d.isoPath).startsWith(prefix); });
    files_.removeIf([&](const IsoFileEntry& f) { return foldKey(f.isoFolder).startsWith(prefix); });
    rebuildIndex();
    return succeed();
}

QStringList IsoProject::GetDirs(const QString& strISOPath) const
{
    const QString key = foldKey(withBackslash(strISOPath));
    QStringList names;
    // Starts behind the root, which is its own parent and would otherwise be listed as its own
    // subfolder. An unknown folder gives an empty list, like an empty one.
    for (int i = 1; i < dirs_.size(); ++i)
        if (foldKey(dirs_[i].parentPath) == key)
            names.append(dirs_[i].name);
    return names;
}

QStringList IsoProject::GetFiles(const QString& strISOPath) const
{
    const QString key = foldKey(withBackslash(strISOPath));
    QStringList names;
    for (const IsoFileEntry& file : files_)
        if (foldKey(file.isoFolder) == key)
            names.append(file.name);
    return names;
}

qint32 IsoProject::DirCount(const QString& strISOPath) const
{
    return qint32(GetDirs(strISOPath).size());
}

qint32 IsoProject::FileCount(const QString& strISOPath) const
{
    return qint32(GetFiles(strISOPath).size());
}

bool IsoProject::ISODirExists(const QString& strPath) const
{
    // Here a path without the closing backslash is not found, unlike in the calls that add it
    // themselves.
    return strPath.endsWith(QLatin1Char('\\')) && dirIndexOf(strPath) >= 0;
}

bool IsoProject::ISOFileExists(const QString& strPathFile) const
{
    return fileIndex_.contains(strPathFile);
}

// Searches without regard to case, whereas ISOFileExists wants the exact spelling. An unknown path
// and an unknown detail number both give an empty text.
QString IsoProject::GetFileDetailByPath(const QString& ISOPath, qint32 detail) const
{
    const QString key = foldKey(ISOPath);
    for (int i = 0; i < files_.size(); ++i) {
        const IsoFileEntry& file = files_[i];
        if (foldKey(file.isoPath()) != key)
            continue;
        switch (detail) {
        case 0: return file.name;
        case 1: return file.isoFolder;
        case 2: return file.isoPath();
        case 3: return file.localFolder;
        case 4: return QString::number(file.size);
        case 5: return firstSectorText(i);
        default: return {};
        }
    }
    return {};
}

QString IsoProject::GetLocalDir(const QString& ISOPath) const
{
    const int index = dirIndexOf(withBackslash(ISOPath));
    // Covers an unknown path (-1), the root (0) and directories without a local folder, such as
    // those from a loaded project.
    if (index <= 0 || dirs_[index].localFolder.isEmpty())
        return kIsoRoot;
    return withSlash(dirs_[index].localFolder);
}

QStringList IsoProject::GetLocalFiles() const
{
    // The list begins with an empty string, so the first file is at index 1.
    QStringList paths {QString()};
    for (const IsoFileEntry& file : files_)
        paths.append(file.localPath());
    return paths;
}

void IsoProject::ClearDirsFiles()
{
    if (busy_) {
        fail(IsoError::Busy);
        return;
    }
    *this = IsoProject();
}

// Writes the signature and then two blocks, directories and files, each preceded by its entry
// count and byte length. Fields within an entry are separated by a zero byte. Local folders of
// directories and the times of files are not stored, so they are missing after loading.
bool IsoProject::SaveProject(const QString& strLocal)
{
    // UTF-8 never holds the byte FFh, so no name can break the separation of entries.
    QByteArray dirBlock;
    for (int i = 0; i < dirs_.size(); ++i) {
        if (i > 0)
            dirBlock.append(kEntrySeparator);
        dirBlock.append(dirs_[i].name.toUtf8()).append('\0').append(dirs_[i].parentPath.toUtf8());
    }
    QByteArray fileBlock;
    for (int i = 0; i < files_.size(); ++i) {
        const IsoFileEntry& f = files_[i];
        if (i > 0)
            fileBlock.append(kEntrySeparator);
        fileBlock.append(f.name.toUtf8()).append('\0').append(f.isoFolder.toUtf8()).append('\0');
        fileBlock.append(f.localFolder.toUtf8()).append('\0').append(QByteArray::number(f.size));
    }
    // Block lengths are stored as signed 32-bit numbers; a larger block is refused rather than
    // cut.
    if (dirBlock.size() > std::numeric_limits<qint32>::max() || fileBlock.size() > std::numeric_limits<qint32>::max())
        return fail(IsoError::ProjectFileError);
    QByteArray out(kProjectSignature);
    appendInt32(out, qint32(dirs_.size()));
    appendInt32(out, qint32(dirBlock.size()));
    out.append(dirBlock);
    appendInt32(out, qint32(files_.size()));
    appendInt32(out, qint32(fileBlock.size()));
    out.append(fileBlock);
    // Unbuffered: a buffered save file puts in place what its last flush could not write (a full disk).
    QSaveFile file(strLocal);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves the former project file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(out) != out.size() || !file.commit())
        return fail(IsoError::ProjectFileError);
    return succeed();
}

bool IsoProject::LoadProject(const QString& strLocal)
{
    if (busy_)
        return fail(IsoError::Busy);
    QFile file(strLocal);
    if (!file.open(QIODevice::ReadOnly))
        return fail(IsoError::ProjectFileError);
    // Checked before reading, as readAll takes the whole file into memory.
    if (file.size() > kMaxProjectFileBytes)
        return fail(IsoError::ProjectFileInvalid);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(IsoError::ProjectFileError);
    if (!data.startsWith(kProjectSignature))
        return fail(IsoError::ProjectFileInvalid);

    // The whole file is checked into a project of its own first: a damaged one changes nothing.
    qint64 pos = 7;
    // Position 7 lies just behind the signature, which is saved without its terminating zero. Even
    // an empty project holds the root entry, so an empty directory list means a damaged file.
    QList<QByteArray> dirTexts, fileTexts;
    if (!readBlock(data, pos, dirTexts) || !readBlock(data, pos, fileTexts) || dirTexts.isEmpty())
        return fail(IsoError::ProjectFileInvalid);
    IsoProject loaded;
    for (int i = 0; i < dirTexts.size(); ++i) {
        const QList<QByteArray> fields = dirTexts[i].split('\0');
        if (fields.size() != 2)
            return fail(IsoError::ProjectFileInvalid);
        const QString name = projectText(fields[0]);
        const QString parentPath = projectText(fields[1]);
        if (i == 0) {
            // The first entry has to be the root with an empty name. It is not added, because the
            // new project has its root already.
            if (!name.isEmpty() || parentPath != kIsoRoot)
                return fail(IsoError::ProjectFileInvalid);
            continue;
        }
        // Only directories loaded so far can be found, so a parent must precede its children in
        // the file. This also rules out loops.
        const int parent = loaded.dirIndexOf(parentPath);
        if (parent < 0 || !parentPath.endsWith(QLatin1Char('\\')) || !loaded.appendDir(parent, name, QString()))
            return fail(IsoError::ProjectFileInvalid);
    }
    for (const QByteArray& text : fileTexts) {
        const QList<QByteArray> fields = text.split('\0');
        if (fields.size() != 4)
            return fail(IsoError::ProjectFileInvalid);
        const int dir = loaded.dirIndexOf(projectText(fields[1]));
        const QString localFolder = projectText(fields[2]);
        bool numeric = false;
        const qint64 size = fields[3].toLongLong(&numeric);
        // Name, clash and size rules are those of appendFile. The local file is not looked at, so
        // a project loads even if its files are gone; localFileState can find that out later.
        if (dir < 0 || !numeric || localFolder.size() > kMaxLocalFolderLength
            || !loaded.appendFile(dir, projectText(fields[0]), localFolder, size, QDateTime()))
            return fail(IsoError::ProjectFileInvalid);
    }
    *this = loaded;
    return succeed();
}

} // namespace discwright
