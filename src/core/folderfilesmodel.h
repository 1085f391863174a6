#pragma once
// A file list of a window: the files of one folder whose names match the name filters, listed through the seams'
// listing beside the window (a share that answers late holds a worker, never the window). An answer to a listing
// asked before the last is dropped. Every file shows the file icon: its content is never read.

#include "core/besidework.h"

#include <QStringListModel>

namespace sonavi {

class FolderFilesModel final : public QStringListModel {
    Q_OBJECT
public:
    explicit FolderFilesModel(QObject* parent = nullptr);

    // Lists the folder; the files of the folder shown before go at once.
    void setFolder(const QString& folder);
    // Lists the folder again with the filters ("*.mp3"), letter case ignored.
    void setNameFilters(const QStringList& filters);
    // Lists the folder again, after files were written into it.
    void refresh();
    QString folder() const { return folder_; }
    // Whether the last listing has not answered yet.
    bool listing() const { return listings_.out(); }

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString folder_;
    QStringList filters_;
    LastLook listings_;
};

} // namespace sonavi
