#include "deviceWatch.h"

#include "platform/readableFile.h"
#include "platform/systemError.h"
#include "sectorRescue.h"

void deviceWatch::watch(const std::u16string& musicFolder) {
    folder = musicFolder;
    identified = platform::identify(folder, identity);
    readable.clear();
    lost = false;
}

bool deviceWatch::isGone(int systemError) {
    if (!lost) lost = platform::meaningOf(systemError) == platform::errorMeaning::deviceGone || !stillAnswers();
    return lost;
}

// The music folder is the same folder (an unmounted iPod leaves the empty
// folder it was mounted on, or nothing), it lists, and the device reads.
bool deviceWatch::stillAnswers() const {
    platform::fileIdentity now;
    if (identified && (!platform::identify(folder, now) || !(now == identity))) return false;
    platform::folderListing listing;
    if (!listing.open(folder, platform::listingDetail::kinds)) return false;
    if (readable.empty()) return true;
    platform::readableFile file;
    unsigned char sector[RESCUE_SECTOR];
    std::uint32_t delivered = 0;
    return file.open(readable.c_str()) && file.readUncached(0, sector, sizeof sector, delivered);
}
