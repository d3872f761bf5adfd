#pragma once
// A whole track file with a slot at every level of the path to the items,
// so that one odd box can be tried before moov, inside moov, udta and meta,
// and among the items.
#include <memory>
#include <string>

#include "boxBuilder.h"
#include "metadata/m4aReader.h"
#include "tempFolder.h"

namespace fixture {

struct trackLayout {
    bytes top;    // top level, between ftyp and moov
    bytes moov;   // inside moov, before udta
    bytes udta;   // inside udta, before meta
    bytes meta;   // inside meta, before ilst
    bytes items;  // inside ilst, before the title item
    bytes title = "Title";
    bytes brand = "M4A ";

    bytes build() const {
        const bytes ilst = box("ilst", items + textItem("\xA9nam", title));
        const bytes udtaBox = box("udta", udta + metaBox(meta + handler() + ilst));
        return ftyp(brand) + top + box("moov", box("mvhd", bytes(100, '\0')) + moov + udtaBox) +
               box("mdat", bytes(64, '\x55'));
    }
};

// 257 bytes that start with a box of size 1. A size of 1 is taken as a box
// one byte long, so the next header is at +1: its size bytes 00 00 01 00
// make a 256-byte box that ends where these bytes end. Whoever read the
// 64-bit size form here would find a bogus size and fail. Inside ilst both
// boxes are items whose first child is not a data box.
inline bytes oneByteBox() {
    return be32(1) + bytes(1, '\0') + "skip" + box("free", bytes(240, '\0'));
}

// A data box whose size field says D and which holds D bytes: the type
// indicator, the locale and the value, cut or padded with zeros to fit.
inline bytes dataBoxOfSize(std::uint32_t D, const bytes& value, std::uint32_t typeIndicator = 0) {
    bytes content = be32(typeIndicator) + be32(0) + value;
    content.resize(D > 8 ? D - 8 : 0, '\0');
    return be32(D) + "data" + content;
}

// Writes the bytes to a file of its own and reads it.
class readTrack {
public:
    explicit readTrack(const bytes& content, const std::string& name = "ABCD.m4a",
                       m4aReading reading = m4aReading::windowsProgram)
        : path((folder / name).u16string()) {
        writeFile((folder / name).string(), content);
        reader = std::make_unique<m4aReader>(path.c_str(), reading);
        result = reader->read();
    }
    std::filesystem::path file() const { return std::filesystem::path(path); }

    tempFolder folder;
    std::u16string path;
    std::unique_ptr<m4aReader> reader;
    int result = 0;
};

}  // namespace fixture
