// m4a-dump's JSON strings: only ASCII out, every other unit escaped, so a
// lone surrogate survives the trip into the golden files.
#include <gtest/gtest.h>

#include "namedCase.h"
#include "trackJson.h"

namespace {

using fixture::operator<<;

struct escapeCase {
    const char* name;
    std::u16string text;
    std::string json;
};

class jsonStringTest : public testing::TestWithParam<escapeCase> {};

TEST_P(jsonStringTest, escaped) { EXPECT_EQ(jsonString(GetParam().text), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(
    metadata_texts, jsonStringTest,
    testing::Values(escapeCase{"empty", u"", "\"\""},
                    escapeCase{"ascii", u"AC/DC: Live?", "\"AC/DC: Live?\""},
                    escapeCase{"quoteAndBackslash", u"a\"b\\c", "\"a\\\"b\\\\c\""},
                    escapeCase{"control", u"a\tb\u0001", "\"a\\u0009b\\u0001\""},
                    escapeCase{"delete", u"\u007F", "\"\\u007f\""},
                    escapeCase{"japanese", u"\u591C\u660E", "\"\\u591c\\u660e\""},
                    escapeCase{"surrogatePair", u"\U0001F3B5", "\"\\ud83c\\udfb5\""},
                    escapeCase{"loneSurrogate", std::u16string(1, char16_t(0xD800)), "\"\\ud800\""}),
    fixture::caseName());

}  // namespace
