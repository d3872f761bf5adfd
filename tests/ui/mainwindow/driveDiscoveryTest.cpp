// The iPod test on crafted device descriptors, and how the drive list is
// filled and selected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drives/deviceDescriptor.h"
#include "mainwindow/driveList.h"
#include "platform/win32/wideText.h"
#include "namedCase.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// A zero-filled answer buffer with the vendor and product strings placed at
// the given offsets (an offset of 0 leaves its string out).
struct descriptorCase {
    const char* name;
    std::uint32_t vendorOffset;
    const char* vendor;
    std::uint32_t productOffset;
    const char* product;
    bool isIpod;
};

// Lowest byte first: 4094 (0x0FFE) is stored as FE 0F 00 00.
void putOffset(std::vector<std::uint8_t>& buffer, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) buffer[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void putString(std::vector<std::uint8_t>& buffer, std::uint32_t offset, const char* text) {
    if (offset == 0 || text == nullptr) return;
    // Text past the end of the buffer is cut off, so a row may place a string across the end: at
    // 4094 only the "Ap" of "Apple" fits. No NUL is written; the zero fill ends a string where
    // there is room after it.
    for (std::size_t i = 0; text[i] != '\0' && offset + i < buffer.size(); ++i)
        buffer[offset + i] = static_cast<std::uint8_t>(text[i]);
}

std::vector<std::uint8_t> makeDescriptor(const descriptorCase& c) {
    std::vector<std::uint8_t> buffer(DESCRIPTOR_BUFFER_SIZE, 0);
    // Bytes 12 and 16 hold the offsets of the two strings. They are written even when the string
    // itself is left out, so that a row can point outside the buffer. The other header bytes stay
    // zero.
    putOffset(buffer, 12, c.vendorOffset);
    putOffset(buffer, 16, c.productOffset);
    putString(buffer, c.vendorOffset, c.vendor);
    // Written second, so the product wins where the two overlap. In the row with "AppleiPod" at
    // 40, the product offset 45 falls on the "iPod" already there, and no NUL parts the two.
    putString(buffer, c.productOffset, c.product);
    return buffer;
}


class descriptorTest : public testing::TestWithParam<descriptorCase> {};

TEST_P(descriptorTest, recognisesOnlyAppleIpod) {
    const std::vector<std::uint8_t> answer = makeDescriptor(GetParam());
    EXPECT_EQ(isIpodDescriptor(answer.data(), answer.size()), GetParam().isIpod);
}

// Real answers put the strings right after the 40-byte header.
const descriptorCase descriptorCases[] = {
    {"appleIpod", 40, "Apple", 48, "iPod", true},
    {"paddedStrings", 40, "Apple   ", 49, "iPod            ", true},
    {"productAfterVendorWithoutNul", 40, "AppleiPod", 45, "iPod", true},
    {"vendorCapitals", 40, "APPLE", 48, "iPod", false},
    {"productCapitals", 40, "Apple", 48, "IPOD", false},
    {"iPhone", 40, "Apple", 48, "iPhone", false},
    {"otherVendor", 40, "SanDisk", 48, "iPod", false},
    {"vendorShort", 40, "Appl", 48, "iPod", false},
    {"vendorAbsent", 0, nullptr, 48, "iPod", false},
    {"productAbsent", 40, "Apple", 0, nullptr, false},
    {"bothAbsent", 0, nullptr, 0, nullptr, false},
    {"vendorOutOfBounds", 4094, "Apple", 48, "iPod", false},
    {"vendorFarOutOfBounds", 0xFFFFFFFF, nullptr, 48, "iPod", false},
    {"productOutOfBounds", 40, "Apple", 4093, "iPod", false},
    {"vendorEndsAtBufferEnd", 4091, "Apple", 48, "iPod", true},
    {"productEndsAtBufferEnd", 40, "Apple", 4092, "iPod", true},
    {"offsetsAtGarbage", 2000, "\x01\x02garbage", 3000, "\xff\xfe", false},
};

INSTANTIATE_TEST_SUITE_P(cases, descriptorTest, testing::ValuesIn(descriptorCases),
                         fixture::caseName());

// A combo box of the main dialog's kind, in a plain parent window.
class comboFixture : public testing::Test {
protected:
    void SetUp() override {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        // Without CBS_SORT the box keeps the order in which entries are added, which the order
        // checks below rely on.
        combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, 0,
                                200, 100, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Covers the parent too, as a child window cannot be made without one. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_NE(combo, nullptr);
    }
    // Destroying the parent destroys the combo box with it.
    void TearDown() override { DestroyWindow(parent); }

    std::vector<std::u16string> entries() const {
        std::vector<std::u16string> result;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // The length leaves out the closing NUL, but CB_GETLBTEXT writes one. It lands on the
            // string's own terminator, just past the last character.
            std::wstring text(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0), L'\0');
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            result.push_back(platform::fromWide(text));
        }
        return result;
    }
    LRESULT selected() const { return SendMessageW(combo, CB_GETCURSEL, 0, 0); }

    // Fills the list from volumes; the drives named in ipods answer as iPods.
    // Returns the drives that were asked.
    std::vector<std::u16string> fill(const std::vector<driveVolume>& volumes,
                                     const std::vector<std::u16string>& ipods) {
        std::vector<std::u16string> asked;
        fillDriveList(combo, volumes, [&](const std::u16string& name) {
            // Noted before the answer is given, so the result shows which drives were asked, in
            // what order, and where the asking stopped.
            asked.push_back(name);
            for (const auto& ipod : ipods)
                if (ipod == name) return true;
            return false;
        });
        return asked;
    }

    HWND parent = nullptr;
    HWND combo = nullptr;
};

