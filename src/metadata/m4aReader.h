#pragma once
// The MP4 implementation of readerBase: walks moov/udta/meta/ilst and
// decodes the iTunes-style items it knows. One box walker reads in one of
// two ways:
//  - m4aReading::windowsProgram, the default: only the major brands "M4A "
//    and "M4V " at offset 8; a size of 1 is a box one byte long, a size of
//    0 or of 2 GiB and more is a broken structure; a box missing from its
//    parent is looked for through the boxes after it; meta has version and
//    flags.
//  - m4aReading::anyMp4, for copying a whole library: any file that
//    isMp4File accepts; size 1 takes the 64-bit size after the type, size 0
//    runs to the end of its parent (the file, at the top); every box lies
//    inside its parent, but a box on the path to the items or an item that
//    claims more than the file holds is cut at the file's end (the items
//    wholly inside the file are read, a cut item is passed over, and the
//    read answers readFailed); meta is read with or without version and
//    flags (four zero bytes after its header are taken as them).
// In both, a broken structure ends the read with readFailed but leaves
// every field read before the break in place: whoever copies the file
// anyway names it from them. A file without moov/udta/meta/ilst is
// readFailed too, with every field empty.
#include <cstdint>
#include <string>

#include "platform/readableFile.h"
#include "readerBase.h"
#include "windowedFile.h"

// True when the four bytes at offset 8 of the open file are "M4A " or "M4V ".
bool isM4aFile(platform::readableFile& file);
// True when the open file begins like MP4 of any brand (beginsLikeMp4, as
// the whole library's sniffer tells it). Reads eight bytes at offset 0.
bool isMp4File(platform::readableFile& file);

enum class m4aReading { windowsProgram, anyMp4 };

class m4aReader : public readerBase {
public:
    explicit m4aReader(const char16_t* path, m4aReading reading = m4aReading::windowsProgram);

    // The reading's type check on the file being read (false outside read
    // and readFrom, which call it first).
    bool checkFileType() override;
    ~m4aReader() override;
    // Opens the path, checks the type, reads the items and closes again.
    int read() override;
    // The same on a file that the caller has open, so that one open serves
    // a content check (isM4aFile or isMp4File), the read and the copy: the
    // file stays open, its position left anywhere. The path still gives
    // the extension.
    int readFrom(platform::readableFile& opened);
    // The same through the window of a file the caller has sniffed (as
    // sniffMedia does), so that its first bytes are not read twice.
    int readSniffed(windowedFile& sniffed);
    m4aReader(const m4aReader&) = delete;
    m4aReader& operator=(const m4aReader&) = delete;
    const std::u16string& getAlbum() const override { return album; }
    const std::u16string& getAlbumArtist() const override { return albumArtist; }
    const std::u16string& getArtist() const override { return artist; }
    int getBpm() const override { return bpm; }
    const std::u16string& getComment() const override { return comment; }
    bool isCompilation() const override { return compilation; }
    const std::u16string& getComposer() const override { return composer; }
    const std::u16string& getDescription() const override { return description; }
    int getDiscNumber() const override { return discNumber; }
    int getDiscTotal() const override { return discTotal; }
    const std::u16string& getEncoder() const override { return encoder; }
    bool isGapless() const override { return gapless; }
    const std::u16string& getGenre() const override { return genre; }
    const std::u16string& getGrouping() const override { return grouping; }
    const std::u16string& getLyrics() const override { return lyrics; }
    const std::u16string& getSortAlbum() const override { return sortAlbum; }
    const std::u16string& getSortAlbumArtist() const override { return sortAlbumArtist; }
    const std::u16string& getSortArtist() const override { return sortArtist; }
    const std::u16string& getSortComposer() const override { return sortComposer; }
    const std::u16string& getSortName() const override { return sortName; }
    const std::u16string& getSortShow() const override { return sortShow; }
    const std::u16string& getTitle() const override { return title; }
    int getTrackNumber() const override { return trackNumber; }
    int getTrackTotal() const override { return trackTotal; }
    int getTvEpisode() const override { return tvEpisode; }
    const std::u16string& getTvEpisodeId() const override { return tvEpisodeId; }
    int getTvSeason() const override { return tvSeason; }
    const std::u16string& getTvShow() const override { return tvShow; }
    const std::u16string& getYear() const override { return year; }
    const std::u16string& getExtension() const override { return extension; }

private:
    // One row of the item table: the item type, how its value is decoded
    // and the field it fills. trkn and disk have a row per number.
    enum class itemKind { text, flag, number };
    struct itemRule {
        constexpr itemRule(const char* type, std::u16string m4aReader::*text)
            : type(type), kind(itemKind::text), text(text) {}
        constexpr itemRule(const char* type, bool m4aReader::*flag)
            : type(type), kind(itemKind::flag), flag(flag) {}
        constexpr itemRule(const char* type, std::int32_t m4aReader::*number, int offset, int width)
            : type(type), kind(itemKind::number), number(number), offset(offset), width(width) {}
        const char* type;
        itemKind kind;
        std::u16string m4aReader::*text = nullptr;
        bool m4aReader::*flag = nullptr;
        std::int32_t m4aReader::*number = nullptr;
        int offset = 0;  // numbers: where the value lies in the data box
        int width = 0;
    };
    static const itemRule itemRules[];

