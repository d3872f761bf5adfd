// The program's resources and the language each one declares.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The sublanguage sits above the ten bits of the primary language: (1 << 10) | 0x11 is 0x0411.
constexpr LANGID JAPANESE = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);  // 0x0411
constexpr LANGID NEUTRAL = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

// Answers TRUE to go on, so a resource present in a second language adds another entry and fails
// the comparison with a single one.
BOOL CALLBACK noteLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::vector<LANGID>*>(found)->push_back(language);
    return TRUE;
}

// A resource that does not exist gives an empty list, which also fails the comparison.
std::vector<LANGID> languagesOf(LPCWSTR type, LPCWSTR name) {
    std::vector<LANGID> found;
    EnumResourceLanguagesW(GetModuleHandleW(nullptr), type, name, noteLanguage, reinterpret_cast<LONG_PTR>(&found));
    return found;
}

TEST(resources, iconAndVersionAreJapaneseAndTheManifestNeutral) {
    EXPECT_EQ(languagesOf(RT_GROUP_ICON, L"IDC_ICON"), std::vector<LANGID>{JAPANESE});
    EXPECT_EQ(languagesOf(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO)), std::vector<LANGID>{JAPANESE});
    EXPECT_EQ(languagesOf(RT_MANIFEST, MAKEINTRESOURCEW(1)), std::vector<LANGID>{NEUTRAL});
}

// Each failing call ends in an empty block, which the tests check before they query it.
std::vector<unsigned char> versionBlock() {
    wchar_t path[MAX_PATH] = {};
    if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<unsigned char> block(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, block.data())) return {};
    return block;
}

// The version block names the same language in its translation table.
TEST(resources, versionBlockTranslationIsJapaneseUnicode) {
    std::vector<unsigned char> block = versionBlock();
    ASSERT_FALSE(block.empty());
    WORD* translation = nullptr;
    UINT length = 0;
    // The pointer handed back leads into block, so block must stay alive while translation is
    // read.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // Four bytes are one pair of WORDs, language and then code page; a second translation would
    // make it eight.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], JAPANESE);
    EXPECT_EQ(translation[1], 1200);  // UTF-16
}

// The two builds are one file name in two folders: the file's details tell
// which it is.
TEST(resources, descriptionNamesTheBuildsWidth) {
    std::vector<unsigned char> block = versionBlock();
    ASSERT_FALSE(block.empty());
    wchar_t* description = nullptr;
    UINT length = 0;
    // The key joins the same pair in hex: language 0411 and code page 1200, which is 04b0.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\041104b0\\FileDescription",
                               reinterpret_cast<void**>(&description), &length));
    EXPECT_EQ(std::wstring(description), sizeof(void*) == 4 ? L"Tidewren (32 ビット版)" : L"Tidewren (64 ビット版)");
}

}  // namespace
