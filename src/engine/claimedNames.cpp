#include "claimedNames.h"

#include "paths.h"
#include "platform/text.h"

namespace {

// FNV-1a over the code units, letters folded.
std::uint64_t digest(const std::u16string& path) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char16_t unit : path) {
        hash ^= foldAsciiCase(unit);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

bool claimedNames::contains(const std::u16string& path) const { return digests.count(digest(path)) != 0; }

void claimedNames::add(const std::u16string& path) { digests.insert(digest(path)); }

std::u16string numberedName(const std::u16string& name, const std::u16string& extension, unsigned number) {
    const std::size_t stem = name.size() >= extension.size() ? name.size() - extension.size() : name.size();
    return name.substr(0, stem) + u" (" + platform::decimal(number) + u")" + name.substr(stem);
}
