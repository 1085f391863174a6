#pragma once
// Which archive records a duplicate search puts together. Under "Datei-Namen" the value of a record is its
// path, and its group is every record whose path contains the value's file name; under "Titel des ID3Tag"
// the value is its title, and its group is every record of the same title. Letters compare without regard
// to case (umlauts too), every other character stands for itself. A field without a value (NULL) matches
// nothing, though its empty value still looks for the records whose field is set and empty.
//
// The groups are the same as one query per value would give, but found in one walk over all paths, so that
// a search over a large archive does not grow with the square of its records.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

namespace sonavi {

enum class DuplicateOption { FileNames, Titles };

struct DuplicateRecord {
    qint64 nr = 0;
    QString pfad;  // null: the field has no value
    QString interpret;
    QString titel; // null: the field has no value
};

// The text after the last "/" or "\" of path; the path itself when it holds neither.
QString FileNameOnly(const QString& path);

// Letter case folded away, one character at a time, as the archive's Like compares.
std::u32string foldedText(const QString& text);

class DuplicateMatcher {
public:
    DuplicateMatcher(const std::vector<DuplicateRecord>& records, DuplicateOption option);

    // The group that the value of records[record] looks for; -1 for a record whose path has no value
    // (under "Datei-Namen"). Records whose values look for the same group share its number.
    int groupOf(int record) const { return groupOf_[static_cast<size_t>(record)]; }
    // The records of a group, as indexes into records: by path (by title), then by number.
    const std::vector<int>& members(int group) const { return members_[static_cast<size_t>(group)]; }
    int groupCount() const { return static_cast<int>(members_.size()); }

private:
    // Where a record's folded title or file name stands in the matcher's buffer, and the folder of its path.
    struct FoldedValue {
        size_t start = 0;
        size_t end = 0;
        int folder = -1;
    };
    void matchFileNames(const std::vector<DuplicateRecord>& records, std::u32string_view letters,
                        const std::vector<FoldedValue>& values, const std::vector<QStringView>& folders,
                        const std::vector<std::u32string_view>& names);
    void sortMembers(const std::vector<DuplicateRecord>& records, DuplicateOption option);

    std::vector<int> groupOf_;
    std::vector<std::vector<int>> members_;
};

} // namespace sonavi
