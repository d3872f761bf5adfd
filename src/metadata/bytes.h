#pragma once
// The byte reading that every reader of outside data shares: numbers of a
// fixed width in either byte order, and UTF-16 text of either byte order.
// Callers check the bounds; nothing here reads past the count it is given.
#include <cstddef>
#include <cstdint>
#include <string>

namespace bytes {

// width bytes (1 to 4), most significant first.
inline std::uint32_t bigEndian(const unsigned char* b, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | b[i];
    return value;
}

inline std::uint16_t be16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] << 8 | b[1]); }
inline std::uint32_t be32(const unsigned char* b) { return bigEndian(b, 4); }
inline std::uint64_t be64(const unsigned char* b) { return std::uint64_t{be32(b)} << 32 | be32(b + 4); }

inline std::uint16_t le16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }
inline std::uint32_t le32(const unsigned char* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

enum class byteOrder { little, big };

// A byte-order mark at b is no text: it moves b past itself and gives its
// order. Without one the order is the assumed one.
inline byteOrder takeByteOrderMark(const unsigned char*& b, std::size_t& count, byteOrder assumed) {
    if (count < 2) return assumed;
    const bool little = b[0] == 0xFF && b[1] == 0xFE, big = b[0] == 0xFE && b[1] == 0xFF;
    if (!little && !big) return assumed;
    b += 2, count -= 2;
    return little ? byteOrder::little : byteOrder::big;
}

// The UTF-16 units of count bytes; an odd last byte is left out.
inline std::u16string utf16(const unsigned char* b, std::size_t count, byteOrder order) {
    std::u16string text(count / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(order == byteOrder::big ? be16(b + 2 * i) : le16(b + 2 * i));
    return text;
}

}  // namespace bytes
