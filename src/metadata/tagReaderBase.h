#pragma once
// What the readers of MP3, WAV, AIFF and tagless files share: the fields
// and their getters, the extension, and read() itself, which opens the
// file, checks its kind by content and hands it to the reader's own tag
// walk. The MP4-only fields (TV show, season, episode) stay empty.
#include "mediaKind.h"
#include "readerBase.h"
#include "trackFields.h"
#include "windowedFile.h"

class tagReaderBase : public readerBase {
public:
    // What read() answers besides readOk, readFailed and readUnsupported:
    // the file is the media it looked like, but its tags broke part-way (a
    // frame or chunk past its parent's end or the file's, a header that is
    // none). The fields hold what was read before the break; the track is
    // to be copied under them and the defaults for the rest.
    static constexpr int readTagsPartly = 1;

    explicit tagReaderBase(const char16_t* path) : path(path) {}

    // True when the file's content is of a kind this reader reads; opens
    // and closes the file itself.
    bool checkFileType() override;
    // readOk, readTagsPartly, readUnsupported (the content is of another
    // kind), or readFailed (the file cannot be opened or read). The
    // extension is set whatever the result.
    int read() override;
    // The same on a file that the caller has open (the one it sniffed), so
    // that one open serves both; the file stays open. The path still gives
    // the extension.
    int readFrom(platform::readableFile& opened);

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
    const std::u16string& getSortShow() const override { return none; }
    const std::u16string& getTitle() const override { return fields.title; }
    int getTrackNumber() const override { return fields.trackNumber; }
    int getTrackTotal() const override { return fields.trackTotal; }
    int getTvEpisode() const override { return 0; }
    const std::u16string& getTvEpisodeId() const override { return none; }
    int getTvSeason() const override { return 0; }
    const std::u16string& getTvShow() const override { return none; }
    const std::u16string& getYear() const override { return fields.year; }
    const std::u16string& getExtension() const override { return extension; }

protected:
    virtual bool reads(mediaKind kind) const = 0;
    // Reads the tags of the open file into fields: readOk, readTagsPartly or
    // readFailed.
    virtual int readTags(windowedFile& file, mediaKind kind) = 0;

    trackFields fields;

private:
    int readOpen(windowedFile& file);

    const char16_t* path;
    std::u16string extension;
    const std::u16string none;
};
