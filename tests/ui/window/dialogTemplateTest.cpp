// The template bytes and the pure layout arithmetic.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "namedCase.h"
#include "probeDialog.h"
#include "window/dialogBase.h"
#include "window/layout.h"

namespace {

using fixture::operator<<;  // table rows print as their names

std::string hex(const dialogTemplate& block) {
    std::string out;
    char byte[4];
    for (auto value : block.bytes) {
        std::snprintf(byte, sizeof byte, "%02x ", value);
        out += byte;
    }
    out.pop_back();
    return out;
}

struct templateCase {
    const char* name;
    std::int16_t cx, cy;
    const char* bytes;
};

// Shown by name in the test list, not as bytes.

// The style word is DIALOG_STYLE without the set-font bit (0x40): the block
// carries no font description.
const templateCase templateCases[] = {
    {"main", 192, 78, "84 08 c8 90 00 00 00 00 00 00 00 00 00 00 c0 00 4e 00 00 00 00 00 00 00"},
    {"progress", 135, 63, "84 08 c8 90 00 00 00 00 00 00 00 00 00 00 87 00 3f 00 00 00 00 00 00 00"},
    {"results", 210, 170, "84 08 c8 90 00 00 00 00 00 00 00 00 00 00 d2 00 aa 00 00 00 00 00 00 00"},
};

class dialogTemplateTest : public testing::TestWithParam<templateCase> {};

TEST_P(dialogTemplateTest, headerHoldsStyleAndSizeOnly) {
    probeDialog dialog(GetModuleHandleW(nullptr));
    dialog.cx = GetParam().cx;
    dialog.cy = GetParam().cy;
    dialog.setText(u"caption is not part of the block");
    EXPECT_EQ(hex(buildDialogTemplate(dialog)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(dialogs, dialogTemplateTest, testing::ValuesIn(templateCases),
                         fixture::caseName());

TEST(dialogTemplate, positionAndNegativeSizesAreLittleEndianWords) {
    probeDialog dialog(GetModuleHandleW(nullptr));
    dialog.style = 0x12345678;
    dialog.x = 0x0102;
    dialog.y = -2;
    dialog.cx = 0x7FFF;
    dialog.cy = -32768;
    EXPECT_EQ(hex(buildDialogTemplate(dialog)),
              "38 56 34 12 00 00 00 00 00 00 02 01 fe ff ff 7f 00 80 00 00 00 00 00 00");
}

TEST(dialogTemplate, blockIsDwordAligned) { EXPECT_EQ(alignof(dialogTemplate) % 4, 0u); }

struct classNameCase {
    const char* name;
    std::u16string className;
    bool isDialog;
};

// Shown by name in the test list, not as bytes.

const classNameCase classNameCases[] = {
    {"dialog", u"DIALOG", true},        {"trailingBlank", u"DIALOG ", false},
    {"shorter", u"DIALO", false},       {"lowerCase", u"dialog", false},
    {"empty", u"", false},              {"leadingBlank", u" DIALOG", false},
    {"dialogClassAtom", u"#32770", false}, {"button", u"BUTTON", false},
};

class isDialogClassTest : public testing::TestWithParam<classNameCase> {};

TEST_P(isDialogClassTest, onlyTheExactName) {
    EXPECT_EQ(isDialogClass(GetParam().className), GetParam().isDialog);
}

INSTANTIATE_TEST_SUITE_P(names, isDialogClassTest, testing::ValuesIn(classNameCases),
                         fixture::caseName());

struct basisCase {
    const char* name;
    int clientWidth, clientHeight, edgeWidth, edgeHeight, textHeight;
    layoutBasis expected;
};

// Shown by name in the test list, not as bytes.

const basisCase basisCases[] = {
    // Two side edges off the width, one edge off the height.
    {"mainDialogExample", 384, 122, 2, 2, 16, {380, 120, 16, 24}},
    {"quarterTruncates", 338, 126, 2, 2, 13, {334, 124, 13, 19}},
    {"textBelowFour", 100, 50, 2, 2, 3, {96, 48, 3, 3}},
    {"notADialog", 100, 50, 0, 0, 20, {100, 50, 20, 30}},
};

class layoutBasisTest : public testing::TestWithParam<basisCase> {};

TEST_P(layoutBasisTest, arithmetic) {
    const basisCase& c = GetParam();
    const layoutBasis basis =
        makeLayoutBasis(c.clientWidth, c.clientHeight, c.edgeWidth, c.edgeHeight, c.textHeight);
    EXPECT_EQ(basis.usableWidth, c.expected.usableWidth);
    EXPECT_EQ(basis.usableHeight, c.expected.usableHeight);
    EXPECT_EQ(basis.textHeight, c.expected.textHeight);
    EXPECT_EQ(basis.lineHeight, c.expected.lineHeight);
}

INSTANTIATE_TEST_SUITE_P(bases, layoutBasisTest, testing::ValuesIn(basisCases),
                         fixture::caseName());

struct proportionCase {
    const char* name;
    std::int16_t length;
    float factor;
    std::int16_t expected;
};

// Shown by name in the test list, not as bytes.

const proportionCase proportionCases[] = {
    // 0.65f is 0.64999997615...: the product falls just short of 247.
    {"singlePrecisionFactor", 380, 0.65f, 246},
    {"margin", 380, 0.0625f, 23},
    {"gap", 120, 0.068182f, 8},
    {"smallButton", 380, 0.138462f, 52},
    {"largeButton", 380, 0.276923f, 105},
    {"zeroLength", 0, 0.5f, 0},
    {"negativeTruncatesTowardZero", -10, 0.25f, -2},
};

class proportionTest : public testing::TestWithParam<proportionCase> {};

TEST_P(proportionTest, truncatedProduct) {
    EXPECT_EQ(proportion(GetParam().length, GetParam().factor), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(lengths, proportionTest, testing::ValuesIn(proportionCases),
                         fixture::caseName());

}  // namespace
