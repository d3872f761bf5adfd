#include "digestSet.h"

namespace {

// 0 marks a free slot: the one digest that cannot be stored as it is
// shares its slot value with 1.
std::uint64_t storedForm(std::uint64_t digest) { return digest == 0 ? 1 : digest; }

// The digests are FNV-1a's, whose low bits alone spread poorly over a
// table of a power of two: the high half is folded in.
std::size_t homeOf(std::uint64_t stored, std::size_t mask) {
    return static_cast<std::size_t>((stored ^ (stored >> 32)) * 0x9E3779B97F4A7C15ull >> 16) & mask;
}

}  // namespace

std::size_t digestSet::slotOf(std::uint64_t stored) const {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = homeOf(stored, mask);
    while (slots[slot] != 0 && slots[slot] != stored) slot = (slot + 1) & mask;
    return slot;
}

bool digestSet::contains(std::uint64_t digest) const {
    return !slots.empty() && slots[slotOf(storedForm(digest))] != 0;
}

bool digestSet::insert(std::uint64_t digest) {
    if ((used + 1) * 4 > slots.size() * 3) grow();
    const std::uint64_t stored = storedForm(digest);
    std::uint64_t& slot = slots[slotOf(stored)];
    if (slot != 0) return false;
    slot = stored;
    ++used;
    return true;
}

void digestSet::grow() {
    std::vector<std::uint64_t> old;
    old.swap(slots);
    slots.assign(old.empty() ? 64 : old.size() * 2, 0);
    for (std::uint64_t stored : old)
        if (stored != 0) slots[slotOf(stored)] = stored;
}
