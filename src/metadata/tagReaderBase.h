#pragma once
// What the readers of MP3, WAV, AIFF and tagless files share: the fields
// and their getters (fieldsReader), the extension, and read() itself, which
// opens the file, checks its kind by content and hands it to the reader's
// own tag walk. The MP4-only fields (TV show, season, episode) stay empty.
#include "fieldsReader.h"
#include "mediaKind.h"
#include "windowedFile.h"

class tagReaderBase : public fieldsReader {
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
    // The same on a file the caller has sniffed already as kind, through its
    // own window: the content is not looked at a second time.
    int readSniffed(windowedFile& file, mediaKind kind);

protected:
    virtual bool reads(mediaKind kind) const = 0;
    // Reads the tags of the open file into fields: readOk, readTagsPartly or
    // readFailed.
    virtual int readTags(windowedFile& file, mediaKind kind) = 0;

private:
    int readOpen(windowedFile& file);

    const char16_t* path;
};
