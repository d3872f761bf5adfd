#pragma once
// The texts of one database in one place: each text is a length unit and
// its units inside blocks of at most 64 Ki units, so a record holds a 32-bit
// handle (block and place) instead of a string of its own, and a growing
// pool copies at most the block it fills. A block starts small and doubles
// until it is full, so that a small database takes little. Texts that
// repeat (albums, artists, genres, file types) are kept once through a
// textInterner while the database is read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// No real database holds a longer string; a longer one is cut there, so
// that a forged title cannot make every line that names it huge.
constexpr std::size_t maximumTextUnits = 4096;

// text cut at maximumTextUnits, never between the halves of a surrogate pair.
std::u16string_view cutText(std::u16string_view text);

class textPool {
public:
    using handle = std::uint32_t;
    static constexpr handle emptyText = 0;

    // Stores text (cut as cutText does) and gives its handle.
    handle add(std::u16string_view text);
    // A text that add stored, in place.
    std::u16string_view at(handle text) const {
        if (text == emptyText) return {};
        const char16_t* entry = blocks[text >> blockBits].get() + (text & blockMask);
        return {entry + 1, entry[0]};
    }

    // The same for a text that is read only as a copy: one whose units all
    // lie below 0x100, as nearly every title and file name does, takes a
    // byte a unit.
    handle addPacked(std::u16string_view text);
    // A text that addPacked stored, into out (whose room is kept).
    void unpack(handle text, std::u16string& out) const;

private:
    // A packed entry's length unit has this bit set; its units follow two
    // to a block unit, the first in the low byte.
    static constexpr char16_t narrowMark = 0x8000;
    static_assert(maximumTextUnits < narrowMark, "a length leaves the mark free");

    // A block holds many texts of the longest length; a text never spans two.
    static constexpr unsigned blockBits = 16;
    static constexpr std::size_t blockUnits = std::size_t{1} << blockBits;
    static constexpr std::uint32_t blockMask = blockUnits - 1;
    static constexpr std::size_t firstBlockUnits = 2048;
    static_assert(maximumTextUnits + 1 < blockUnits, "a text must fit in a block");

    // Room for units more in the last block, grown or a new one.
    void makeRoom(std::size_t units);
    // A new entry of lengthUnit and units more, at; where those units go.
    char16_t* newEntry(char16_t lengthUnit, std::size_t units, handle& at);

    std::vector<std::unique_ptr<char16_t[]>> blocks;
    std::size_t usedInLast = 0, lastCapacity = 0;
};

// Adds texts to a pool, each distinct text once. Its table lives only while
// a database is read.
class textInterner {
public:
    explicit textInterner(textPool& pool) : pool(pool) {}
    textPool::handle add(std::u16string_view text);

private:
    void grow();

    textPool& pool;
    // Open addressing: the text's hash in the high half, its handle in the
    // low half; 0 is a free slot (no stored text has handle 0).
    std::vector<std::uint64_t> slots;
    std::size_t used = 0;
};
