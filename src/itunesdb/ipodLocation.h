#pragma once
// Matching the database's file locations (":iPod_Control:Music:F00:ABCD.mp3")
// to the files a walk of iPod_Control/Music finds ("F00/ABCD.mp3"). The
// iPod's FAT compares names without case, and the database's spelling of a
// name need not be the disk's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "itunesDb.h"

// The location below the music folder, parts joined with '/':
// ":iPod_Control:Music:F00:ABCD.mp3" gives "F00/ABCD.mp3". Empty when the
// location does not lie below iPod_Control:Music.
std::u16string musicRelativePath(std::u16string_view location);

// Upper case as FAT compares long names (simple one-to-one mappings).
std::u16string fatCaseFold(std::u16string_view text);

// A relative path ('/' or '\' between parts) in the form two spellings of
// one FAT name share: '/' as separator, letters folded to upper case.
std::u16string locationKey(std::u16string_view relativePath);

// The tracks of a database by their file's place below the music folder.
// It holds no key of its own (4 bytes a slot, one and a half to three
// times as many slots as tracks): a candidate's key is made again from its
// location, and only for a candidate whose slot has the key's hash bits.
class locationIndex {
public:
    static constexpr std::size_t notFound = static_cast<std::size_t>(-1);

    // The database must outlive the index.
    explicit locationIndex(const trackDatabase& database);
    // The index in database.tracks of the track whose file is relativePath
    // (below iPod_Control/Music); notFound when no record names it. When
    // two records name one file, the first counts.
    std::size_t find(std::u16string_view relativePath) const;

private:
    // held: room for a candidate's location, kept between candidates.
    std::size_t findKey(const std::u16string& key, std::uint32_t hash, std::u16string& held) const;

    const trackDatabase& database;
    // The low indexBits of a slot: the track's index plus one (0, a free
    // slot); the rest: as many high bits of the key's hash. A database holds
    // far fewer than 2^32 tracks; one of 40,000 leaves 16 bits of hash.
    std::uint32_t indexMask() const { return static_cast<std::uint32_t>((std::uint64_t{1} << indexBits) - 1); }

    // Open addressing by the key's hash.
    std::vector<std::uint32_t> slots;
    unsigned indexBits = 1;
};
