#include "trackFields.h"

#include "tagText.h"

void trackFields::fill(std::u16string trackFields::*field, std::u16string text) {
    if (!isBlankText(this->*field)) return;
    text = cleanTagText(std::move(text));
    if (!isBlankText(text)) this->*field = std::move(text);
}

void trackFields::fill(int trackFields::*field, int value) {
    if (this->*field == 0) this->*field = value;
}

void trackFields::fillFrom(const trackFields& other) {
    compilation = compilation || other.compilation;
    gapless = gapless || other.gapless;
    for (int trackFields::*number : {&trackFields::bpm, &trackFields::discNumber, &trackFields::discTotal,
                                     &trackFields::trackNumber, &trackFields::trackTotal})
        fill(number, other.*number);
    for (std::u16string trackFields::*text :
         {&trackFields::album, &trackFields::albumArtist, &trackFields::artist, &trackFields::comment,
          &trackFields::composer, &trackFields::description, &trackFields::encoder, &trackFields::genre,
          &trackFields::grouping, &trackFields::lyrics, &trackFields::sortAlbum, &trackFields::sortAlbumArtist,
          &trackFields::sortArtist, &trackFields::sortComposer, &trackFields::sortName, &trackFields::title,
          &trackFields::year})
        fill(text, other.*text);
}
