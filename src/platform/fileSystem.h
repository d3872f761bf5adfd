#pragma once
// Folders and files as the transfer engine needs them. Paths are whole
// paths in the platform's own form (on Windows with the "\\?\" prefix).
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct folderEntry {
    std::u16string name;  // without folder part
    bool isFolder = false;
    // A FIFO, a socket or a device (POSIX only): no file to read or copy.
    bool isSpecial = false;
    // A symbolic link, or on Windows any reparse point (a junction too):
    // never followed, never walked into.
    bool isLink = false;
    std::uint64_t size = 0;  // bytes, for files (see listingDetail)
};

// What a listing tells of each entry.
enum class listingDetail {
    sizes,  // its kind and, for a file, its size
    // Its kind only: where the listing itself tells the kind, no status
    // call is made for the entry, and size stays 0.
    kinds,
};

// One open listing of a folder, in the order the platform gives its
// entries ("." and ".." included where the platform lists them). Never sorted.
class folderListing {
public:
    folderListing();
    ~folderListing();
    folderListing(const folderListing&) = delete;
    folderListing& operator=(const folderListing&) = delete;
    folderListing(folderListing&&) noexcept;
    folderListing& operator=(folderListing&&) noexcept;  // closes what this one had open

    // Opens the listing and reads the first entry; false when the folder
    // cannot be listed.
    bool open(const std::u16string& folder, listingDetail detail = listingDetail::sizes);
    // Moves to the next entry; false when there is none, or when the
    // listing broke off.
    bool next();
    // The last next() failed on an error before the listing's end (a
    // failing disk): the folder may hold entries that were never seen.
    bool brokeOff() const { return stoppedShort; }
    // The system's error number of an open that failed or a listing that
    // broke off; 0 otherwise.
    int lastError() const { return failure; }
    const folderEntry& entry() const { return current; }
    void close();

private:
    // The platform's own handle under its owner; absent while closed.
    struct native;
    std::unique_ptr<native> opened;
    folderEntry current;
    bool stoppedShort = false;
    int failure = 0;
};

bool isFolder(const std::u16string& path);
// Something of that name exists: a file, a folder or anything else.
bool exists(const std::u16string& path);
// Creates one folder level; false when it could not be created, with the
// system's error number in error.
bool createFolder(const std::u16string& path, int& error);
inline bool createFolder(const std::u16string& path) {
    int error = 0;
    return createFolder(path, error);
}

// What lies at a path, the path's last part not followed when it is a link:
// one status call where the destination of a copy is looked at.
struct pathStatus {
    enum class kind { none, file, folder, other };
    kind what = kind::none;  // none: nothing of that name can be reached
    std::uint64_t size = 0;  // of a file
    std::int64_t modified = 0;  // of a file, nanoseconds since 1970-01-01 UTC
};
pathStatus statusOf(const std::u16string& path);

// What tells one file or folder from every other, whatever path names it:
// device and inode on POSIX, volume serial number and file index on Windows.
struct fileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const fileIdentity& other) const { return volume == other.volume && file == other.file; }
};
// False when nothing of that name can be reached.
bool identify(const std::u16string& path, fileIdentity& identity);

// Bytes available to the calling user on the volume that holds path.
bool freeSpace(const std::u16string& path, std::uint64_t& bytes);

void pauseMilliseconds(unsigned milliseconds);

}  // namespace platform
