#include "claimedNames.h"

#include "platform/text.h"

namespace {

// FNV-1a over the code units, each in upper case as the file systems of
// the usual targets compare names: "Ölfass" and "ölfass" are one file there.
std::uint64_t digest(const std::u16string& path) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char16_t unit : path) {
        hash ^= platform::upperCase(unit);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

bool claimedNames::contains(const std::u16string& path) const { return digests.count(digest(path)) != 0; }

void claimedNames::add(const std::u16string& path) { digests.insert(digest(path)); }
