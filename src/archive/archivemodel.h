#pragma once
// The rows of Data1 as the archive grid shows them: one column per grid column, each showing one field.

#include "archive/archivefields.h"

#include <QAbstractTableModel>
#include <QList>
#include <optional>

namespace sonavi {

class ArchiveView;

class ArchiveTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        std::optional<Field> field; // none: the column shows nothing
    };

    explicit ArchiveTableModel(ArchiveView& view, QObject* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    void setCaption(int column, const QString& caption);
    const QList<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ArchiveView& view_;
    QList<Column> columns_;
};

} // namespace sonavi
