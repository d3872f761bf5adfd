#include "folderCache.h"

#include "platform/copyFile.h"
#include "platform/fileSystem.h"

// Paths as they are: on a file system that tells case, "abc" and "ABC"
// are two folders, and where it does not, the second is found, not made.
std::uint64_t folderCache::digestOf(const std::u16string& folder) {
    return textDigest(folder, [](char16_t unit) { return unit; });
}

void folderCache::note(std::uint64_t folder, bool isNew) {
    known.insert(folder);
    if (isNew) made.insert(folder);
}

bool folderCache::make(const std::u16string& folder, const std::u16string& parent, bool sweep) {
    const std::uint64_t self = digestOf(folder);
    if (known.contains(self)) return true;
    // Inside a folder this run made there is nothing it did not make: the
    // folder is made without a look first. Where that fails (another
    // spelling of a name this run made, on a file system that ignores
    // case), it is looked at as any other.
    int error = 0;
    if (writes && isNew(parent) && platform::createFolder(folder, error)) {
        note(self, true);
        return true;
    }
    if (platform::isFolder(folder)) {
        note(self, false);
        if (sweep && writes) platform::removeStalePartials(folder);
        return true;
    }
    if (!writes || platform::createFolder(folder, error)) {
        note(self, true);
        return true;
    }
    lastFailure = error;
    return false;
}
