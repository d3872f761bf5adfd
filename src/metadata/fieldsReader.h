#pragma once
// The reader's getters over one trackFields value: the readers of MP3,
// WAV, AIFF and tagless files answer from what their tag walks filled, and
// names already known (filled in from the iPod's database, or set by a
// test) are named through it.
#include <utility>

#include "readerBase.h"
#include "trackFields.h"

class fieldsReader : public readerBase {
public:
    fieldsReader() = default;
    explicit fieldsReader(trackFields fields) : fields(std::move(fields)) {}

    // The names are known already: there is nothing to check or read.
    bool checkFileType() override { return true; }
    int read() override { return readOk; }
    const std::u16string& getAlbum() const override { return fields.album; }
    const std::u16string& getAlbumArtist() const override { return fields.albumArtist; }
    const std::u16string& getArtist() const override { return fields.artist; }
    int getBpm() const override { return fields.bpm; }
    const std::u16string& getComment() const override { return fields.comment; }
    bool isCompilation() const override { return fields.compilation; }
    const std::u16string& getComposer() const override { return fields.composer; }
    const std::u16string& getDescription() const override { return fields.description; }
    int getDiscNumber() const override { return fields.discNumber; }
    int getDiscTotal() const override { return fields.discTotal; }
    const std::u16string& getEncoder() const override { return fields.encoder; }
    bool isGapless() const override { return fields.gapless; }
    const std::u16string& getGenre() const override { return fields.genre; }
    const std::u16string& getGrouping() const override { return fields.grouping; }
    const std::u16string& getLyrics() const override { return fields.lyrics; }
    const std::u16string& getSortAlbum() const override { return fields.sortAlbum; }
    const std::u16string& getSortAlbumArtist() const override { return fields.sortAlbumArtist; }
    const std::u16string& getSortArtist() const override { return fields.sortArtist; }
    const std::u16string& getSortComposer() const override { return fields.sortComposer; }
    const std::u16string& getSortName() const override { return fields.sortName; }
    const std::u16string& getSortShow() const override { return fields.sortShow; }
    const std::u16string& getTitle() const override { return fields.title; }
    int getTrackNumber() const override { return fields.trackNumber; }
    int getTrackTotal() const override { return fields.trackTotal; }
    int getTvEpisode() const override { return fields.tvEpisode; }
    const std::u16string& getTvEpisodeId() const override { return fields.tvEpisodeId; }
    int getTvSeason() const override { return fields.tvSeason; }
    const std::u16string& getTvShow() const override { return fields.tvShow; }
    const std::u16string& getYear() const override { return fields.year; }
    const std::u16string& getExtension() const override { return fields.extension; }

    trackFields fields;
};
