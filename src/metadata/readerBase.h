#pragma once
// The interface of a track-metadata reader. The operations keep one order:
// the file check and the read, then the getters by their fields' names in
// alphabetical order, the extension last. Every reader and test double
// declares them in that order, so one that is left out shows at a glance;
// keep it.
#include <string>

class readerBase {
public:
    enum readResult { readOk = 0, readFailed = -1, readUnsupported = -2 };

    virtual bool checkFileType() = 0;
    virtual ~readerBase() {}
    virtual int read() = 0;
    virtual const std::u16string& getAlbum() const = 0;
    virtual const std::u16string& getAlbumArtist() const = 0;
    virtual const std::u16string& getArtist() const = 0;
    virtual int getBpm() const = 0;
    virtual const std::u16string& getComment() const = 0;
    virtual bool isCompilation() const = 0;
    virtual const std::u16string& getComposer() const = 0;
    virtual const std::u16string& getDescription() const = 0;
    virtual int getDiscNumber() const = 0;
    virtual int getDiscTotal() const = 0;
    virtual const std::u16string& getEncoder() const = 0;
    virtual bool isGapless() const = 0;
    virtual const std::u16string& getGenre() const = 0;
    virtual const std::u16string& getGrouping() const = 0;
    virtual const std::u16string& getLyrics() const = 0;
    virtual const std::u16string& getSortAlbum() const = 0;
    virtual const std::u16string& getSortAlbumArtist() const = 0;
    virtual const std::u16string& getSortArtist() const = 0;
    virtual const std::u16string& getSortComposer() const = 0;
    virtual const std::u16string& getSortName() const = 0;
    virtual const std::u16string& getSortShow() const = 0;
    virtual const std::u16string& getTitle() const = 0;
    virtual int getTrackNumber() const = 0;
    virtual int getTrackTotal() const = 0;
    virtual int getTvEpisode() const = 0;
    virtual const std::u16string& getTvEpisodeId() const = 0;
    virtual int getTvSeason() const = 0;
    virtual const std::u16string& getTvShow() const = 0;
    virtual const std::u16string& getYear() const = 0;
    virtual const std::u16string& getExtension() const = 0;
};
