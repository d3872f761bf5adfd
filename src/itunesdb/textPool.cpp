/*
 * Packs texts into shared blocks and names each by a 32-bit handle. A text is first cut to the
 * limit, then newEntry reserves its place through makeRoom, and add or addPacked writes its units
 * there. What add stored is read with at, what addPacked stored with unpack, because at takes no
 * account of the packed form. textInterner looks a text up in its hash table before it lets the
 * pool store it.
 */
#include "textPool.h"

#include <algorithm>
#include <functional>

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::uint32_t hashOf(std::u16string_view text) {
    return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(text));
}

}  // namespace

std::u16string_view cutText(std::u16string_view text) {
    if (text.size() <= maximumTextUnits) return text;
    std::size_t keep = maximumTextUnits;
    // If unit 4095 is a high surrogate, a cut after 4096 units would part it from its low half, so
    // only 4095 are kept.
    if (isHighSurrogate(text[keep - 1])) --keep;
    return text.substr(0, keep);
}

char16_t* textPool::newEntry(char16_t lengthUnit, std::size_t units, handle& at) {
    makeRoom(units + 1);
    // Computed after makeRoom, which may open a new block and restart usedInLast. Unit 5 of block
    // 2 gives 2 << 16 | 5 = 0x20005.
    at = static_cast<handle>(((blocks.size() - 1) << blockBits) | usedInLast);
    char16_t* entry = blocks.back().get() + usedInLast;
    usedInLast += units + 1;
    entry[0] = lengthUnit;
    return entry + 1;
}

textPool::handle textPool::add(std::u16string_view text) {
    text = cutText(text);
    if (text.empty()) return emptyText;
    handle at = emptyText;
    std::copy(text.begin(), text.end(), newEntry(static_cast<char16_t>(text.size()), text.size(), at));
    return at;
}

textPool::handle textPool::addPacked(std::u16string_view text) {
    text = cutText(text);
    if (!std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x100; })) return add(text);
    if (text.empty()) return emptyText;
    const std::size_t units = (text.size() + 1) / 2;
    handle at = emptyText;
    // The text "abc" takes two units after its length unit 0x8003: 0x6261 and 0x0063.
    char16_t* pairs = newEntry(static_cast<char16_t>(text.size() | narrowMark), units, at);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t high = 2 * i + 1 < text.size() ? text[2 * i + 1] : 0;
        pairs[i] = static_cast<char16_t>(text[2 * i] | high << 8);
    }
    return at;
}

void textPool::unpack(handle text, std::u16string& out) const {
    out.clear();
    if (text == emptyText) return;
    const char16_t* entry = blocks[text >> blockBits].get() + (text & blockMask);
    if (!(entry[0] & narrowMark)) {
        out.assign(entry + 1, entry[0]);
        return;
    }
    const std::size_t length = entry[0] & ~narrowMark;
    out.resize(length);
    const char16_t* pairs = entry + 1;
    std::size_t i = 0;
    for (; i + 1 < length; i += 2, ++pairs) {
        out[i] = static_cast<char16_t>(*pairs & 0xFF);
        out[i + 1] = static_cast<char16_t>(*pairs >> 8);
    }
    if (i < length) out[i] = static_cast<char16_t>(*pairs & 0xFF);
}

void textPool::makeRoom(std::size_t units) {
    if (lastCapacity - usedInLast >= units) return;
    // A grown block keeps its texts at the same offsets, so handles stay valid, but views that at
    // gave into it do not. When the text would pass the 64 Ki limit, a new block starts.
    const bool grows = !blocks.empty() && lastCapacity < blockUnits && usedInLast + units <= blockUnits;
    // Unit 0 of the first block is never a text's, so handle 0 stays free.
    const std::size_t used = grows ? usedInLast : blocks.empty() ? 1 : 0;
    std::size_t capacity = grows ? lastCapacity : firstBlockUnits;
    while (capacity < used + units) capacity *= 2;
    std::unique_ptr<char16_t[]> block(new char16_t[capacity]);
    if (grows) {
        std::copy(blocks.back().get(), blocks.back().get() + usedInLast, block.get());
        blocks.back() = std::move(block);
    } else {
        blocks.push_back(std::move(block));
    }
    usedInLast = used;
    lastCapacity = capacity;
}

textPool::handle textInterner::add(std::u16string_view text) {
    text = cutText(text);
    if (text.empty()) return textPool::emptyText;
    // At most half the slots are taken, so the probe below meets a free one and ends. With 64
    // slots, the 33rd text makes 66 > 64 and doubles the table.
    if (2 * (used + 1) > slots.size()) grow();
    const std::uint32_t hash = hashOf(text);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == 0) {
            const textPool::handle stored = pool.add(text);
            slots[i] = std::uint64_t{hash} << 32 | stored;
            ++used;
            return stored;
        }
        const auto stored = static_cast<textPool::handle>(slot);
        if (slot >> 32 == hash && pool.at(stored) == text) return stored;
    }
}

void textInterner::grow() {
    std::vector<std::uint64_t> larger(std::max<std::size_t>(64, 2 * slots.size()), 0);
    const std::size_t mask = larger.size() - 1;
    for (std::uint64_t slot : slots) {
        if (slot == 0) continue;
        // The stored hash gives the same starting slot as in add, without reading the text again.
        std::size_t i = (slot >> 32) & mask;
        while (larger[i] != 0) i = (i + 1) & mask;
        larger[i] = slot;
    }
    slots.swap(larger);
}
