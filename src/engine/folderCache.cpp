#include "folderCache.h"

#include "platform/fileSystem.h"

void folderCache::make(const std::u16string& folder) {
    if (isKnown(folder)) return;
    if (platform::isFolder(folder)) {
        folders.emplace(folder, false);
    } else if (platform::createFolder(folder)) {
        folders.emplace(folder, true);
    }
}

bool folderCache::isNew(const std::u16string& folder) const {
    const auto found = folders.find(folder);
    return found != folders.end() && found->second;
}
