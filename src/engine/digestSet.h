#pragma once
// A set of 64-bit digests of texts (names, folders) in one open-addressed
// table: 8 bytes a slot, at most three quarters of the slots used, so a
// whole iPod's forty thousand names take half a megabyte and no
// allocation of their own. Two texts of one digest count as one: at 64
// bits, two among a library's names share one about once in 10^10 runs.
#include <cstdint>
#include <string_view>
#include <vector>

class digestSet {
public:
    bool contains(std::uint64_t digest) const;
    // False when the digest was in the set already.
    bool insert(std::uint64_t digest);

private:
    // Where digest is, or the free slot where it would go.
    std::size_t slotOf(std::uint64_t stored) const;
    void grow();

    std::vector<std::uint64_t> slots;  // 0: free
    std::size_t used = 0;
};

// FNV-1a over the code units of text, each as fold gives it.
template <typename foldUnit>
std::uint64_t textDigest(std::u16string_view text, foldUnit fold) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char16_t unit : text) {
        hash ^= fold(unit);
        hash *= 0x100000001b3ull;
    }
    return hash;
}
