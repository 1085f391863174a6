/*
 * Gives the folder views icons and type names that need no look into a file, and sends their
 * listings to a worker. The icons are fetched once, when the provider is made, and handed out from
 * then on.
 */
#include "core/foldermodel.h"

#include "core/besidework.h"
#include "core/seams.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace sonavi {

// The calls name the base class because the overridden icon would return these very members before
// they are set.
NameIconProvider::NameIconProvider()
    : folder_(QFileIconProvider::icon(Folder))
    , file_(QFileIconProvider::icon(File))
    , drive_(QFileIconProvider::icon(Drive))
{
}

QIcon NameIconProvider::icon(IconType type) const
{
    switch (type) {
    case Folder:
        return folder_;
    case File:
        return file_;
    case Drive:
        return drive_;
    default:
        return QFileIconProvider::icon(type);
    }
}

// Called on a dialog's lister thread as well: it only hands out copies of the icons made at the start.
QIcon NameIconProvider::icon(const QFileInfo& info) const
{
    // Asked first, since a root is a folder too and would otherwise get the folder icon.
    if (info.isRoot())
        return drive_;
    return info.isDir() ? folder_ : file_;
}

QString NameIconProvider::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("Ordner");
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
    if (types.isEmpty() || types.first().comment().isEmpty())
        return QStringLiteral("Datei");
    return types.first().comment();
}

NameIconProvider* nameIconProvider()
{
    static auto* provider = new NameIconProvider;
    return provider;
}

void listBeside(QObject& receiver, const QString& folder, const QStringList& nameFilters, QDir::Filters filters,
                std::function<void(QStringList)> done)
{
    // The worker's function holds its own copies of the arguments, as it may run after the caller
    // has returned.
    runBeside<QStringList>(
        receiver, [folder, nameFilters, filters] { return seams().folders->list(folder, nameFilters, filters); },
        std::move(done), kNoDeadline);
}

} // namespace sonavi
