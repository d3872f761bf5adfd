#include "paths.h"

#include "platform/fileSystem.h"
#include "platform/pathText.h"
#include "platform/text.h"

using platform::asFolderPath;
using platform::joinPath;
using platform::parentFolder;

namespace {

bool isNamedAncestor(const std::u16string& path, const platform::fileIdentity& folder) {
    platform::fileIdentity at;
    for (std::u16string step = asFolderPath(path); !step.empty(); step = parentFolder(step)) {
        if (platform::identify(step, at) && at == folder) return true;
    }
    return false;
}

// A bind mount or a link can show a folder below the music folder under a
// name that leads elsewhere; it is still one of the folders below it.
// Only the kinds of the entries matter: the files cost no status call.
bool holdsFolder(const std::u16string& folder, const platform::fileIdentity& wanted) {
    platform::folderListing listing;
    if (!listing.open(folder, platform::listingDetail::kinds)) return false;
    do {
        const platform::folderEntry& entry = listing.entry();
        if (!entry.isFolder || entry.name == u"." || entry.name == u"..") continue;
        const std::u16string below = joinPath(folder, entry.name);
        platform::fileIdentity at;
        if (platform::identify(below, at) && at == wanted) return true;
        if (holdsFolder(below, wanted)) return true;
    } while (listing.next());
    return false;
}

}  // namespace

bool isInsideFolder(const std::u16string& path, const std::u16string& folder) {
    platform::fileIdentity outer, inner;
    if (!platform::identify(asFolderPath(folder), outer) || !platform::identify(asFolderPath(path), inner)) return false;
    // Only a folder on the music folder's own volume can lie below it; the
    // usual output, on another disk, costs no walk.
    return isNamedAncestor(path, outer) || (inner.volume == outer.volume && holdsFolder(folder, inner));
}

bool isVolumeRoot(const std::u16string& folder) {
    platform::fileIdentity self, above;
    if (!platform::identify(asFolderPath(folder), self)) return false;
    // ".." where the system resolves it (POSIX): the folder really above,
    // also when folder is reached through a link. A "\\?\" path takes no
    // "..": there the folder above is the one its name shows.
    if (!platform::identify(joinPath(folder, u".."), above)) {
        const std::u16string parent = parentFolder(folder);
        if (parent.empty() || !platform::identify(parent, above)) return true;
    }
    return above == self || above.volume != self.volume;
}

bool onVolumeOf(const std::u16string& path, const std::u16string& folder) {
    platform::fileIdentity at, of;
    return platform::identify(asFolderPath(path), at) && platform::identify(asFolderPath(folder), of) &&
           at.volume == of.volume;
}
