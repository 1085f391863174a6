/*
 * Turns the archive's records into one text file per category and reads those files back. A build
 * gathers the distinct values in CategoryLists and hands them to writeCategoryFiles, which fills a
 * new folder first and only then names it in the set file. Readers go the other way:
 * categoryFilePath asks currentSet for the named folder, and readCategoryFile splits the line it
 * finds there. Lists, files and queried fields are matched by their index in categories() alone.
 */
#include "archive/categoryfiles.h"

#include "archive/archivedatabase.h"
#include "archive/archivequery.h"

#include "core/textcodec.h"

#include "core/writewholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

namespace {

const QString setFileName = QStringLiteral("Kategorien");

// The folder of the current set in dataFolder, as "Kategorien" names it; none without one.
QString currentSet(const QString& dataFolder)
{
    QFile file(dataFolder + u'/' + setFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString name = QString::fromUtf8(file.readAll()).trimmed();
    // Only a direct subfolder whose name starts with "Kategorien." counts; a slash could lead out
    // of the data folder. The empty result makes categoryFilePath fall back to the data folder
    // itself.
    if (!name.startsWith(setFileName + u'.') || name.contains(u'/') || !QFileInfo(dataFolder + u'/' + name).isDir())
        return {};
    return name;
}

// Leftovers of builds that did not end: set folders that are not current, the set file's temporaries, and
// the files of the earlier layout with their temporaries (it wrote the five one by one).
void removeLeftovers(const QString& dataFolder, const QString& keep)
{
    const QDir folder(dataFolder);
    // The dot in the pattern spares the set file "Kategorien" itself. With an empty keep every set
    // folder goes.
    for (const QFileInfo& entry : folder.entryInfoList({setFileName + QStringLiteral(".*")},
                                                       QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == keep)
            continue;
        // A link to a folder is removed as a link, so that what it points to stays.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    QStringList earlier;
    for (const Category& category : categories())
        earlier << category.name << category.name + QStringLiteral(".??????");
    for (const QFileInfo& entry : folder.entryInfoList(earlier, QDir::Files | QDir::Hidden))
        QFile::remove(entry.filePath());
}

} // namespace

QString categoryFilePath(const QString& dataFolder, const QString& name)
{
    const QString set = currentSet(dataFolder);
    return dataFolder + u'/' + (set.isEmpty() ? QString() : set + u'/') + name;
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
    // Without a CR the whole content counts as the line. "\nA\nB\r\n" splits into "", "A" and "B",
    // of which the first is dropped; "\r\n" gives an empty list, unlike the nullopt of an
    // unreadable file.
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
    // The index ties a value to its category, and the loop ends with the shorter of record and
    // lists. seen_ makes the lookup quick while values_ keeps the order, so both must grow
    // together.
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
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString previous = currentSet(folder);
    removeLeftovers(folder, previous);
    // The new set goes to a folder of its own; writing the set file makes it current in one step.
    QTemporaryDir set(folder + u'/' + setFileName + QStringLiteral(".XXXXXX"));
    // Until setAutoRemove(false) below, any return lets the QTemporaryDir delete its folder with
    // whatever was written into it.
    if (!set.isValid())
        return fail(QStringLiteral("%1: %2").arg(folder, set.errorString()));
    for (int i = 0; i < CategoryCount; ++i) {
        const QString path = set.filePath(categories()[static_cast<size_t>(i)].name);
        if (!writeWholeFile(path, formatCategoryFile(lists.values(i))))
            return fail(QStringLiteral("%1: nicht geschrieben").arg(path));
    }
    const QString setFile = folder + u'/' + setFileName;
    // Must come after the five files, since currentSet follows this name from then on. It stores
    // the folder's bare name, not its path.
    if (!writeWholeFile(setFile, QFileInfo(set.path()).fileName().toUtf8()))
        return fail(QStringLiteral("%1: nicht geschrieben").arg(setFile));
    // Without this the destructor would delete the set just made current. The previous set may go
    // only now that the set file no longer names it.
    set.setAutoRemove(false);
    removeLeftovers(folder, QFileInfo(set.path()).fileName());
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
    // Stays 0 until the count arrives; the std::max below keeps n from falling under i until then.
    int total = 0;
    int done = 0;
    int sinceShown = 0;
    const bool read = ArchiveDatabase::readFieldsApart(
        archivePath, byArtist, fields, [&total](int n) { total = n; },
        [&](std::span<const QString> record) {
            lists.add(record);
            // Below 100 records the quotient is 0 and each one is reported; from 200 to 299 it is
            // 2, so every third one is.
            ++done;
            // The display follows each record at first, every hundredth part of the records read later.
            if (++sinceShown > done / 100) {
                sinceShown = 0;
                if (progress)
                    progress(done, std::max(total, done));
            }
        },
        error);
    // A failed read skips the writing, so a partial list never reaches the files.
    return read && writeCategoryFiles(folder, lists, error);
}

} // namespace sonavi
