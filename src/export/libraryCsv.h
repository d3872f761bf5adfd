#pragma once
// OUT/library.csv: one row per track whose copy is in the output folder, in
// the order the run placed them, with the database's rating, counts and
// times. UTF-8 with a byte-order mark (so that Excel reads Japanese),
// RFC 4180 quoting, CRLF.
#include <string>
#include <string_view>

#include "copiedTrack.h"
#include "tableTime.h"

// A field as RFC 4180 writes it: quoted, quotes doubled, when it holds a
// comma, a quote or a line end. A field that a spreadsheet would take for
// a formula (it begins with '=', '+', '-', '@', a tab or a carriage
// return) is quoted with an apostrophe before it, the common defence
// against formulas in CSV files: the cell shows the text as it is.
std::string csvField(std::string_view text);

// The byte-order mark and the header row.
std::string libraryCsvHeader();
// One row, CRLF included; its times through clock.
std::string libraryCsvRow(const copiedTrack& copy, databaseClock& clock);
