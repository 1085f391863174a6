#include "core/foldermodel.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>

namespace sonavi {

NameIconProvider::NameIconProvider()
    : folder_(QFileIconProvider::icon(Folder))
    , file_(QFileIconProvider::icon(File))
    , drive_(QFileIconProvider::icon(Drive))
{
}

// Called on the model's lister thread as well: it only hands out copies of the icons made at the start.
QIcon NameIconProvider::icon(const QFileInfo& info) const
{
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

QFileSystemModel* newFolderModel(QObject* parent)
{
    auto* model = new QFileSystemModel(parent);
    model->setIconProvider(nameIconProvider());
    return model;
}

} // namespace sonavi
