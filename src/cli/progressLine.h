#pragma once
// The one-line progress display: "12/340 [#####.........] 1-07 Song.m4a",
// cut to the terminal's width.
#include <cstdint>
#include <string>
#include <string_view>

// Columns a terminal gives the character: 2 for East Asian wide and
// full-width forms, 0 for combining marks and zero-width characters.
int columnsOf(char32_t character);
// Columns of a UTF-16 text; control characters are shown as "?" (1 column).
int columnsOf(std::u16string_view text);

// UTF-8, at most columns - 1 columns wide: the last column is left free so
// that the terminal never wraps the line.
std::string progressLine(std::uint32_t processed, std::uint32_t total, std::u16string_view name, int columns);
