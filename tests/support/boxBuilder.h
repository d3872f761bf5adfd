#pragma once
// Builds MP4 box structures byte by byte, for fixtures that show one quirk
// each. Everything is big-endian, as in the files.
#include <cstdint>
#include <fstream>
#include <string>

namespace fixture {

using bytes = std::string;

// The first byte of several item types ("\xA9nam" is the title).
constexpr char copyrightSign = '\xA9';

inline bytes be32(std::uint32_t v) {
    return bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                 static_cast<char>(v)};
}

inline bytes be16(std::uint16_t v) { return bytes{static_cast<char>(v >> 8), static_cast<char>(v)}; }

// A box whose size field says exactly what it holds.
inline bytes box(const bytes& type, const bytes& content) {
    return be32(static_cast<std::uint32_t>(8 + content.size())) + type + content;
}

// A box whose size field says whatever the test wants.
inline bytes boxWithSize(std::uint32_t size, const bytes& type, const bytes& content = {}) {
    return be32(size) + type + content;
}

// ftyp with the given major brand and the usual minor version and brands.
inline bytes ftyp(const bytes& brand = "M4A ") {
    return box("ftyp", brand + be32(0) + brand + "mp42isom");
}

// data box: type indicator (1 = UTF-8 text, 0 = binary, 21 = integer),
// locale, value.
inline bytes dataBox(std::uint32_t typeIndicator, const bytes& value, std::uint32_t locale = 0) {
    return box("data", be32(typeIndicator) + be32(locale) + value);
}

inline bytes textItem(const bytes& type, const bytes& utf8) { return box(type, dataBox(1, utf8)); }

// trkn and disk: 2 unused bytes, number, total, (2 more bytes for trkn).
inline bytes pairItem(const bytes& type, std::uint16_t number, std::uint16_t total, bool trailing = true) {
    return box(type, dataBox(0, be16(0) + be16(number) + be16(total) + (trailing ? be16(0) : bytes{})));
}

inline bytes flagItem(const bytes& type, unsigned char value) {
    return box(type, dataBox(21, bytes(1, static_cast<char>(value))));
}

// meta is a full box: 4 bytes of version and flags before its children.
inline bytes metaBox(const bytes& children) { return box("meta", be32(0) + children); }

inline bytes handler() { return box("hdlr", be32(0) + be32(0) + "mdir" + "appl" + be32(0) + be32(0) + bytes(1, 0)); }

// A whole track file: ftyp, moov > udta > meta > (hdlr, ilst), then media data.
inline bytes trackFile(const bytes& items, const bytes& brand = "M4A ") {
    const bytes ilst = box("ilst", items);
    const bytes moov = box("moov", box("mvhd", bytes(100, '\0')) + box("udta", metaBox(handler() + ilst)));
    return ftyp(brand) + moov + box("mdat", bytes(64, '\x55'));
}

inline void writeFile(const std::string& path, const bytes& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace fixture
