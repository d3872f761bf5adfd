/*
 * Stands in for a parsed music file: a test writes the public fields, then hands the object to
 * code that takes a readerBase, and the getters give those values back. Nothing is opened or
 * parsed, and whatever has no field here answers with 0, false or an empty text.
 */
#pragma once
// A reader whose metadata the test sets directly, for the naming.
#include <string>

#include "metadata/readerBase.h"

struct fakeReader : readerBase {
    // The getters return references to these strings, so a later change shows through a reference
    // already taken, and none may be used once the reader is gone. The extension carries its own
    // dot.
    std::u16string album, albumArtist, artist, title, extension = u".m4a";
    bool compilation = false;
    int discNumber = 0, discTotal = 0, trackNumber = 0;

    bool checkFileType() override { return true; }
    // Succeeds without touching the fields, so a test may set them before or after the call.
    int read() override { return readOk; }
    const std::u16string& getAlbum() const override { return album; }
    const std::u16string& getAlbumArtist() const override { return albumArtist; }
    const std::u16string& getArtist() const override { return artist; }
    int getBpm() const override { return 0; }
    const std::u16string& getComment() const override { return none; }
    bool isCompilation() const override { return compilation; }
    const std::u16string& getComposer() const override { return none; }
    const std::u16string& getDescription() const override { return none; }
    int getDiscNumber() const override { return discNumber; }
    int getDiscTotal() const override { return discTotal; }
    const std::u16string& getEncoder() const override { return none; }
    bool isGapless() const override { return false; }
    const std::u16string& getGenre() const override { return none; }
    const std::u16string& getGrouping() const override { return none; }
    const std::u16string& getLyrics() const override { return none; }
    const std::u16string& getSortAlbum() const override { return none; }
    const std::u16string& getSortAlbumArtist() const override { return none; }
    const std::u16string& getSortArtist() const override { return none; }
    const std::u16string& getSortComposer() const override { return none; }
    const std::u16string& getSortName() const override { return none; }
    const std::u16string& getSortShow() const override { return none; }
    const std::u16string& getTitle() const override { return title; }
    int getTrackNumber() const override { return trackNumber; }
    int getTrackTotal() const override { return 0; }
    int getTvEpisode() const override { return 0; }
    const std::u16string& getTvEpisodeId() const override { return none; }
    int getTvSeason() const override { return 0; }
    const std::u16string& getTvShow() const override { return none; }
    const std::u16string& getYear() const override { return none; }
    const std::u16string& getExtension() const override { return extension; }

private:
    // Shared by the text getters that have no field: they return references, so the empty text has
    // to be an object that outlives the call, not a temporary.
    std::u16string none;
};
