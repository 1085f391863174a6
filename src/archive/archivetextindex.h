#pragma once
// The texts of every record in memory, folded as the Like compares letters: a quick search for a plain
// text looks through them instead of the whole table, and finds its records in the archive's default
// order at once. The index knows whether the file changed since it was read.

#include "archive/archivefields.h"
#include "archive/archivequery.h"
#include "archive/sqlitefunctions.h"

#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sonavi {

class ArchiveTextIndex {
public:
    // Reads the archive file at path on a connection of its own; none (error tells why) when the read fails
    // or stop is set.
    static std::shared_ptr<ArchiveTextIndex> read(const QString& path, const std::atomic<bool>& stop, QString* error);

    // The folded text a query looks for when the index can answer it: a quick search (the same "*text*" in
    // every condition, joined by Or, ordered by artist and title) for a plain text without pattern signs.
    static std::optional<std::string> plainText(const ArchiveQuery& query);
    // plainText's fields of query.
    static std::vector<Field> fieldsOf(const ArchiveQuery& query);

    QString path() const { return path_; }
    // Whether no change to the file was committed since the read; false when that cannot be told.
    bool upToDate() const;
    // The numbers of the records, in the default order, whose text in one of fields holds folded; none
    // when stop is set meanwhile.
    std::optional<std::vector<qint64>> find(std::string_view folded, std::span<const Field> fields,
                                            const std::atomic<bool>& stop) const;
    // The memory the texts take.
    size_t bytes() const;

private:
    ArchiveTextIndex() = default;

    // The records of a range of numbers, read on a thread of its own.
    struct Segment {
        size_t firstRecord = 0; // the place of its first record among all, by number
        // For each text field: the folded texts of its records by number, each ended by a 0 byte.
        std::array<std::string, TextFieldCount> texts;
        std::vector<qint64> ids; // its record numbers, ascending
    };
    bool readSegment(Segment& segment, qint64 first, qint64 last, const std::atomic<bool>& stop, QString* error);
    void findIn(const Segment& segment, const std::string& text, std::string_view folded,
                std::vector<uint64_t>& hits) const;

    QString path_;
    std::vector<Segment> segments_;
    std::vector<qint64> order_;   // record numbers in the default order
    std::vector<uint32_t> place_; // of each record by number: its row in order_
    qint64 version_ = 0;          // of the file when the read began
    mutable std::mutex watchMutex_;
    std::unique_ptr<DataVersionWatch> watch_;
};

} // namespace sonavi
