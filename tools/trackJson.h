#pragma once
// The JSON line m4a-dump prints for one track: the path, the read result and
// every field of the reader. Only ASCII is written; every other UTF-16 unit,
// a lone surrogate too, becomes a \uXXXX escape, so that nothing is lost
// between the reader and the golden files.
#include <string>
#include <string_view>

#include "metadata/readerBase.h"

// A JSON string literal, quotes included.
std::string jsonString(std::u16string_view text);

// {"file":…,"result":…, then the fields in the reader's declaration order}.
std::string trackJson(std::u16string_view file, int result, const readerBase& track);
