/*
 * Merges tag values from several sources under one rule: the first usable value stays, and later
 * ones only fill gaps. The order in which a reader calls these methods is therefore its order of
 * preference; riffReader, for one, collects the format's own texts apart and merges them last. A
 * blank text, a 0 and a false flag all count as missing.
 */
#include "trackFields.h"

#include "readerBase.h"
#include "tagText.h"

// The text is tested again after cleaning, so one made up only of dropped characters and blanks
// leaves the field open for a later source.
void trackFields::fill(std::u16string trackFields::*field, std::u16string text) {
    if (!isBlankText(this->*field)) return;
    text = cleanTagText(std::move(text));
    if (!isBlankText(text)) this->*field = std::move(text);
}

void trackFields::fill(int trackFields::*field, int value) {
    if (this->*field == 0) this->*field = value;
}

void trackFields::fillPair(int trackFields::*number, int trackFields::*total, std::u16string_view text) {
    std::size_t stop = 0;
    fill(number, leadingNumber(text, stop));
    // "3/12" stops at 1 and gives 3 and 12; "/12" leaves the number open but still fills the
    // total. After "3/" the rest is empty and reads as 0, which fills nothing. A space before the
    // slash, as in "3 /12", hides the total.
    if (stop < text.size() && text[stop] == u'/') fill(total, leadingNumber(text.substr(stop + 1), stop));
}

// The extension is not merged, since it comes from the path and not from a tag. A flag set on
// either side stays set.
void trackFields::fillFrom(const trackFields& other) {
    compilation = compilation || other.compilation;
    gapless = gapless || other.gapless;
    for (int trackFields::*number : {&trackFields::bpm, &trackFields::discNumber, &trackFields::discTotal,
                                     &trackFields::trackNumber, &trackFields::trackTotal, &trackFields::tvEpisode,
                                     &trackFields::tvSeason})
        fill(number, other.*number);
    for (std::u16string trackFields::*text :
         {&trackFields::album, &trackFields::albumArtist, &trackFields::artist, &trackFields::comment,
          &trackFields::composer, &trackFields::description, &trackFields::encoder, &trackFields::genre,
          &trackFields::grouping, &trackFields::lyrics, &trackFields::sortAlbum, &trackFields::sortAlbumArtist,
          &trackFields::sortArtist, &trackFields::sortComposer, &trackFields::sortName, &trackFields::sortShow,
          &trackFields::title, &trackFields::tvEpisodeId, &trackFields::tvShow, &trackFields::year})
        fill(text, other.*text);
}

// Copies through the getters without cleaning or blank tests, and takes the extension too. A field
// added to trackFields needs a line here and a place in fillFrom, or its value is silently lost.
trackFields fieldsOf(const readerBase& reader) {
    trackFields fields;
    fields.compilation = reader.isCompilation();
    fields.gapless = reader.isGapless();
    fields.bpm = reader.getBpm();
    fields.discNumber = reader.getDiscNumber();
    fields.discTotal = reader.getDiscTotal();
    fields.trackNumber = reader.getTrackNumber();
    fields.trackTotal = reader.getTrackTotal();
    fields.tvEpisode = reader.getTvEpisode();
    fields.tvSeason = reader.getTvSeason();
    fields.album = reader.getAlbum();
    fields.albumArtist = reader.getAlbumArtist();
    fields.artist = reader.getArtist();
    fields.comment = reader.getComment();
    fields.composer = reader.getComposer();
    fields.description = reader.getDescription();
    fields.encoder = reader.getEncoder();
    fields.genre = reader.getGenre();
    fields.grouping = reader.getGrouping();
    fields.lyrics = reader.getLyrics();
    fields.sortAlbum = reader.getSortAlbum();
    fields.sortAlbumArtist = reader.getSortAlbumArtist();
    fields.sortArtist = reader.getSortArtist();
    fields.sortComposer = reader.getSortComposer();
    fields.sortName = reader.getSortName();
    fields.sortShow = reader.getSortShow();
    fields.title = reader.getTitle();
    fields.tvEpisodeId = reader.getTvEpisodeId();
    fields.tvShow = reader.getTvShow();
    fields.year = reader.getYear();
    fields.extension = reader.getExtension();
    return fields;
}
