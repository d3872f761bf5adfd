#pragma once
// Where a track goes and what it is called, from its own metadata:
// <destination>\Music\<artist>\<album>\<disc-track title><extension>
#include <string>

class readerBase;
class ferrixCommand;

// The folder for the track, every missing level created on the way.
std::u16string buildDestinationFolder(const readerBase& reader, const ferrixCommand& command);
std::u16string buildFileName(const readerBase& reader);
// A folder name from text as the artist and album folders get theirs
// (cleaned, cut at 40, no final dot, no device name; fallback when empty).
std::u16string cleanFolderName(const std::u16string& text, const std::u16string& fallback);
// The file name with " (n)" before its extension, for the n-th track of a
// transfer that would get the same name; it keeps within the same limit.
std::u16string numberedFileName(const readerBase& reader, unsigned number);
std::u16string cleanName(const std::u16string& text, std::size_t limit);
std::u16string replaceAll(const std::u16string& text, const std::u16string& pattern,
                          const std::u16string& replacement);
std::u16string trimBlanks(const std::u16string& text);
