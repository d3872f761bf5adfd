#pragma once
// OUT/library.csv: one row per track this run copied or kept, in the order
// given, with the database's rating, counts and dates. UTF-8 with a
// byte-order mark (so that Excel reads Japanese), RFC 4180 quoting, CRLF.
#include <cstdint>
#include <string>
#include <vector>

#include "copiedTrack.h"
#include "itunesdb/itunesDb.h"

// "YYYY-MM-DDTHH:MM:SSZ" of a database time (seconds since 1904-01-01 in
// the iPod's local time, taken as this computer's time zone); empty for 0
// or a time the platform cannot convert.
std::string databaseTimeText(std::uint32_t secondsSince1904);

// A field as RFC 4180 writes it: quoted, quotes doubled, when it holds a
// comma, a quote or a line end.
std::string csvField(const std::string& text);

// The whole file: byte-order mark, header row, one row per copy.
std::string libraryCsvText(const trackDatabase& database, const std::vector<copiedTrack>& copies);

// Writes outputFolder/library.csv whole under a temporary name and renames
// it over any earlier one (or, with earlierTables::keep, only where there
// is none); false when it could not.
bool writeLibraryCsv(const std::u16string& outputFolder, const trackDatabase& database,
                     const std::vector<copiedTrack>& copies, earlierTables earlier = earlierTables::replace);
