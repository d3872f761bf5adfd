#pragma once
// What kind of file a copy is, in the words of iTunes' "Kind" column
// ("MPEG audio file", "WAV audio file" ...), told by the copy's extension,
// which is its source's own.
#include <string>
#include <string_view>

// copyPath ends with the extension; one the table does not know gives its
// own letters: ".xyz" is an "XYZ file".
std::string trackKind(std::u16string_view copyPath);
