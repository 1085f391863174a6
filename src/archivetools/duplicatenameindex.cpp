/*
 * Finds which names of a list occur anywhere in a text, without comparing each name at each
 * position. Names shorter than JumpLength stand whole in a hash table; the others are reached
 * through their first JumpLength letters, which lead to a tree of the remaining ones. The
 * constructor sizes the table and its bit filter before it adds entries; namesIn then hashes
 * sections of the text, find looks them up and walk descends the tree. The names must be sorted
 * and free of repeats, and their letters must outlive the index. Lookups write the shared
 * prefixHashes_, so one index cannot serve two threads at once.
 */
#include "archivetools/duplicatenameindex.h"

#include <algorithm>
#include <array>
#include <bit>

namespace sonavi {

namespace {

// A tree node of this many names or fewer compares them one by one.
constexpr size_t NameIndexListUpTo = 4;
constexpr uint64_t NameIndexBase = 0x100000001b3ULL;

// Entry i is the base to the power i, wrapped at 64 bits like the hashes themselves, so
// differences of hashes still come out exact. The last entry is needed for sections of JumpLength
// letters.
constexpr std::array<uint64_t, DuplicateNameIndex::JumpLength + 1> nameIndexPowers()
{
    std::array<uint64_t, DuplicateNameIndex::JumpLength + 1> powers {};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * NameIndexBase;
    return powers;
}
constexpr auto NameIndexPowers = nameIndexPowers();

// The key of letters whose polynomial hash is hash: the length mixed in, the bits spread (the filter takes
// the high ones, the slots the low ones). Equal keys need not mean equal letters: a hit is compared.
uint64_t nameIndexKey(uint64_t hash, size_t length)
{
    uint64_t x = hash + length * 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Must stay the same recurrence as the prefix hashes in namesIn; otherwise stored names and equal
// sections of a text get different keys.
uint64_t nameIndexHash(std::u32string_view letters)
{
    uint64_t hash = 0;
    for (char32_t c : letters)
        hash = hash * NameIndexBase + c;
    return hash;
}

} // namespace

DuplicateNameIndex::DuplicateNameIndex(const std::vector<std::u32string_view>& names)
    : names_(names)
{
    // Names that share their first JumpLength letters stand side by side in the sorted list.
    struct Part {
        size_t lo, hi;
    };
    std::vector<Part> longParts;
    std::vector<size_t> shortNames;
    for (size_t i = 0; i < names.size();) {
        const std::u32string_view name = names[i];
        if (name.empty()) {
            ++i;
        } else if (name.size() < JumpLength) {
            shortNames.push_back(i);
            // Kept ascending and without repeats, so that namesIn can stop at the first length
            // that no longer fits.
            if (!std::binary_search(shortLengths_.begin(), shortLengths_.end(), name.size()))
                shortLengths_.insert(std::upper_bound(shortLengths_.begin(), shortLengths_.end(), name.size()), name.size());
            ++i;
        } else {
            const std::u32string_view jump = name.substr(0, JumpLength);
            size_t end = i + 1;
            while (end < names.size() && names[end].starts_with(jump))
                ++end;
            longParts.push_back({i, end});
            i = end;
        }
    }

    const size_t entries = shortNames.size() + longParts.size();
    // A power of two lets a mask replace the remainder, and at least half the slots stay free, so
    // every probe ends. 10 entries give 32 slots and the mask 31, and a filter of 512 bits in 8
    // words with the shift 55, which leaves the top 9 bits of a key.
    slots_.resize(std::bit_ceil(std::max<size_t>(2 * entries, 16)));
    slotMask_ = slots_.size() - 1;
    const size_t filterBits = std::bit_ceil(std::max<size_t>(32 * entries, 64));
    filter_.assign(filterBits / 64, 0);
    filterShift_ = 64 - std::countr_zero(filterBits);

    for (size_t i : shortNames)
        addEntry(names[i], static_cast<int32_t>(i), -1);
    for (const Part& part : longParts) {
        const uint32_t tree = addTree(part.lo, part.hi);
        // The first name of the part only lends its leading letters here; the names themselves are
        // reported by the tree.
        addEntry(names[part.lo].substr(0, JumpLength), static_cast<int32_t>(part.lo), static_cast<int32_t>(tree));
    }
}

void DuplicateNameIndex::addEntry(std::u32string_view letters, int32_t name, int32_t tree)
{
    const uint64_t key = nameIndexKey(nameIndexHash(letters), letters.size());
    filter_[(key >> filterShift_) / 64] |= uint64_t(1) << ((key >> filterShift_) % 64);
    uint64_t slot = key & slotMask_;
    // A slot with a name of 0 or more is taken; the search goes on to the next one and wraps at
    // the end.
    while (slots_[slot].name >= 0)
        slot = (slot + 1) & slotMask_;
    slots_[slot] = {static_cast<uint32_t>(key >> 32), name, tree};
}

// Builds the tree over names[lo, hi), which share their first JumpLength letters, with a work list
// instead of recursion. If six names go on with "", "a", "ab", "b", "c" and "d", the root takes
// the first as its own name; five are left, too many for a list, so it gets the four children a,
// b, c and d. Child a then holds "a" as its name and "ab" in a list.
uint32_t DuplicateNameIndex::addTree(size_t lo, size_t hi)
{
    struct Range {
        size_t lo, hi, depth;
        uint32_t node;
    };
    const auto root = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    std::vector<Range> pending {{lo, hi, JumpLength, root}};
    while (!pending.empty()) {
        Range r = pending.back();
        pending.pop_back();
        // A name that ends here sorts before every longer one of the range.
        if (r.lo < r.hi && names_[r.lo].size() == r.depth)
            nodes_[r.node].name = static_cast<int32_t>(r.lo++);
        if (r.hi - r.lo <= NameIndexListUpTo) {
            nodes_[r.node].list = true;
            // In a list node firstChild is an index into names_, in any other node one into
            // nodes_.
            nodes_[r.node].firstChild = static_cast<uint32_t>(r.lo);
            nodes_[r.node].childCount = static_cast<uint32_t>(r.hi - r.lo);
            continue;
        }
        // The children of a node lie side by side in ascending letter order, which the binary
        // search in walk needs. They are only queued in this loop, so no grandchild gets in
        // between. Nodes are addressed by index because nodes_ may move as it grows.
        const auto first = static_cast<uint32_t>(nodes_.size());
        uint32_t children = 0;
        for (size_t i = r.lo; i < r.hi;) {
            const char32_t letter = names_[i][r.depth];
            size_t end = i + 1;
            while (end < r.hi && names_[end][r.depth] == letter)
                ++end;
            pending.push_back({i, end, r.depth + 1, first + children});
            nodes_.push_back({letter, 0, 0, -1, false});
            ++children;
            i = end;
        }
        nodes_[r.node].firstChild = first;
        nodes_[r.node].childCount = children;
    }
    return root;
}

const DuplicateNameIndex::Entry* DuplicateNameIndex::find(uint64_t key, std::u32string_view letters) const
{
    // A clear bit proves that no entry has this key; a set bit may come from another key, so the
    // table decides.
    if (!(filter_[(key >> filterShift_) / 64] >> ((key >> filterShift_) % 64) & 1))
        return nullptr;
    for (uint64_t slot = key & slotMask_; slots_[slot].name >= 0; slot = (slot + 1) & slotMask_) {
        const Entry& entry = slots_[slot];
        // A whole name is as long as the letters; a tree is met by its first JumpLength letters.
        const std::u32string_view name = names_[static_cast<size_t>(entry.name)];
        const size_t length = entry.tree >= 0 ? JumpLength : name.size();
        // The letters are compared as well, so two texts with the same key are not confused.
        if (entry.check == static_cast<uint32_t>(key >> 32) && length == letters.size() && name.starts_with(letters))
            return &entry;
    }
    return nullptr;
}

// Reports each name of the tree that text begins with. The caller has already matched the first
// depth letters; each turn matches one more.
void DuplicateNameIndex::walk(uint32_t node, std::u32string_view text, size_t depth, std::vector<int>& found) const
{
    for (;;) {
        const Node& n = nodes_[node];
        if (n.name >= 0)
            found.push_back(n.name);
        if (n.list) {
            const std::u32string_view rest = text.substr(depth);
            for (uint32_t i = n.firstChild; i < n.firstChild + n.childCount; ++i)
                if (rest.starts_with(names_[i].substr(depth)))
                    found.push_back(static_cast<int>(i));
            return;
        }
        // The text is used up, and the names further down are all longer.
        if (depth == text.size())
            return;
        const Node* first = nodes_.data() + n.firstChild;
        const Node* last = first + n.childCount;
        const Node* child = std::lower_bound(first, last, text[depth],
                                             [](const Node& c, char32_t letter) { return c.label < letter; });
        if (child == last || child->label != text[depth])
            return;
        node = static_cast<uint32_t>(child - nodes_.data());
        ++depth;
    }
}

void DuplicateNameIndex::namesIn(std::u32string_view text, std::vector<int>& found) const
{
    // The hash of text[i, j) is prefixHashes_[j] - prefixHashes_[i] * base^(j - i).
    prefixHashes_.resize(text.size() + 1);
    prefixHashes_[0] = 0;
    // With base B, the text "abc" gives 0, a, aB + b and aB² + bB + c. The section "bc" is the
    // last minus a times B², which is bB + c, the same as nameIndexHash gives for "bc".
    for (size_t i = 0; i < text.size(); ++i)
        prefixHashes_[i + 1] = prefixHashes_[i] * NameIndexBase + text[i];
    const auto keyAt = [this](size_t from, size_t length) {
        return nameIndexKey(prefixHashes_[from + length] - prefixHashes_[from] * NameIndexPowers[length], length);
    };
    // Names are appended to found, which is not cleared, and a name standing twice in the text is
    // added twice; the caller removes repeats.
    for (size_t from = 0; from < text.size(); ++from) {
        const size_t left = text.size() - from;
        for (size_t length : shortLengths_) {
            if (length > left)
                break;
            if (const Entry* entry = find(keyAt(from, length), text.substr(from, length)))
                found.push_back(entry->name);
        }
        if (left >= JumpLength)
            if (const Entry* entry = find(keyAt(from, JumpLength), text.substr(from, JumpLength)))
                walk(static_cast<uint32_t>(entry->tree), text.substr(from), JumpLength, found);
    }
}

} // namespace sonavi