    // A box as the walk finds it: where it ends, where its content
    // starts, and its type (unless the file ends inside it).
    struct box {
        std::int64_t end = 0;
        std::int64_t content = 0;
        bool typeRead = false;
        char type[5] = {};
        bool cut = false;  // it claims more than the file holds: its end is the file's
    };

    void setExtension();
    int readOpenFile();
    bool readHeader(std::int64_t at, std::int64_t parentEnd, box& out, bool mayBeCut = false);
    bool findChild(std::int64_t from, std::int64_t parentEnd, const char* name, box& found);
    bool findMetadataList(box& list);
    std::int64_t metaChildren(const box& meta);
    int walkItems(const box& list);
    bool decodeItem(const box& item);
    bool decodeRule(const itemRule& rule, std::int64_t D);
    // Payload readers, at the start of a data box of size D; each leaves
    // the position there and answers false, its field untouched, when the
    // box cannot be read.
    bool readDataFlag(std::int64_t D, bool& flag);
    // The big-endian unsigned number of width bytes at offset.
    bool readDataNumber(std::int64_t D, int offset, int width, std::int32_t& number);
    bool readDataText(std::int64_t D, std::u16string& text);
    bool move(std::int64_t distance);
    bool readHere(void* out, std::uint32_t count, std::uint32_t& delivered);

    const char16_t* path;
    m4aReading reading;
    bool compilation = false;
    bool gapless = false;
    std::int32_t bpm = 0;
    std::int32_t discNumber = 0;
    std::int32_t discTotal = 0;
    std::int32_t trackNumber = 0;
    std::int32_t trackTotal = 0;
    std::int32_t tvEpisode = 0;
    std::int32_t tvSeason = 0;
    std::u16string album;
    std::u16string albumArtist;
    std::u16string artist;
    std::u16string comment;
    std::u16string composer;
    std::u16string description;
    std::u16string encoder;
    std::u16string genre;
    std::u16string grouping;
    std::u16string lyrics;
    std::u16string sortAlbum;
    std::u16string sortAlbumArtist;
    std::u16string sortArtist;
    std::u16string sortComposer;
    std::u16string sortName;
    std::u16string sortShow;
    std::u16string title;
    std::u16string tvEpisodeId;
    std::u16string tvShow;
    std::u16string year;
    std::u16string extension;
    windowedFile ownFile;
    windowedFile* file = &ownFile;  // ownFile, or the caller's during readSniffed
    // The read position in the file; the primitives move it as a file
    // position would move.
    std::int64_t position = 0;
    // What the texts still read may hold, all of them together.
    std::int64_t textBytesLeft = 0;
};
