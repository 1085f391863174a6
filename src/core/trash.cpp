#include "core/trash.h"

#include "core/workingfiles.h"
#include "core/writeerror.h"
#include "core/xdgfolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavi {

namespace {

// The names a file tries in the trash: a trash that holds this many files of one name takes no more of it.
constexpr int kNamesTried = 1000;

// A trash folder (with its "files" and "info"), or why there is none.
struct TrashFolder {
    QString path;
    QString error;
};

// Makes a folder for the owner alone where none stands; 0 where a folder (no link) is there then, else the errno.
int ownFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

TrashFolder usableTrash(const QString& trash)
{
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (const int code = ownFolder(folder))
            return {{}, createErrorText(code, QFileInfo(folder).absolutePath())};
    }
    return {trash, {}};
}

// The trash of the file system that holds file: the home trash where the data home lies there too, else the
// administrator's trash at the file system's top (a sticky folder ".Trash", no link) or the user's own beside it.
TrashFolder trashOf(const QString& file)
{
    const QString dataHome = xdgDataHome();
    QDir().mkpath(dataHome);
    const QString top = QStorageInfo(QFileInfo(file).absolutePath()).rootPath();
    if (!top.isEmpty() && QStorageInfo(dataHome).rootPath() == top)
        return usableTrash(dataHome + QStringLiteral("/Trash"));
    const QString user = QString::number(::getuid());
    const QDir topFolder(top);
    struct stat shared {};
    if (::lstat(QFile::encodeName(topFolder.filePath(QStringLiteral(".Trash"))).constData(), &shared) == 0
        && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
        if (TrashFolder trash = usableTrash(topFolder.filePath(QStringLiteral(".Trash/") + user)); !trash.path.isEmpty())
            return trash;
    }
    TrashFolder own = usableTrash(topFolder.filePath(QStringLiteral(".Trash-") + user));
    if (own.path.isEmpty())
        own.error = QStringLiteral("Auf dem Datenträger der Datei kann kein Papierkorb angelegt werden (%1)").arg(own.error);
    return own;
}

// The i-th name tried for a file named name: the name itself, then "x.2.mp3", "x.3.mp3" and so on.
QString trashName(const QString& name, int i)
{
    if (i == 0)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString number = u'.' + QString::number(i + 1);
    return dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
}

QByteArray infoText(const QString& file)
{
    return "[Trash Info]\nPath=" + QFile::encodeName(file).toPercentEncoding("/") + "\nDeletionDate="
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
}

// Writes text into a file made anew at path: 0, or the errno (EEXIST where the name is taken); a file that could not
// be written whole goes again.
int writeNewFile(const QString& path, const QByteArray& text)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int code = 0;
    for (qsizetype done = 0; code == 0 && done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            code = n == 0 ? EIO : errno;
    }
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0)
        ::unlink(name.constData());
    return code;
}

// The info file of a file in the trash's "files" folder: "info/<name>.trashinfo" beside that folder.
QString infoFileOf(const QString& trashed)
{
    const QFileInfo file(trashed);
    return QFileInfo(file.absolutePath()).absolutePath() + QStringLiteral("/info/") + file.fileName()
           + QStringLiteral(".trashinfo");
}

} // namespace

bool moveToTrashChecked(const QString& path, QString* error, QString* trashed)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString file = QFileInfo(path).absoluteFilePath();
    struct stat there {};
    if (::lstat(QFile::encodeName(file).constData(), &there) != 0)
        return fail(systemErrorText(errno));
    const TrashFolder trash = trashOf(file);
    if (trash.path.isEmpty())
        return fail(trash.error);
    const QByteArray text = infoText(file);
    const QString infoFolder = trash.path + QStringLiteral("/info");
    for (int i = 0; i < kNamesTried; ++i) {
        // The info file first, made anew: its name is this file's in the trash.
        const QString moved = trash.path + QStringLiteral("/files/") + trashName(QFileInfo(file).fileName(), i);
        const QString info = infoFileOf(moved);
        if (const int code = writeNewFile(info, text); code == EEXIST)
            continue;
        else if (code != 0)
            return fail(createErrorText(code, infoFolder));
        if (renameWithoutReplacing(file, moved)) {
            if (trashed)
                *trashed = moved;
            return true;
        }
        const int code = errno;
        QFile::remove(info);
        if (code == EEXIST) // a file in the trash without its info file
            continue;
        return fail(code == EXDEV ? QStringLiteral("Der Papierkorb liegt auf einem anderen Datenträger als die Datei")
                                  : systemErrorText(code));
    }
    return fail(QStringLiteral("Der Papierkorb hält schon %1 Dateien dieses Namens").arg(kNamesTried));
}

bool restoreFromTrash(const QString& trashed, const QString& path)
{
    if (!renameWithoutReplacing(trashed, path))
        return false;
    QFile::remove(infoFileOf(trashed));
    return true;
}

} // namespace sonavi
