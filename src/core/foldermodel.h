#pragma once
// What every folder view and file dialog shares: files are typed and given icons by their names alone, and the
// folder views list beside the window. Qt's own icon provider reads the start of every file without an extension
// (and stats each file again) to tell its type, on the window's thread when the view shows the file; Qt's folder
// model stats every folder of a path it is pointed at there as well: a share that answers late, or a file that
// never answers (a kernel's message file), would hold the window for as long.

#include <QDir>
#include <QFileIconProvider>
#include <QStringList>
#include <functional>

class QObject;

namespace sonavi {

class NameIconProvider final : public QFileIconProvider {
public:
    NameIconProvider();
    // The icons made at the start, for a view that knows an entry's kind from its listing.
    QIcon icon(IconType type) const override;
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
// life (a dialog's lister thread may ask it until the dialog has gone).
NameIconProvider* nameIconProvider();

// Lists folder through the seams' listing (see Folders::list) on a worker; done gets the names on receiver's thread,
// unless the receiver has gone first.
void listBeside(QObject& receiver, const QString& folder, const QStringList& nameFilters, QDir::Filters filters,
                std::function<void(QStringList)> done);

} // namespace sonavi
