#include "archivetools/duplicatesearch.h"

#include "archive/archivedatabase.h"
#include "archive/archivequery.h"
#include "core/rounding.h"
#include "core/seams.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <string_view>

namespace sonavi {

namespace {

int duplicatePercent(int done, int total) { return static_cast<int>(roundHalfEven(100.0 * done / total)); }
int duplicateBarWidth(int done, int total) { return static_cast<int>(roundHalfEven(double(ProgressBarFull) * done / total)); }

DuplicateRow duplicateRowOf(const DuplicateRecord& record)
{
    return {record.nr, record.pfad, record.interpret, record.titel, {}, false};
}

// Every record in title order with the fields the search shows; a field without value stays a null text.
std::optional<std::vector<DuplicateRecord>> readDuplicateRecords(const QString& archivePath, QString* error)
{
    ArchiveQuery query;
    query.orderBy(Field::Titel);
    const Field fields[] = {Field::Nr, Field::Pfad, Field::Interpret, Field::Titel};
    std::vector<DuplicateRecord> records;
    const bool read = ArchiveDatabase::readFieldsApart(
        archivePath, query, fields, [&records](int count) { records.reserve(static_cast<size_t>(count)); },
        [&records](std::span<const QString> values) {
            records.push_back({values[0].toLongLong(), values[1], values[2], values[3]});
        },
        error);
    if (!read)
        return std::nullopt;
    return records;
}

// The names of the regular files in folder, sorted, as the file system holds them; none when it cannot be read.
class DuplicateFolderListing {
public:
    explicit DuplicateFolderListing(const QString& folder)
    {
        std::vector<std::pair<size_t, size_t>> spans;
        for (const RawFolderEntry& entry : seams().folders->entries(folder)) {
            if (entry.type != DT_REG)
                continue;
            const auto length = static_cast<size_t>(entry.name.size());
            spans.emplace_back(letters_.size(), length);
            letters_.append(entry.name.constData(), length);
        }
        for (const auto& [start, length] : spans)
            names_.push_back(std::string_view(letters_).substr(start, length));
        std::sort(names_.begin(), names_.end());
    }
    bool holds(std::string_view name) const { return std::binary_search(names_.begin(), names_.end(), name); }

private:
    std::string letters_;
    std::vector<std::string_view> names_;
};

// Which of the records' files exist, as a look's isFile answers; on a worker. A folder that holds several records is
// read once: a name listed there as a regular file exists; every other record asks the file system on its own, so a
// name the listing does not show (a link, a device, a folder, a file that cannot be listed) still gets the
// exact answer.
std::vector<bool> existingDuplicateFiles(const QStringList& paths)
{
    constexpr size_t ListedFrom = 4; // records in one folder
    const auto count = static_cast<size_t>(paths.size());
    const auto pathOf = [&paths](size_t r) -> const QString& { return paths[static_cast<qsizetype>(r)]; };
    QHash<QStringView, std::vector<size_t>> byFolder;
    for (size_t r = 0; r < count; ++r) {
        const qsizetype slash = pathOf(r).lastIndexOf(u'/');
        if (slash > 0)
            byFolder[QStringView(pathOf(r)).left(slash)].push_back(r);
    }
    std::vector<bool> exists(count, false);
    std::vector<bool> known(count, false);
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        if (it.value().size() < ListedFrom)
            continue;
        const DuplicateFolderListing listing(it.key().toString());
        for (size_t r : it.value()) {
            // The name as QFile::encodeName gives it, without copying the path first.
            const QByteArray name = QStringView(pathOf(r)).mid(it.key().size() + 1).toLocal8Bit();
            if (listing.holds(std::string_view(name.constData(), static_cast<size_t>(name.size()))))
                exists[r] = known[r] = true;
        }
    }
    for (size_t r = 0; r < count; ++r)
        if (!known[r])
            exists[r] = !pathOf(r).isNull() && seams().files->look(pathOf(r)).isFile();
    return exists;
}

// Tells the sink the progress of a pass when its text or bar changes: a large archive would otherwise
// make a text for every record that shows nothing new.
class DuplicateProgress {
public:
    DuplicateProgress(DuplicateSink& sink, QString format)
        : sink_(sink)
        , format_(std::move(format))
    {
    }
    void show(int done, int total)
    {
        const int percent = duplicatePercent(done, total);
        const int width = duplicateBarWidth(done, total);
        if (percent == percent_ && width == width_)
            return;
        percent_ = percent;
        width_ = width;
        sink_.showProgress(format_.arg(percent), width);
    }

private:
    DuplicateSink& sink_;
    const QString format_;
    int percent_ = -1;
    int width_ = -1;
};

} // namespace

