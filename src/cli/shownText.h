#pragma once
// Text as the command writes it, to a terminal or not: UTF-8 in which each
// control character (C0, DEL, C1) and each byte that is not UTF-8 shows as
// "?". Names come from the iPod, and an escape sequence in one must not
// clear the user's screen, retitle the window or colour the prompt.
// Portable: no system call here.
#include <string>
#include <string_view>

std::string shownText(std::u16string_view text);
// The same before it is written as UTF-8: the units, each of those a
// "?".
std::u16string shownUnits(std::u16string_view text);
// Bytes from the system: arguments, mount points, labels.
std::string shownBytes(std::string_view bytes);
// Each line of a text of several, the line ends kept.
std::string shownLines(std::u16string_view text);