const std::vector<driveVolume> fourDrives = {
    {u"C:\\", u"SYSTEM"}, {u"F:\\", u"IPOD"}, {u"G:\\", u""}, {u"H:\\", u"SECOND"}};

TEST_F(comboFixture, listsEveryDriveWithItsLabelInOrder) {
    fill(fourDrives, {});
    EXPECT_EQ(entries(), (std::vector<std::u16string>{u"C: SYSTEM", u"F: IPOD", u"G: ", u"H: SECOND"}));
}

TEST_F(comboFixture, selectsTheFirstDriveWhenNoneIsAnIpod) {
    const auto asked = fill(fourDrives, {});
    EXPECT_EQ(selected(), 0);
    // With no drive saying yes, each one is asked once, by its name without the backslash of its
    // root.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"C:", u"F:", u"G:", u"H:"}));
}

TEST_F(comboFixture, selectsTheFirstIpodAndAsksNoFurther) {
    // H: would answer yes as well, but F: comes first: entry 1 is selected, and G: and H: are
    // never asked.
    const auto asked = fill(fourDrives, {u"F:", u"H:"});
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"C:", u"F:"}));
}

TEST_F(comboFixture, findsAnIpodWithoutLabel) {
    fill(fourDrives, {u"G:"});
    EXPECT_EQ(selected(), 2);
    // An empty label still leaves the colon and the space after the letter.
    EXPECT_EQ(entries()[2], u"G: ");
}

TEST_F(comboFixture, refillReplacesTheEarlierEntries) {
    // Selects entry 3 of four, so the refill with a single drive has to drop both the old entries
    // and the old selection.
    fill(fourDrives, {u"H:"});
    fill({{u"D:\\", u"NEW"}}, {});
    EXPECT_EQ(entries(), (std::vector<std::u16string>{u"D: NEW"}));
    EXPECT_EQ(selected(), 0);
}

TEST_F(comboFixture, noDrivesLeaveAnEmptyListWithoutSelection) {
    // Filled first, so that the empty fill has something to clear.
    fill(fourDrives, {});
    fill({}, {});
    EXPECT_TRUE(entries().empty());
    // CB_GETCURSEL answers CB_ERR when nothing is selected.
    EXPECT_EQ(selected(), CB_ERR);
}

// Wine gives every prefix C: (its drive_c) and Z: (the Linux root).
TEST(machineDrives, listsTheSystemDrivesByLetter) {
    const std::vector<driveVolume> volumes = readLogicalDrives();
    // Fatal on failure, because front() on an empty vector is undefined.
    ASSERT_GE(volumes.size(), 2u);
    EXPECT_EQ(volumes.front().root, u"C:\\");
    // Starts at 1, as the first root has been compared whole and each later one is compared with
    // the one before it. Strictly less also rules out a drive listed twice.
    for (std::size_t i = 1; i < volumes.size(); ++i) {
        // A letter, a colon and a backslash.
        EXPECT_EQ(volumes[i].root.size(), 3u);
        EXPECT_LT(volumes[i - 1].root, volumes[i].root);
    }
}

TEST(machineDrives, wineDevicesAreNoIpods) {
    EXPECT_FALSE(isIpodDrive(u"C:"));
    EXPECT_FALSE(isIpodDrive(u"Z:"));
    // A name that belongs to no drive has to give a plain false as well.
    EXPECT_FALSE(isIpodDrive(u"no such drive"));
}

TEST(machineDrives, driveExistsComparesTheLetterExactly) {
    EXPECT_TRUE(driveExists(u'C'));
    // The letter is not folded to upper case, so a caller has to pass a capital.
    EXPECT_FALSE(driveExists(u'c'));
    EXPECT_FALSE(driveExists(u'\0'));
    EXPECT_FALSE(driveExists(u':'));
}

}  // namespace
