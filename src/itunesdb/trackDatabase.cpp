// The records' storage: the reader and the tests build records through it.
#include "itunesDb.h"

#include <algorithm>
#include <iterator>

trackDatabase::trackDatabase() : records(new recordStore) {}
trackDatabase::trackDatabase(trackDatabase&&) noexcept = default;
trackDatabase& trackDatabase::operator=(trackDatabase&&) noexcept = default;
trackDatabase::~trackDatabase() = default;

recordStore& trackDatabase::store() {
    if (!records) records.reset(new recordStore);  // after a move
    return *records;
}

// Compares handles, not characters. Texts that went through one textInterner are equal exactly
// when their handles are; a text that setText stored again has a new handle and counts as
// different.
bool sharedTexts::operator==(const sharedTexts& other) const {
    return std::equal(std::begin(texts), std::end(texts), std::begin(other.texts));
}

void dbTrack::setCounts(std::uint32_t playCount, std::uint32_t skipCount) {
    plays = playCount;
    skips = skipCount;
    // A carry left from an earlier addCounts would otherwise count towards the new numbers.
    countFlags = 0;
}

// Each sum is of two 32-bit numbers: one carry bit holds what passes 32.
void dbTrack::addCounts(std::uint32_t playCount, std::uint32_t skipCount) {
    const std::uint64_t newPlays = this->playCount() + playCount, newSkips = this->skipCount() + skipCount;
    plays = static_cast<std::uint32_t>(newPlays);
    skips = static_cast<std::uint32_t>(newSkips);
    // A newPlays of 0x100000001 leaves 1 in plays and sets playsCarry.
    countFlags = static_cast<std::uint8_t>((newPlays >> 32 ? playsCarry : 0) | (newSkips >> 32 ? skipsCarry : 0));
}

std::u16string recordedTrack::ownText(dbText field) const {
    std::u16string out;
    // field must be one of the first ownTextCount fields; the others lie in the shared records,
    // not in ownTexts.
    store->texts.unpack(track->ownTexts[static_cast<std::size_t>(field)], out);
    return out;
}

void recordedTrack::locationAfterMusicFolder(std::u16string& out) const {
    out.clear();
    // An empty out means the location is not below the music folder, since addLocation sets the
    // flag only when something follows the prefix.
    if (track->locationBelowMusic) store->texts.unpack(track->ownTexts[static_cast<std::size_t>(dbText::location)], out);
}

std::u16string recordedTrack::location() const {
    std::u16string kept = ownText(dbText::location);
    return track->locationBelowMusic ? std::u16string(musicFolderLocation) + kept : kept;
}

// The prefix is left out only where something follows it: a record whose
// location is the prefix alone still has one.
textPool::handle trackDatabase::addLocation(std::u16string_view location, bool& locationBelowMusic) {
    // Cut before the prefix is taken off, so that the limit applies to the whole location and
    // location() never gives back more than maximumTextUnits.
    location = cutText(location);
    locationBelowMusic = location.size() > musicFolderLocation.size() &&
                         location.compare(0, musicFolderLocation.size(), musicFolderLocation) == 0;
    return store().texts.addPacked(locationBelowMusic ? location.substr(musicFolderLocation.size()) : location);
}

dbTrack& trackDatabase::addTrackRecord(const dbTrack& numbers, const textPool::handle (&ownTexts)[ownTextCount],
                                       bool locationBelowMusic, std::uint32_t sharedIndex) {
    tracks.push_back(numbers);
    dbTrack& track = tracks.back();
    track.locationBelowMusic = locationBelowMusic;
    std::copy(std::begin(ownTexts), std::end(ownTexts), track.ownTexts);
    track.shared = sharedIndex;
    return track;
}

dbTrack& trackDatabase::addTrack(std::initializer_list<std::pair<dbText, std::u16string_view>> texts) {
    dbTrack numbers;
    // One past the last position, so a track added after position 6 gets 7. This keeps tracks in
    // ascending order, which the binary search in addOnTheGoPlaylist and the use of the last track
    // in playCountsWanted depend on.
    numbers.position = tracks.empty() ? 0 : tracks.back().position + 1;
    const textPool::handle none[ownTextCount] = {};
    dbTrack& track = addTrackRecord(numbers, none, false, 0);
    for (const auto& [field, text] : texts) setText(track, field, text);
    return track;
}

// A shared text set here gives the track texts of its own, apart from the
// rest of its album's.
void trackDatabase::setText(dbTrack& track, dbText field, std::u16string_view text) {
    const auto i = static_cast<std::size_t>(field);
    if (field == dbText::location) {
        track.ownTexts[i] = addLocation(text, track.locationBelowMusic);
    } else if (i < ownTextCount) {
        track.ownTexts[i] = store().texts.addPacked(text);
    } else {
        // Works on a copy because other tracks may point at the same record. The changed copy is
        // appended and only this track is moved to it, so setting two shared fields appends two
        // records, of which the track uses the second. track.shared must already be a valid index.
        sharedTexts texts = store().shared[track.shared];
        texts.texts[i - ownTextCount] = store().texts.add(text);
        track.shared = static_cast<std::uint32_t>(store().shared.size());
        store().shared.push_back(texts);
    }
}

dbPlaylist& trackDatabase::addPlaylistRecord(bool isMaster, bool isSmart, textPool::handle name,
                                             std::size_t firstMember) {
    dbPlaylist playlist;
    playlist.isMaster = isMaster;
    playlist.isSmart = isSmart;
    // The playlist points at the store on the heap, not at the database object, so moving the
    // database leaves this pointer good.
    playlist.store = &store();
    playlist.nameText = name;
    playlist.firstMember = static_cast<std::uint32_t>(firstMember);
    // The members must already be at the end of the store's list, as everything from firstMember
    // on is counted: with 10 members held and firstMember 7, the playlist gets 3.
    playlist.memberCount = static_cast<std::uint32_t>(store().members.size() - firstMember);
    playlists.push_back(playlist);
    return playlists.back();
}

dbPlaylist& trackDatabase::addPlaylist(std::u16string_view name, const std::vector<std::uint32_t>& trackIds) {
    std::vector<std::uint32_t>& members = store().members;
    const std::size_t first = members.size();
    members.insert(members.end(), trackIds.begin(), trackIds.end());
    return addPlaylistRecord(false, false, store().texts.add(name), first);
}
