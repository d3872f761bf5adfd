#include "paths.h"

#include "platform/text.h"

std::u16string joinPath(const std::u16string& folder, const std::u16string& name) {
    std::u16string path = folder;
    while (!path.empty() && path.back() == platform::pathSeparator) path.pop_back();
    path += platform::pathSeparator;
    path += name;
    return path;
}
