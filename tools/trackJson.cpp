/*
 * Builds one track's JSON object as ASCII text. trackJson passes the members in a fixed order to a
 * local objectWriter, which adds the punctuation between them. Strings go through jsonString
 * first, while numbers and flags are written bare. No reading happens here: the caller runs the
 * reader beforehand and passes in its result code.
 */
#include "trackJson.h"

#include <cstdio>

#include "metadata/tagReaderBase.h"

namespace {

const char* resultName(int result) {
    switch (result) {
    case readerBase::readOk: return "readOk";
    case readerBase::readUnsupported: return "readUnsupported";
    case tagReaderBase::readTagsPartly: return "readTagsPartly";
    // Any code not listed above is reported as a failure too.
    default: return "readFailed";
    }
}

// Collects members in call order. The opening brace comes with the first one, so at least one must
// be added before finish().
class objectWriter {
public:
    // Both arguments are copied in verbatim: name must need no escaping, and json must already be
    // a complete JSON value.
    void field(const char* name, const std::string& json) {
        out += first ? "{\"" : ",\"";
        out += name;
        out += "\":";
        out += json;
        first = false;
    }
    void text(const char* name, std::u16string_view value) { field(name, jsonString(value)); }
    void number(const char* name, int value) { field(name, std::to_string(value)); }
    void flag(const char* name, bool value) { field(name, value ? "true" : "false"); }
    std::string finish() { return out + "}"; }

private:
    std::string out;
    bool first = true;
};

}  // namespace

std::string jsonString(std::u16string_view text) {
    std::string out = "\"";
    for (const char16_t unit : text) {
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit <= 0x7E) {
            out += static_cast<char>(unit);
        } else {
            // Backslash, u, four hex digits and the terminating null: a 16-bit unit never needs
            // more.
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            out += escape;
        }
    }
    return out + "\"";
}

std::string trackJson(std::u16string_view file, int result, const readerBase& track) {
    objectWriter json;
    json.text("file", file);
    // The names are plain identifiers, so quotes alone make them valid JSON.
    json.field("result", std::string("\"") + resultName(result) + "\"");
    json.flag("compilation", track.isCompilation());
    json.flag("gapless", track.isGapless());
    json.number("bpm", track.getBpm());
    json.number("discNumber", track.getDiscNumber());
    json.number("discTotal", track.getDiscTotal());
    json.number("trackNumber", track.getTrackNumber());
    json.number("trackTotal", track.getTrackTotal());
    json.number("tvEpisode", track.getTvEpisode());
    json.number("tvSeason", track.getTvSeason());
    json.text("album", track.getAlbum());
    json.text("albumArtist", track.getAlbumArtist());
    json.text("artist", track.getArtist());
    json.text("comment", track.getComment());
    json.text("composer", track.getComposer());
    json.text("description", track.getDescription());
    json.text("encoder", track.getEncoder());
    json.text("genre", track.getGenre());
    json.text("grouping", track.getGrouping());
    json.text("lyrics", track.getLyrics());
    json.text("sortAlbum", track.getSortAlbum());
    json.text("sortAlbumArtist", track.getSortAlbumArtist());
    json.text("sortArtist", track.getSortArtist());
    json.text("sortComposer", track.getSortComposer());
    json.text("sortName", track.getSortName());
    json.text("sortShow", track.getSortShow());
    json.text("title", track.getTitle());
    json.text("tvEpisodeId", track.getTvEpisodeId());
    json.text("tvShow", track.getTvShow());
    json.text("year", track.getYear());
    json.text("extension", track.getExtension());
    return json.finish();
}
