// The table of texts: every text in both languages, and how values go in.
#include <gtest/gtest.h>

#include <string>

#include "namedCase.h"
#include "platform/text.h"
#include "texts/uiTexts.h"

namespace {

using fixture::operator<<;  // table rows print as their names

bool hasJapanese(const std::u16string& text) {
    for (const char16_t unit : text) {
        if (unit >= 0x3000) return true;  // kana, kanji, full-width forms
    }
    return false;
}

// A row left out or an English text not yet translated shows here.
TEST(textTableTest, everyTextHasBothLanguages) {
    for (int id = static_cast<int>(uiText::chooseIpod); id < static_cast<int>(uiText::endOfTable); ++id) {
        for (const uiLanguage language : {uiLanguage::japanese, uiLanguage::english})
            EXPECT_FALSE(textOf(static_cast<uiText>(id), language).empty()) << "text " << id;
        EXPECT_FALSE(hasJapanese(textOf(static_cast<uiText>(id), uiLanguage::english))) << "text " << id;
    }
}

struct fillCase {
    const char* name;
    std::u16string text;
    std::u16string filled;
};

class fillTest : public testing::TestWithParam<fillCase> {};

TEST_P(fillTest, putsTheValuesInTheirPlaces) {
    EXPECT_EQ(platform::toUtf8(fill(GetParam().text, {u"A", u"%2", u"三"})), platform::toUtf8(GetParam().filled));
}

const fillCase fillCases[] = {
    {"inOrder", u"%1, %2, %3", u"A, %2, 三"},
    {"repeatedAndReordered", u"%3%1%3", u"三A三"},
    {"aValueIsNotFilledAgain", u"%2", u"%2"},
    {"beyondTheValuesStays", u"%4 %9", u"%4 %9"},
    {"notANumberStays", u"100% %x %", u"100% %x %"},
    {"zeroStays", u"%0", u"%0"},
};

INSTANTIATE_TEST_SUITE_P(texts, fillTest, testing::ValuesIn(fillCases),
                         fixture::caseName());

struct numberCase {
    const char* name;
    std::uint64_t value;
    std::string grouped;
};

const numberCase numberCases[] = {
    {"belowAThousand", 999, "999"},
    {"aThousand", 1000, "1,000"},
    {"millions", 40123456, "40,123,456"},
    {"zero", 0, "0"},
    {"largest", 18446744073709551615u, "18,446,744,073,709,551,615"},
};

class numberTest : public testing::TestWithParam<numberCase> {};

// The Windows program's messages keep their plain digits.
TEST_P(numberTest, isGroupedByThousandsForTheCommand) {
    EXPECT_EQ(platform::toUtf8(numberText(GetParam().value, numberStyle::grouped)), GetParam().grouped);
    EXPECT_EQ(platform::toUtf8(numberText(GetParam().value, numberStyle::plain)), std::to_string(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(texts, numberTest, testing::ValuesIn(numberCases), fixture::caseName());

}  // namespace
