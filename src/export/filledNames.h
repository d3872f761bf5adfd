#pragma once
// A track's names as the file's own tags give them, with every naming field
// that they leave empty taken from the iPod's record of the track: artist,
// album artist, album, title, track and disc number and total, compilation.
// A blank text, a 0 and false count as empty. Every other getter is the
// file's own.
#include "itunesdb/itunesDb.h"
#include "metadata/readerBase.h"

class filledNames : public readerBase {
public:
    // record may be null (no record names the file): then every getter is
    // own's. Both must outlive this.
    filledNames(const readerBase& own, const dbTrack* record);

    bool checkFileType() override { return false; }
    int read() override { return readOk; }
    const std::u16string& getAlbum() const override { return text(own.getAlbum(), &dbTrack::album); }
    const std::u16string& getAlbumArtist() const override {
        return text(own.getAlbumArtist(), &dbTrack::albumArtist);
    }
    const std::u16string& getArtist() const override { return text(own.getArtist(), &dbTrack::artist); }
    int getBpm() const override { return own.getBpm(); }
    const std::u16string& getComment() const override { return own.getComment(); }
    bool isCompilation() const override { return own.isCompilation() || (record && record->compilation); }
    const std::u16string& getComposer() const override { return own.getComposer(); }
    const std::u16string& getDescription() const override { return own.getDescription(); }
    int getDiscNumber() const override { return number(own.getDiscNumber(), &dbTrack::discNumber); }
    int getDiscTotal() const override { return number(own.getDiscTotal(), &dbTrack::discTotal); }
    const std::u16string& getEncoder() const override { return own.getEncoder(); }
    bool isGapless() const override { return own.isGapless(); }
    const std::u16string& getGenre() const override { return own.getGenre(); }
    const std::u16string& getGrouping() const override { return own.getGrouping(); }
    const std::u16string& getLyrics() const override { return own.getLyrics(); }
    const std::u16string& getSortAlbum() const override { return own.getSortAlbum(); }
    const std::u16string& getSortAlbumArtist() const override { return own.getSortAlbumArtist(); }
    const std::u16string& getSortArtist() const override { return own.getSortArtist(); }
    const std::u16string& getSortComposer() const override { return own.getSortComposer(); }
    const std::u16string& getSortName() const override { return own.getSortName(); }
    const std::u16string& getSortShow() const override { return own.getSortShow(); }
    const std::u16string& getTitle() const override { return text(own.getTitle(), &dbTrack::title); }
    int getTrackNumber() const override { return number(own.getTrackNumber(), &dbTrack::trackNumber); }
    int getTrackTotal() const override { return number(own.getTrackTotal(), &dbTrack::trackTotal); }
    int getTvEpisode() const override { return own.getTvEpisode(); }
    const std::u16string& getTvEpisodeId() const override { return own.getTvEpisodeId(); }
    int getTvSeason() const override { return own.getTvSeason(); }
    const std::u16string& getTvShow() const override { return own.getTvShow(); }
    const std::u16string& getYear() const override { return own.getYear(); }
    const std::u16string& getExtension() const override { return own.getExtension(); }

private:
    const std::u16string& text(const std::u16string& mine, std::u16string dbTrack::*field) const;
    int number(int mine, std::uint32_t dbTrack::*field) const;

    const readerBase& own;
    const dbTrack* record;
};
