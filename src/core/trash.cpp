#include "core/trash.h"

#include "core/writeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sonavi {

namespace {

// The info file of a file in the trash's "files" folder: "info/<name>.trashinfo" beside that folder.
QString infoFileOf(const QString& trashed)
{
    const QFileInfo file(trashed);
    return QFileInfo(file.absolutePath()).absolutePath() + QStringLiteral("/info/") + file.fileName()
           + QStringLiteral(".trashinfo");
}

bool isWholeInfo(const QString& infoPath)
{
    QFile info(infoPath);
    if (!info.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = info.readAll();
    return text.startsWith("[Trash Info]") && text.contains("\nPath=") && text.contains("\nDeletionDate=")
           && text.endsWith('\n');
}

} // namespace

bool moveToTrashChecked(const QString& path, QString* error, QString* trashed)
{
    // Without the user's data folder Qt 6.4 makes a trash of its own in the current folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile file(path);
    if (!file.moveToTrash()) {
        if (error)
            *error = fileErrorText(file);
        return false;
    }
    const QString moved = file.fileName();
    const QString info = infoFileOf(moved);
    if (QFileInfo(moved).isFile() && isWholeInfo(info)) {
        if (trashed)
            *trashed = moved;
        return true;
    }
    // A block more into the info file tells why it stayed short.
    const QString reason = whyWriteStopped(info);
    restoreFromTrash(moved, path);
    if (error)
        *error = reason;
    return false;
}

bool restoreFromTrash(const QString& trashed, const QString& path)
{
    if (QFileInfo::exists(path) || !QFile::rename(trashed, path))
        return false;
    QFile::remove(infoFileOf(trashed));
    return true;
}

} // namespace sonavi
