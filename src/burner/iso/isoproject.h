#pragma once
// The burn project: a tree of ISO directories and a list of files, each bound to a local file or folder.
// ISO paths use the backslash, begin with one, and directory paths end with one. Directory paths compare
// without regard to case; every name is stored in the case of the entry it first came with, and a folder never
// holds two names that read the same on the disc (case, or characters the disc cannot hold).

#include "isoerror.h"
#include "isosize.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace discwright {

struct IsoDirEntry {
    QString name;        // "" for the root
    QString parentPath;  // "\" for the root
    QString localFolder; // the local folder it was made from; "" for the root and after LoadProject
    QString isoPath;     // parentPath + name + "\"; "\" for the root
};

struct IsoFileEntry {
    QString name;        // the local file name
    QString isoFolder;   // ISO path of its directory
    QString localFolder; // local path up to and including its last "/"
    qint64 size = 0;     // its length when it was added
    QDateTime modified;  // its modification time when it was added; unknown after LoadProject

    QString isoPath() const { return isoFolder + name; }
    QString localPath() const;
};

// What adding a local file learns of it; a look that may be made on any thread.
struct LocalFileLook {
    bool exists = false; // a regular file that is not hidden
    QString name;
    QString folder; // up to and including its last "/"
    qint64 size = 0;
    QDateTime modified;
};
LocalFileLook lookAtLocalFile(const QString& path);

// Whether the local file is still what was added, since the image describes it with that size: None, FileChanged
// (another size, or another modification time where that is known) or FileReadFailed (gone).
IsoError localFileState(const IsoFileEntry& file);

class IsoProject {
public:
    IsoProject();
    virtual ~IsoProject() = default;
    IsoProject(const IsoProject&) = default;
    IsoProject& operator=(const IsoProject&) = default;

    bool AddFile(const QString& strLocalFile, const QString& strISOPath);
    // AddFile with the look at the local file made before (beside the host).
    bool AddLookedFile(const LocalFileLook& local, const QString& strISOPath);
    bool RemFile(const QString& strISOPath);
    bool NewDir(const QString& strISOPath, const QString& strNewDir, const QString& sFullLoacalPath);
    bool AddDir(const QString& strLocalDir, const QString& strISOPath);
    bool RemDir(const QString& strISOPath);
    QStringList GetDirs(const QString& strISOPath) const;
    QStringList GetFiles(const QString& strISOPath) const;
    qint32 DirCount(const QString& strISOPath) const;
    qint32 FileCount(const QString& strISOPath) const;
    bool ISODirExists(const QString& strPath) const;
    bool ISOFileExists(const QString& strPathFile) const;
    // 0 name, 1 ISO folder, 2 ISO path, 3 local folder, 4 size, 5 first sector (only while an image is built).
    QString GetFileDetailByPath(const QString& ISOPath, qint32 detail) const;
    QString GetLocalDir(const QString& ISOPath) const;
    QStringList GetLocalFiles() const;
    bool SaveProject(const QString& strLocal);
    bool LoadProject(const QString& strLocal);
    void ClearDirsFiles();

    const QList<IsoDirEntry>& dirs() const { return dirs_; }
    const QList<IsoFileEntry>& files() const { return files_; }
    // Bytes of the complete image (header and every file extent).
    qint64 imageBytes() const { return size_.imageBytes(); }

    // Why the last refusing call refused; None after a call that succeeded.
    IsoError lastError() const { return lastError_; }
    QString lastErrorText() const { return isoErrorText(lastError_); }

protected:
    // While set (a build or a folder scan runs and lets host events in), every change is refused.
    bool busy_ = false;
    bool fail(IsoError error) const;
    bool succeed() const;
    // Detail 5 of GetFileDetailByPath: the first sector of file i while an image is built, else "".
    virtual QString firstSectorText(int fileIndex) const;
    // Lets the host's pending events run once, on the host's thread; the folder scan calls it per entry and per
    // subfolder.
    virtual void yieldToHost();

private:
    QList<IsoDirEntry> dirs_;
    QList<IsoFileEntry> files_;
    QHash<QString, int> dirIndex_;  // case-folded ISO path -> position
    QHash<QString, int> fileIndex_; // exact ISO path -> position
    QSet<QString> namesOnDisc_;     // how the ISO path of every entry but the root reads on the disc, case-folded
    IsoSizeCounter size_;
    mutable IsoError lastError_ = IsoError::None;

    void rebuildIndex();
    void indexDir(int index);
    void indexFile(int index);
    int dirIndexOf(const QString& isoDirPath) const;
    int depthOf(int dirIndex) const;
    // Checks a new name in the directory dirIndex; None when it may be added.
    IsoError checkNewName(int dirIndex, const QString& name) const;
    bool appendDir(int parentIndex, const QString& name, const QString& localFolder);
    bool appendFile(int dirIndex, const QString& name, const QString& localFolder, qint64 size,
                    const QDateTime& modified);
    void scanLocalFolder(const QString& folder, const QString& isoFolder, int depth, QSet<QString>& visited);
};

} // namespace discwright
