#include "archivetools/duplicatematch.h"

#include "archive/sqlitefunctions.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace sonavi {

namespace {

// The searched file names as a trie laid out node by node, the children of a node side by side in the
// order of their letters.
class NameTrie {
public:
    // names: distinct and sorted; a name's number is its place in the list.
    explicit NameTrie(const std::vector<std::u32string>& names)
    {
        nodes_.push_back({0, 0, 0, -1});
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
            nodes_[r.node].firstChild = static_cast<uint32_t>(nodes_.size());
            uint32_t children = 0;
            for (size_t i = r.lo; i < r.hi;) {
                const char32_t letter = names[i][r.depth];
                size_t end = i + 1;
                while (end < r.hi && names[end][r.depth] == letter)
                    ++end;
                pending.push_back({i, end, r.depth + 1, static_cast<uint32_t>(nodes_.size())});
                nodes_.push_back({letter, 0, 0, -1});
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
        }
    }

private:
    struct Node {
        char32_t label;
        uint32_t firstChild;
        uint32_t childCount;
        int32_t name;
    };
    std::vector<Node> nodes_;
};

bool isPathSeparator(char32_t c) { return c == U'/' || c == U'\\'; }

} // namespace

QString FileNameOnly(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

std::u32string foldedText(const QString& text)
{
    std::u32string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[++i]);
        out.push_back(QChar::toCaseFolded(c));
    }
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
        std::vector<std::u32string> keys(records.size());
        for (size_t r = 0; r < records.size(); ++r)
            if (!records[r].pfad.isNull())
                keys[r] = foldedText(FileNameOnly(records[r].pfad));
        std::vector<std::u32string> names;
        for (size_t r = 0; r < records.size(); ++r)
            if (!records[r].pfad.isNull())
                names.push_back(keys[r]);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (size_t r = 0; r < records.size(); ++r)
            if (!records[r].pfad.isNull())
                groupOf_[r] = static_cast<int>(std::lower_bound(names.begin(), names.end(), keys[r]) - names.begin());
        members_.resize(names.size());
        matchFileNames(records, names);
    }
    sortMembers(records, option);
}

void DuplicateMatcher::matchFileNames(const std::vector<DuplicateRecord>& records,
                                      const std::vector<std::u32string>& names)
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
    for (size_t r = 0; r < records.size(); ++r) {
        if (records[r].pfad.isNull())
            continue;
        const int record = static_cast<int>(r);
        if (trie.rootName() >= 0)
            add(trie.rootName(), record);
        const std::u32string path = foldedText(records[r].pfad);
        // A file name holds no separator, so it is found only inside one part of the path.
        for (size_t from = 0; from < path.size(); ++from)
            if (!isPathSeparator(path[from]))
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
