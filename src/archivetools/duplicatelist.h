#pragma once
// The rows of the duplicate window's result list (List1): records of a run and separator rows; after a
// finished search the compared column is shown red.

#include "archivetools/duplicatesearch.h"

#include <QAbstractTableModel>
#include <vector>

namespace sonavi {

class DuplicateList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColPfad, ColInterpret, ColTitel, ColGroesse, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const DuplicateRow& row(int r) const { return rows_[static_cast<size_t>(r)]; }
    // The row of the record with number nr; -1 when none shows it.
    int rowOfRecord(qint64 nr) const;
    void append(const DuplicateRow& row);
    void removeRowAt(int r);
    void clear();
    // The column shown red in every row; -1: none.
    void setRedColumn(int column);
    int redColumn() const { return redColumn_; }

private:
    std::vector<DuplicateRow> rows_;
    int redColumn_ = -1;
};

} // namespace sonavi
