#pragma once
// The files the burner window burns, as the export run lists them: at most one row per file name.

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

namespace sonavi {

class BurnFileList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColImage = 0, ColName = 1, ColSize = 2 };
    using QAbstractTableModel::QAbstractTableModel;

    // File names count as equal whatever their case: they name the same file on the disc.
    bool hasFile(const QString& fileName) const;
    // False when a row of that name exists already.
    bool addFile(const QString& fileName, const QString& path, const QString& sizeText);
    // The full paths, in row order; of the rows first to last.
    QStringList paths() const;
    QStringList paths(int first, int last) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString name;
        QString path;
        QString sizeText;
    };
    QList<Row> rows_;
    QSet<QString> names_; // case-folded: a name is looked up once, not against every row
};

} // namespace sonavi
