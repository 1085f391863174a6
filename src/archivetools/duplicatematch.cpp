#include "archivetools/duplicatematch.h"

#include "archive/sqlitefunctions.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace sonavi {

namespace {

// The searched file names as a trie laid out node by node, the children of a node side by side in the
// order of their letters. The trie ends at a depth of Cut letters: a node there holds the (sorted, hence
// adjacent) names that go on beyond it, which are compared letter by letter; this keeps the trie small.
class NameTrie {
public:
    static constexpr size_t Cut = 12;

    // names: distinct and sorted; a name's number is its place in the list.
    explicit NameTrie(const std::vector<std::u32string_view>& names)
        : names_(names)
    {
        nodes_.push_back({0, 0, 0, -1, false});
        struct Range {
            size_t lo, hi, depth;
            uint32_t node;
        };
        std::vector<Range> pending {{0, names.size(), 0, 0}};
        while (!pending.empty()) {
            Range r = pending.back();
            pending.pop_back();
            // A name that ends here sorts before every longer one of the range.
            if (r.lo < r.hi && names[r.lo].size() == r.depth)
                nodes_[r.node].name = static_cast<int32_t>(r.lo++);
            if (r.depth == Cut) {
                nodes_[r.node].firstChild = static_cast<uint32_t>(r.lo);
                nodes_[r.node].childCount = static_cast<uint32_t>(r.hi - r.lo);
                nodes_[r.node].longer = true;
                continue;
            }
            nodes_[r.node].firstChild = static_cast<uint32_t>(nodes_.size());
            uint32_t children = 0;
            for (size_t i = r.lo; i < r.hi;) {
                const char32_t letter = names[i][r.depth];
                size_t end = i + 1;
                while (end < r.hi && names[end][r.depth] == letter)
                    ++end;
                pending.push_back({i, end, r.depth + 1, static_cast<uint32_t>(nodes_.size())});
                nodes_.push_back({letter, 0, 0, -1, false});
                ++children;
                i = end;
            }
            nodes_[r.node].childCount = children;
        }
    }

    int rootName() const { return nodes_.front().name; }

    // Calls found(name) for every non-empty name that the text continues with at from.
    template <typename Found>
    void namesAt(const std::u32string& text, size_t from, Found&& found) const
    {
        uint32_t node = 0;
        for (size_t k = from; k < text.size(); ++k) {
            const Node& parent = nodes_[node];
            const Node* first = nodes_.data() + parent.firstChild;
            const Node* last = first + parent.childCount;
            const Node* child = std::lower_bound(first, last, text[k],
                                                 [](const Node& n, char32_t letter) { return n.label < letter; });
            if (child == last || child->label != text[k])
                return;
            node = static_cast<uint32_t>(child - nodes_.data());
            if (child->name >= 0)
                found(child->name);
            if (child->longer) {
                const std::u32string_view rest = std::u32string_view(text).substr(k + 1);
                for (uint32_t i = child->firstChild; i < child->firstChild + child->childCount; ++i)
                    if (rest.starts_with(names_[i].substr(Cut)))
                        found(static_cast<int>(i));
                return;
            }
        }
    }

private:
    struct Node {
        char32_t label;
        uint32_t firstChild;
        uint32_t childCount;
        int32_t name;
        bool longer; // at depth Cut: firstChild and childCount give the names that go on
    };
    const std::vector<std::u32string_view>& names_;
    std::vector<Node> nodes_;
};

bool isPathSeparator(char32_t c) { return c == U'/' || c == U'\\'; }

} // namespace

QString FileNameOnly(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

void appendFolded(const QString& text, std::u32string& out)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.push_back(QChar::toCaseFolded(c));
    }
}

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
    if (option == DuplicateOption::Titles) {
        std::unordered_map<std::u32string, int> groups;
        for (size_t r = 0; r < records.size(); ++r) {
            const auto [it, added] = groups.try_emplace(foldedText(records[r].titel), static_cast<int>(groups.size()));
            if (added)
                members_.emplace_back();
            groupOf_[r] = it->second;
            if (!records[r].titel.isNull())
                members_[static_cast<size_t>(it->second)].push_back(static_cast<int>(r));
        }
    } else {
        // The folded file names side by side in one buffer; records of equal names share a group.
        std::u32string letters;
        std::vector<std::pair<size_t, size_t>> spans(records.size());
        std::vector<int> named;
        for (size_t r = 0; r < records.size(); ++r) {
            if (records[r].pfad.isNull())
                continue;
            const size_t start = letters.size();
            appendFolded(FileNameOnly(records[r].pfad), letters);
            spans[r] = {start, letters.size() - start};
            named.push_back(static_cast<int>(r));
        }
        const auto key = [&](int r) {
            const auto& [start, length] = spans[static_cast<size_t>(r)];
            return std::u32string_view(letters).substr(start, length);
        };
        std::sort(named.begin(), named.end(), [&](int a, int b) { return key(a) < key(b); });
        std::vector<std::u32string_view> names;
        for (int r : named) {
            if (names.empty() || names.back() != key(r))
                names.push_back(key(r));
            groupOf_[static_cast<size_t>(r)] = static_cast<int>(names.size()) - 1;
        }
        members_.resize(names.size());
        matchFileNames(records, names);
    }
    sortMembers(records, option);
}

void DuplicateMatcher::matchFileNames(const std::vector<DuplicateRecord>& records,
                                      const std::vector<std::u32string_view>& names)
{
    const NameTrie trie(names);
    // The record last added to each group: a name found twice in one path adds its record once.
    std::vector<int> lastAdded(names.size(), -1);
    const auto add = [&](int name, int record) {
        if (lastAdded[static_cast<size_t>(name)] == record)
            return;
        lastAdded[static_cast<size_t>(name)] = record;
        members_[static_cast<size_t>(name)].push_back(record);
    };
    // The names inside a folder part, found once for all the files of the folder.
    std::unordered_map<std::u32string, std::vector<int>> folderNames;
    std::vector<int> found;
    std::u32string path;
    for (size_t r = 0; r < records.size(); ++r) {
        if (records[r].pfad.isNull())
            continue;
        const int record = static_cast<int>(r);
        if (trie.rootName() >= 0)
            add(trie.rootName(), record);
        path.clear();
        appendFolded(records[r].pfad, path);
        size_t fileStart = path.size();
        while (fileStart > 0 && !isPathSeparator(path[fileStart - 1]))
            --fileStart;
        auto folder = folderNames.find(path.substr(0, fileStart));
        if (folder == folderNames.end()) {
            found.clear();
            // A file name holds no separator, so it is found only inside one part of the path.
            for (size_t from = 0; from < fileStart; ++from)
                if (!isPathSeparator(path[from]))
                    trie.namesAt(path, from, [&found](int name) { found.push_back(name); });
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            folder = folderNames.emplace(path.substr(0, fileStart), found).first;
        }
        for (int name : folder->second)
            add(name, record);
        for (size_t from = fileStart; from < path.size(); ++from)
            trie.namesAt(path, from, [&](int name) { add(name, record); });
    }
}

void DuplicateMatcher::sortMembers(const std::vector<DuplicateRecord>& records, DuplicateOption option)
{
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
            return records[static_cast<size_t>(a)].nr < records[static_cast<size_t>(b)].nr;
        });
    }
}

} // namespace sonavi