DuplicateOutcome runDuplicateSearch(const QString& archivePath, DuplicateOption option, DuplicateSink& sink)
{
    DuplicateOutcome outcome;
    const auto records = readDuplicateRecords(archivePath, &outcome.error);
    if (!records) {
        outcome.end = DuplicateOutcome::End::Failed;
        return outcome;
    }
    if (records->empty()) {
        outcome.end = DuplicateOutcome::End::Empty;
        return outcome;
    }

    // A cancel while the files are looked at ends the run.
    const auto cancelled = [&sink, &outcome] {
        sink.showProgress(QStringLiteral("Suche abgeschlossen  100%"), ProgressBarFull);
        outcome.cancelled = true;
        return outcome;
    };
    // First pass: the records whose file exists give the values of the second.
    const int total = static_cast<int>(records->size());
    const auto paths = std::make_shared<QStringList>();
    paths->reserve(total);
    for (const DuplicateRecord& record : *records)
        *paths << record.pfad;
    const auto found = std::make_shared<std::vector<bool>>();
    const bool looked = sink.waitBeside([paths, found] { *found = existingDuplicateFiles(*paths); });
    if (!looked || found->size() != records->size())
        return cancelled();
    const std::vector<bool>& exists = *found;
    DuplicateProgress preparing(sink, QStringLiteral("Suche wird vorbereitet  %1%"));
    std::vector<int> values;
    values.reserve(records->size());
    for (int i = 1; i <= total; ++i) {
        const DuplicateRecord& record = (*records)[static_cast<size_t>(i - 1)];
        if (exists[static_cast<size_t>(i - 1)]) {
            values.push_back(i - 1);
            preparing.show(i, total);
            sink.letWindowAnswer();
        } else {
            sink.addRow(duplicateRowOf(record));
            ++outcome.missing;
        }
        if (sink.cancelRequested()) {
            sink.letWindowAnswer();
            break;
        }
    }
    if (outcome.missing > 0) {
        outcome.end = DuplicateOutcome::End::MissingFiles;
        return outcome;
    }

    // Second pass: the group of each value, each record listed once. The records it lists are those of the groups
    // of two or more; their sizes are looked at first.
    const DuplicateMatcher matcher(*records, option);
    const auto grouped = std::make_shared<QList<std::pair<int, QString>>>();
    for (int group = 0; group < matcher.groupCount(); ++group)
        if (matcher.members(group).size() >= 2)
            for (const int member : matcher.members(group))
                grouped->append({member, (*records)[static_cast<size_t>(member)].pfad});
    const auto sizes = std::make_shared<QHash<int, qint64>>();
    if (!sink.waitBeside([grouped, sizes] {
            for (const auto& [record, path] : std::as_const(*grouped))
                sizes->insert(record, seams().files->look(path).size);
        }))
        return cancelled();
    std::vector<bool> listed(records->size(), false);
    std::vector<bool> groupDone(static_cast<size_t>(matcher.groupCount()), false);
    const int n = static_cast<int>(values.size());
    DuplicateProgress searching(sink, QStringLiteral("Suche läuft  %1%"));
    for (int i = 0; i < n; ++i) {
        const int group = matcher.groupOf(values[static_cast<size_t>(i)]);
        // A group met before lists nothing new: all of its records were listed then.
        if (group >= 0 && !groupDone[static_cast<size_t>(group)]) {
            groupDone[static_cast<size_t>(group)] = true;
            const std::vector<int>& members = matcher.members(group);
            if (members.size() >= 2) {
                for (size_t j = 0; j < members.size(); ++j) {
                    const auto record = static_cast<size_t>(members[j]);
                    if (!listed[record]) {
                        listed[record] = true;
                        ++outcome.listed;
                        DuplicateRow row = duplicateRowOf((*records)[record]);
                        row.size = duplicateSizeText(sizes->value(int(record)));
                        sink.addRow(row);
                        if (j + 1 == members.size())
                            sink.addRow(DuplicateRow::separatorRow());
                    }
                    sink.letWindowAnswer();
                }
            }
        }
        searching.show(i, n);
        sink.letWindowAnswer();
        if (sink.cancelRequested()) {
            sink.letWindowAnswer();
            break;
        }
    }
    sink.showProgress(QStringLiteral("Suche abgeschlossen  100%"), ProgressBarFull);
    outcome.cancelled = sink.cancelRequested();
    return outcome;
}

QString duplicateSizeText(qint64 bytes)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

QString missingFilesMessage(int missing)
{
    return QStringLiteral("Es wurde(n) %1Titel mit falschem Pfad im Musikarchiv gefunden!\n"
                          "Bitte löschen Sie diese Titel aus dem Musikarchiv.\n\n"
                          "Wiederholen Sie anschliessend bitte die Suche nach Doubletten.")
        .arg(missing);
}

QString duplicatesFoundText(DuplicateOption option, int listed)
{
    if (option == DuplicateOption::FileNames)
        return QStringLiteral("Es wurden %1 Doubletten im Dateinamen gefunden.").arg(listed);
    return QStringLiteral("Es wurden %1 Doubletten im Titel des ID3Tag gefunden. Es ist möglich, das doppelte Titel "
                          "einen unterschiedlichen Interpreten haben! Entscheiden Sie also bitte sorgfälltig, welche "
                          "Titel Sie aus dem Musikarchiv oder der Festplatte löschen möchten.")
        .arg(listed);
}

} // namespace sonavi
