/*
 * Puts archive records into groups, either by equal title or by a file name contained in a path,
 * without regard to case. The constructor does all the work in a fixed order: it folds the texts
 * into one buffer, numbers the groups, fills their members and sorts these. For file names,
 * matchFileNames asks a DuplicateNameIndex which names occur in each path. The string views passed
 * around point into the records and into buffers local to the constructor, so none of them may be
 * kept in a member.
 */
#include "archivetools/duplicatematch.h"

#include "archive/sqlitefunctions.h"
#include "archivetools/duplicatenameindex.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace sonavi {

namespace {

bool isPathSeparator(char32_t c) { return c == U'/' || c == U'\\'; }

// The folded forms of the first 256 characters, looked up rather than asked for: most paths hold no others.
const std::array<char32_t, 256>& latinCaseFolded()
{
    // Filled on the first call and shared from then on; the language runs this initialisation
    // once, even with several threads.
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> folded {};
        for (char32_t c = 0; c < folded.size(); ++c)
            folded[c] = QChar::toCaseFolded(c);
        return folded;
    }();
    return table;
}

// Adds at most one element for each UTF-16 unit, so a buffer reserved by the unit count does not
// have to grow.
void appendFolded(QStringView text, std::u32string& out)
{
    const std::array<char32_t, 256>& latin = latinCaseFolded();
    const QChar* letters = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = letters[i].unicode();
        if (unit < latin.size()) {
            out.push_back(latin[unit]);
            continue;
        }
        char32_t c = unit;
        // A surrogate pair is folded as one character and takes one element. A lone surrogate is
        // passed on by its own value.
        if (letters[i].isHighSurrogate() && i + 1 < size && letters[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(letters[i], letters[i + 1]);
            ++i;
        }
        out.push_back(QChar::toCaseFolded(c));
    }
}

// Where the file name of path begins: after its last "/" or "\".
qsizetype fileNameStart(QStringView path)
{
    // A path ending in a separator gives its size, hence an empty file name; a path without one
    // gives 0.
    qsizetype start = path.size();
    while (start > 0 && path[start - 1] != u'/' && path[start - 1] != u'\\')
        --start;
    return start;
}

} // namespace

QString FileNameOnly(const QString& path) { return path.mid(fileNameStart(path)); }

std::u32string foldedText(const QString& text)
{
    std::u32string out;
    out.reserve(static_cast<size_t>(text.size()));
    appendFolded(text, out);
    return out;
}

DuplicateMatcher::DuplicateMatcher(const std::vector<DuplicateRecord>& records, DuplicateOption option)
    : groupOf_(records.size(), -1)
{
    // The folded titles or file names side by side in one buffer; the folder part of a path is kept
    // apart, once for all the files of the folder.
    std::vector<QStringView> parts(records.size());
    std::vector<FoldedValue> values(records.size());
    std::vector<QStringView> folders;
    QHash<QStringView, int> folderNumbers;
    size_t total = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        const QString& value = option == DuplicateOption::Titles ? records[r].titel : records[r].pfad;
        parts[r] = value;
        if (option == DuplicateOption::FileNames && !value.isNull()) {
            // The folder keeps its closing separator: "C:\Musik\A.mp3" is cut at 9 into
            // "C:\Musik\" and "A.mp3". With a cut of 0 the folder stays -1.
            const qsizetype cut = fileNameStart(value);
            if (cut > 0) {
                const QStringView folder = parts[r].left(cut);
                values[r].folder = folderNumbers.emplace(folder, static_cast<int>(folders.size())).value();
                if (values[r].folder == static_cast<int>(folders.size()))
                    folders.push_back(folder);
                parts[r] = parts[r].mid(cut);
            }
        }
        total += static_cast<size_t>(parts[r].size());
    }
    std::u32string letters;
    letters.reserve(total);
    for (size_t r = 0; r < records.size(); ++r) {
        // Positions are taken from the buffer, not from the size of the part, because a surrogate
        // pair shrinks to one element.
        values[r].start = letters.size();
        appendFolded(parts[r], letters);
        values[r].end = letters.size();
    }
    // Used only after the last append: a growing buffer could move its letters and leave earlier
    // views dangling.
    const auto text = [&letters, &values](size_t r) {
        return std::u32string_view(letters).substr(values[r].start, values[r].end - values[r].start);
    };

    if (option == DuplicateOption::Titles) {
        std::unordered_map<std::u32string_view, int> groups;
        groups.reserve(records.size());
        for (size_t r = 0; r < records.size(); ++r) {
            // The new number is the map's size before the insertion, so it equals the index of the
            // members_ entry added next. A null title folds to the empty text and gets that
            // group's number, but is not made a member. The titles "Abend", null, "ABEND" and ""
            // get the groups 0, 1, 0, 1 with the members {0, 2} and {3}.
            const auto [it, added] = groups.try_emplace(text(r), static_cast<int>(groups.size()));
            if (added)
                members_.emplace_back();
            groupOf_[r] = it->second;
            if (!records[r].titel.isNull())
                members_[static_cast<size_t>(it->second)].push_back(static_cast<int>(r));
        }
    } else {
        // Records of equal file names share a group.
        std::vector<int> named;
        named.reserve(records.size());
        // Records without a path are left out here and keep the -1 set at the start.
        for (size_t r = 0; r < records.size(); ++r)
            if (!records[r].pfad.isNull())
                named.push_back(static_cast<int>(r));
        // Brings equal names together, so one comparison with the last name finds repeats, and
        // yields the ascending list without repeats that the index relies on.
        std::sort(named.begin(), named.end(),
                  [&text](int a, int b) { return text(static_cast<size_t>(a)) < text(static_cast<size_t>(b)); });
        std::vector<std::u32string_view> names;
        for (int r : named) {
            const std::u32string_view name = text(static_cast<size_t>(r));
            if (names.empty() || names.back() != name)
                names.push_back(name);
            groupOf_[static_cast<size_t>(r)] = static_cast<int>(names.size()) - 1;
        }
        members_.resize(names.size());
        matchFileNames(records, letters, values, folders, names);
    }
    sortMembers(records, option);
}

