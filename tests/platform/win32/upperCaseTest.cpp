// The case table against Windows' own upper case, unit by unit over the
// whole Basic Multilingual Plane.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/text.h"

namespace {

std::string hex(unsigned unit) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unit);
    return text;
}

TEST(PlatformUpperCaseOnWindows, AgreesWithTheSystemsMapping) {
    // Collected instead of checked unit by unit, so that one run lists every unit that differs.
    std::string differences;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        // Surrogates are halves of a pair and stand for no character alone.
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const wchar_t in = static_cast<wchar_t>(unit);
        wchar_t system = 0;
        // The call returns the number of units written; 1 confirms a one-to-one mapping, and
        // anything else ends the test.
        ASSERT_EQ(LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &in, 1, &system, 1, nullptr, nullptr, 0), 1);
        const char16_t ours = platform::upperCase(static_cast<char16_t>(unit));
        if (ours != static_cast<char16_t>(system))
            differences += " " + hex(unit) + "->" + hex(ours) + "/" + hex(static_cast<unsigned>(system));
    }
    EXPECT_EQ(differences, "") << "unit->ours/system";
}

}  // namespace
