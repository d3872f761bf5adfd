#pragma once
// How wide text stands on a terminal, in columns, for the lines that must
// fit its width or line up in columns.
#include <string>
#include <string_view>

// Columns a terminal gives the character: 2 for East Asian wide and
// full-width forms, 0 for combining marks and zero-width characters.
int columnsOf(char32_t character);
// Columns of a UTF-16 text; control characters are shown as "?" (1 column).
int columnsOf(std::u16string_view text);

// The code points of a UTF-16 text; a lone surrogate (a byte of a name
// that is not UTF-8) stands for itself.
std::u32string codePoints(std::u16string_view text);
// C0, DEL and C1: shown as "?".
bool isControlCharacter(char32_t c);
