#pragma once
// The model of every folder view and file dialog: files are typed and given icons by their names alone. Qt's own
// icon provider reads the start of every file without an extension (and stats each file again) to tell its type,
// on the window's thread when the view shows the file: a share that answers late, or a file that never answers
// (a kernel's message file), would hold the window for as long.

#include <QFileIconProvider>

class QFileSystemModel;
class QObject;

namespace sonavi {

class NameIconProvider final : public QFileIconProvider {
public:
    NameIconProvider();
    using QFileIconProvider::icon;
    // A folder's or a file's icon, from what the folder's listing told; the file is not opened.
    QIcon icon(const QFileInfo& info) const override;
    // The type the file's name tells ("Ordner" for a folder).
    QString type(const QFileInfo& info) const override;

private:
    QIcon folder_;
    QIcon file_;
    QIcon drive_;
};

// The provider all folder views share; made on the window's thread at its first use, and kept for the program's
// life (a model's lister thread may ask it until the model has gone).
NameIconProvider* nameIconProvider();

// A folder model that types its files by name, as every folder view of the program does.
QFileSystemModel* newFolderModel(QObject* parent);

} // namespace sonavi
