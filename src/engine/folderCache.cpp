#include "folderCache.h"

#include "platform/copyFile.h"
#include "platform/fileSystem.h"

void folderCache::make(const std::u16string& folder, bool sweep) {
    if (isKnown(folder)) return;
    if (platform::isFolder(folder)) {
        folders.emplace(folder, false);
        if (sweep && writes) platform::removeStalePartials(folder);
    } else if (!writes || platform::createFolder(folder)) {
        folders.emplace(folder, true);
    }
}

bool folderCache::isNew(const std::u16string& folder) const {
    const auto found = folders.find(folder);
    return found != folders.end() && found->second;
}
