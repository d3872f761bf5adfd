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

std::u16string dbTrack::location() const {
    const std::u16string_view kept = text(dbText::location);
    if (!locationBelowMusic) return std::u16string(kept);
    std::u16string whole;
    whole.reserve(musicFolderLocation.size() + kept.size());
    return whole.append(musicFolderLocation).append(kept);
}

// The prefix is left out only where something follows it: a record whose
// location is the prefix alone still has one.
textPool::handle trackDatabase::addLocation(std::u16string_view location, bool& locationBelowMusic) {
    location = cutText(location);
    locationBelowMusic = location.size() > musicFolderLocation.size() &&
                         location.compare(0, musicFolderLocation.size(), musicFolderLocation) == 0;
    return store().texts.add(locationBelowMusic ? location.substr(musicFolderLocation.size()) : location);
}

dbTrack& trackDatabase::addTrackRecord(const dbTrack& numbers, const textPool::handle (&texts)[dbTextCount],
                                       bool locationBelowMusic) {
    tracks.push_back(numbers);
    dbTrack& track = tracks.back();
    track.store = &store();
    track.locationBelowMusic = locationBelowMusic;
    std::copy(std::begin(texts), std::end(texts), track.texts);
    return track;
}

dbTrack& trackDatabase::addTrack(std::initializer_list<std::pair<dbText, std::u16string_view>> texts) {
    dbTrack numbers;
    numbers.position = tracks.empty() ? 0 : tracks.back().position + 1;
    const textPool::handle none[dbTextCount] = {};
    dbTrack& track = addTrackRecord(numbers, none, false);
    for (const auto& [field, text] : texts) setText(track, field, text);
    return track;
}

void trackDatabase::setText(dbTrack& track, dbText field, std::u16string_view text) {
    track.store = &store();
    track.texts[static_cast<std::size_t>(field)] =
        field == dbText::location ? addLocation(text, track.locationBelowMusic) : store().texts.add(text);
}

dbPlaylist& trackDatabase::addPlaylistRecord(bool isMaster, bool isSmart, textPool::handle name,
                                             std::size_t firstMember) {
    dbPlaylist playlist;
    playlist.isMaster = isMaster;
    playlist.isSmart = isSmart;
    playlist.store = &store();
    playlist.nameText = name;
    playlist.firstMember = static_cast<std::uint32_t>(firstMember);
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
