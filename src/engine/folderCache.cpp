#include "folderCache.h"

#include "platform/copyFile.h"
#include "platform/fileSystem.h"

void folderCache::make(const std::u16string& folder, const std::u16string& parent, bool sweep) {
    if (isKnown(folder)) return;
    // Inside a folder this run made there is nothing it did not make: the
    // folder is made without a look first. Where that fails (another
    // spelling of a name this run made, on a file system that ignores
    // case), it is looked at as any other.
    if (writes && isNew(parent) && platform::createFolder(folder)) {
        folders.emplace(folder, true);
        return;
    }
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
