#pragma once
// A track's names as one value: every field the reader's getters answer.
// The readers of MP3, WAV, AIFF and tagless files fill it, the iPod's
// database fills in what a file's tags leave empty, and tests name a track
// by it. The rule by which the fields fill: the first
// value that is not blank wins, so a field once set is only filled by a later
// frame, tag or chunk while it is still blank. That one rule gives "the
// first of two frames wins", "the first of two tags wins" and "the trailing
// ID3v1 tag fills what the ID3v2 tag lacks".
#include <cstdint>
#include <string>
#include <string_view>

struct trackFields {
    bool compilation = false;
    bool gapless = false;
    int bpm = 0;
    int discNumber = 0;
    int discTotal = 0;
    int trackNumber = 0;
    int trackTotal = 0;
    int tvEpisode = 0;
    int tvSeason = 0;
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
    // From the file's name, not its tags: ".mp3", the dot included.
    std::u16string extension;

    // Sets a text field from raw text (filtered here) while it is blank.
    void fill(std::u16string trackFields::*field, std::u16string text);
    // Sets a number field while it is 0.
    void fill(int trackFields::*field, int value);
    // A number and the total after a '/' ("7/12"), as the track and disc
    // numbers are written in text; each field is set while it is 0.
    void fillPair(int trackFields::*number, int trackFields::*total, std::u16string_view text);
    // Every tag field of this that is blank or 0 takes the other's value.
    void fillFrom(const trackFields& other);
};

class readerBase;
// Every getter's answer of reader, as one value.
trackFields fieldsOf(const readerBase& reader);