// Group numbers are positions in names. Containment works one way only: the path "X:\Halbmond.mp3"
// also joins the group of "mond.mp3", while "X:\Mond.mp3" does not join that of "halbmond.mp3".
// Each record with a path joins at least its own group, as its file name is found in itself.
void DuplicateMatcher::matchFileNames(const std::vector<DuplicateRecord>& records, std::u32string_view letters,
                                      const std::vector<FoldedValue>& values, const std::vector<QStringView>& folders,
                                      const std::vector<std::u32string_view>& names)
{
    const DuplicateNameIndex index(names);
    // The names inside the parts of each folder. A file name holds no separator, so it is found only
    // inside one part of a path.
    std::vector<std::vector<int>> folderNames(folders.size());
    std::u32string folder;
    for (size_t f = 0; f < folders.size(); ++f) {
        folder.clear();
        appendFolded(folders[f], folder);
        std::vector<int>& found = folderNames[f];
        // Two separators in a row give an empty part, in which nothing is found. The closing
        // separator ends the last part.
        for (size_t from = 0; from < folder.size();) {
            size_t to = from;
            while (to < folder.size() && !isPathSeparator(folder[to]))
                ++to;
            index.namesIn(std::u32string_view(folder).substr(from, to - from), found);
            from = to + 1;
        }
        // A name can occur in several parts or several times in one; it is kept once.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }

    // In sorted order an empty name can only be the first, so its group is 0. The index leaves it
    // out, yet the empty text is contained in every path, so each record with a path is added by
    // hand.
    const bool emptyName = !names.empty() && names.front().empty();
    // The record last added to each group: a name found twice in one path adds its record once.
    std::vector<int> lastAdded(names.size(), -1);
    // One remembered record per group is enough because the loop below finishes a record before it
    // goes on to the next.
    const auto add = [&](int name, int record) {
        if (lastAdded[static_cast<size_t>(name)] == record)
            return;
        lastAdded[static_cast<size_t>(name)] = record;
        members_[static_cast<size_t>(name)].push_back(record);
    };
    std::vector<int> found;
    for (size_t r = 0; r < records.size(); ++r) {
        if (records[r].pfad.isNull())
            continue;
        const int record = static_cast<int>(r);
        if (emptyName)
            add(0, record);
        const FoldedValue& value = values[r];
        if (value.folder >= 0)
            for (int name : folderNames[static_cast<size_t>(value.folder)])
                add(name, record);
        found.clear();
        index.namesIn(letters.substr(value.start, value.end - value.start), found);
        for (int name : found)
            add(name, record);
    }
}

void DuplicateMatcher::sortMembers(const std::vector<DuplicateRecord>& records, DuplicateOption option)
{
    // The UTF-8 sort keys are made at first need and kept, as one record can stand in several
    // groups. The comparison holds two references at once; an unordered_map keeps references to
    // its elements valid when the second lookup inserts.
    std::unordered_map<int, QByteArray> keys;
    const auto key = [&](int record) -> const QByteArray& {
        auto it = keys.find(record);
        if (it == keys.end()) {
            const DuplicateRecord& r = records[static_cast<size_t>(record)];
            it = keys.emplace(record, (option == DuplicateOption::Titles ? r.titel : r.pfad).toUtf8()).first;
        }
        return it->second;
    };
    for (std::vector<int>& group : members_) {
        if (group.size() < 2)
            continue;
        std::sort(group.begin(), group.end(), [&](int a, int b) {
            const QByteArray& ka = key(a);
            const QByteArray& kb = key(b);
            const int order = germanCompare(std::string_view(ka.constData(), static_cast<size_t>(ka.size())),
                                            std::string_view(kb.constData(), static_cast<size_t>(kb.size())));
            if (order != 0)
                return order < 0;
            // Equal texts fall back to the record number, so their order does not depend on the
            // sort.
            return records[static_cast<size_t>(a)].nr < records[static_cast<size_t>(b)].nr;
        });
    }
}

} // namespace sonavi
