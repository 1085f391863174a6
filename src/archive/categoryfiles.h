#pragma once
// The category files: for Interpret, Album, Stil, Bewertung and Kommentar (the field Extra1) a file of
// that name with the distinct values of the field. The five stand together in a folder of the data folder
// that the file "Kategorien" names, so that a build replaces them all at once by writing that one file;
// without it (files of earlier versions) they stand in the data folder itself. One line: an empty first entry
// and then the values, joined by line feeds, the whole line ended by CR LF ("\nA\nB\r\n"; no values:
// "\r\n"). The category tree, the grid's value picker, the tag editor and the Auto DJ read them.

#include "archive/archivefields.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <span>

namespace sonavi {

struct Category {
    QString name; // the file name and the tree's folder
    Field field;
};

inline constexpr int CategoryCount = 5;

// Interpret, Album, Stil, Bewertung, Kommentar: the order of the files, the tree and a record's values.
const std::array<Category, CategoryCount>& categories();
// The field of a category name ("Kommentar" gives Extra1); none for any other text.
std::optional<Field> categoryField(QStringView name);
// The name of a grid column caption as a category: the caption up to its first blank ("Kommentar >").
QString categoryNameOfCaption(const QString& caption);

// The file of a category in the data folder's current set.
QString categoryFilePath(const QString& dataFolder, const QString& name);

// The file's bytes for the values in their order.
QByteArray formatCategoryFile(const QStringList& values);
// The entries of the file's first line (up to the first CR), split at line feeds, as stored; empty
// entries are skipped. None when the file is missing or cannot be read.
std::optional<QStringList> readCategoryFile(const QString& path);
// The entries as the value picker lists them: trimmed, blank ones skipped.
QStringList pickerEntries(const QStringList& entries);

// The distinct values of the five fields in the order of their first appearance. Values are distinct
// by exact comparison (letter case and blanks count); an empty (or missing) value is never kept.
class CategoryLists {
public:
    // One record's values of the five fields, in the order of categories().
    void add(std::span<const QString> record);
    const QStringList& values(int category) const { return values_[static_cast<size_t>(category)]; }

private:
    std::array<QStringList, CategoryCount> values_;
    std::array<QSet<QString>, CategoryCount> seen_;
};

// Writes the five files as the current set of folder (the data folder): all of them or, when one cannot
// be written, none (the old set stays); error tells why. What an earlier build left half done goes first.
bool writeCategoryFiles(const QString& folder, const CategoryLists& lists, QString* error);

// The build: reads the archive file at archivePath once, in artist order, and writes the five files
// into folder (all or none). progress(i, n) runs after record i of n while the records are read, after
// every record at first and ever more rarely later. False, with error telling why, when the archive
// cannot be read or a file cannot be written; the old files then stay.
bool buildCategoryFiles(const QString& archivePath, const QString& folder,
                        const std::function<void(int, int)>& progress, QString* error);

} // namespace sonavi
