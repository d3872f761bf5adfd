#include "claimedNames.h"

#include "platform/text.h"

namespace {

// Each unit in upper case as the file systems of the usual targets compare
// names: "Ölfass" and "ölfass" are one file there.
std::uint64_t digest(const std::u16string& path) {
    return textDigest(path, [](char16_t unit) { return platform::upperCase(unit); });
}

}  // namespace

bool claimedNames::contains(const std::u16string& path) const { return digests.contains(digest(path)); }

void claimedNames::add(const std::u16string& path) { digests.insert(digest(path)); }
