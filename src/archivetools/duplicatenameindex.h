#pragma once
// The file names a duplicate search looks for, laid out to find every one of them that a piece of text
// contains. Each place of the text hashes its next letters and jumps to the names that begin with them,
// so that a place where no name begins costs a hash and one bit of a small filter, not a walk of a tree.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sonavi {

class DuplicateNameIndex {
public:
    // Names up to this length are hashed whole; a longer one by its first JumpLength letters, which lead
    // to a tree of the names that share them.
    static constexpr size_t JumpLength = 8;

    // names: distinct and sorted; a name's number is its place in the list. An empty name is left to the
    // caller (every text contains it). The names must outlive the index.
    explicit DuplicateNameIndex(const std::vector<std::u32string_view>& names);

    // Appends the number of every name that text contains, once for each place it stands at.
    void namesIn(std::u32string_view text, std::vector<int>& found) const;

private:
    // A slot of the hash table: the high half of the key, and the name (a short one, or one name of a
    // tree) that the hashed letters must equal.
    struct Entry {
        uint32_t check = 0;
        int32_t name = -1; // -1: a free slot
        int32_t tree = -1; // the root of the tree of longer names; -1 for a name hashed whole
    };
    // A node of a tree stands JumpLength or more letters deep; the children of a node lie side by side
    // in the order of their labels. A node of few names lists them instead (firstChild: the first name).
    struct Node {
        char32_t label = 0;
        uint32_t firstChild = 0;
        uint32_t childCount = 0;
        int32_t name = -1; // the name that ends here
        bool list = false;
    };

    uint32_t addTree(size_t lo, size_t hi);
    void addEntry(std::u32string_view letters, int32_t name, int32_t tree);
    const Entry* find(uint64_t key, std::u32string_view letters) const;
    void walk(uint32_t node, std::u32string_view text, size_t depth, std::vector<int>& found) const;

    const std::vector<std::u32string_view>& names_;
    std::vector<size_t> shortLengths_; // the lengths below JumpLength that a name has, rising
    std::vector<Entry> slots_;
    uint64_t slotMask_ = 0;
    std::vector<uint64_t> filter_; // a bit for every key the slots hold
    int filterShift_ = 63;
    std::vector<Node> nodes_;
    mutable std::vector<uint64_t> prefixHashes_;
};

} // namespace sonavi
