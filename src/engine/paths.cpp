#include "paths.h"

#include "platform/text.h"

namespace {

std::u16string withoutFinalSeparators(std::u16string path) {
    while (!path.empty() && path.back() == platform::pathSeparator) path.pop_back();
    return path;
}

bool sameLetters(const std::u16string& a, const std::u16string& b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (foldAsciiCase(a[i]) != foldAsciiCase(b[i])) return false;
    }
    return true;
}

}  // namespace

char16_t foldAsciiCase(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

std::u16string joinPath(const std::u16string& folder, const std::u16string& name) {
    std::u16string path = withoutFinalSeparators(folder);
    path += platform::pathSeparator;
    path += name;
    return path;
}

bool isInsideFolder(const std::u16string& path, const std::u16string& folder) {
    const std::u16string inner = withoutFinalSeparators(path);
    const std::u16string outer = withoutFinalSeparators(folder);
    if (outer.empty() || inner.size() < outer.size() || !sameLetters(inner, outer, outer.size())) return false;
    return inner.size() == outer.size() || inner[outer.size()] == platform::pathSeparator;
}
