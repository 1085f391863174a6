#include "archive/categoryfiles.h"

#include "archive/archivedatabase.h"
#include "archive/archivequery.h"

#include "core/config.h"
#include "core/textcodec.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <vector>

namespace sonavi {

const std::array<Category, CategoryCount>& categories()
{
    static const std::array<Category, CategoryCount> list {{
        {QStringLiteral("Interpret"), Field::Interpret},
        {QStringLiteral("Album"), Field::Album},
        {QStringLiteral("Stil"), Field::Stil},
        {QStringLiteral("Bewertung"), Field::Bewertung},
        {QStringLiteral("Kommentar"), Field::Extra1},
    }};
    return list;
}

std::optional<Field> categoryField(QStringView name)
{
    for (const Category& category : categories())
        if (category.name == name)
            return category.field;
    return std::nullopt;
}

QString categoryNameOfCaption(const QString& caption)
{
    const qsizetype blank = caption.indexOf(u' ');
    return blank < 0 ? caption : caption.left(blank);
}

QString categoryFilePath(const QString& name)
{
    return config().DataFolder + u'/' + name;
}

QByteArray formatCategoryFile(const QStringList& values)
{
    QByteArray bytes;
    for (const QString& value : values)
        bytes += '\n' + toSystemBytes(value);
    return bytes + "\r\n";
}

std::optional<QStringList> readCategoryFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readAll();
    if (const qsizetype cr = line.indexOf('\r'); cr >= 0)
        line.truncate(cr);
    QStringList entries;
    for (const QByteArray& piece : line.split('\n'))
        if (!piece.isEmpty())
            entries << fromSystemBytes(piece);
    return entries;
}

QStringList pickerEntries(const QStringList& entries)
{
    QStringList out;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            out << trimmed;
    }
    return out;
}

void CategoryLists::add(std::span<const QString> record)
{
    for (size_t i = 0; i < record.size() && i < values_.size(); ++i) {
        const QString& value = record[i];
        if (value.isEmpty() || seen_[i].contains(value))
            continue;
        seen_[i].insert(value);
        values_[i] << value;
    }
}

bool writeCategoryFiles(const QString& folder, const CategoryLists& lists, QString* error)
{
    // Every file goes to its temporary first; only when all five are written do they replace the old ones.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int i = 0; i < CategoryCount; ++i) {
        auto file = std::make_unique<QSaveFile>(folder + u'/' + categories()[static_cast<size_t>(i)].name);
        const QByteArray bytes = formatCategoryFile(lists.values(i));
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file->fileName(), file->errorString());
            return false;
        }
        files.push_back(std::move(file));
    }
    for (auto& file : files) {
        if (!file->commit()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file->fileName(), file->errorString());
            return false;
        }
    }
    return true;
}

bool buildCategoryFiles(const QString& archivePath, const QString& folder,
                        const std::function<void(int, int)>& progress, QString* error)
{
    std::array<Field, CategoryCount> fields {};
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = categories()[i].field;
    ArchiveQuery byArtist;
    byArtist.orderBy(Field::Interpret);
    CategoryLists lists;
    int total = 0;
    int done = 0;
    int sinceShown = 0;
    const bool read = ArchiveDatabase::readFieldsApart(
        archivePath, byArtist, fields, [&total](int n) { total = n; },
        [&](std::span<const QString> record) {
            lists.add(record);
            ++done;
            // The display follows each record at first, every hundredth part of the records read later.
            if (++sinceShown > done / 100) {
                sinceShown = 0;
                if (progress)
                    progress(done, std::max(total, done));
            }
        },
        error);
    return read && writeCategoryFiles(folder, lists, error);
}

} // namespace sonavi
