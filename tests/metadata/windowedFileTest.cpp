// Reads through the window must give exactly what the file holds at that
// offset, wherever the window happens to lie.
#include <gtest/gtest.h>

#include "boxBuilder.h"
#include "metadata/windowedFile.h"
#include "namedCase.h"
#include "tempFolder.h"

namespace {

using fixture::operator<<;

constexpr std::int64_t window = windowedFile::windowSize;

// Two and a half windows of bytes that differ from offset to offset.
std::string content() {
    std::string bytes(static_cast<std::size_t>(window * 5 / 2), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

struct step {
    std::int64_t offset;
    std::uint32_t count;
};

struct readCase {
    const char* name;
    std::vector<step> steps;
};

class windowTest : public testing::TestWithParam<readCase> {};

TEST_P(windowTest, deliversTheFilesBytes) {
    const std::string bytes = content();
    fixture::tempFolder folder;
    fixture::writeFile((folder / "f.m4a").string(), bytes);
    windowedFile file;
    ASSERT_TRUE(file.open((folder / "f.m4a").u16string().c_str()));
    EXPECT_EQ(file.size(), bytes.size());
    for (const step& s : GetParam().steps) {
        std::string got(s.count, '\0');
        std::uint32_t delivered = 99;
        ASSERT_TRUE(file.readAt(s.offset, got.data(), s.count, delivered));
        const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(s.offset), bytes.size());
        const std::string expected = bytes.substr(start, s.count);
        EXPECT_EQ(got.substr(0, delivered), expected) << "at " << s.offset << " for " << s.count;
    }
}

const std::int64_t end = window * 5 / 2;

INSTANTIATE_TEST_SUITE_P(
    metadata_reads, windowTest,
    testing::Values(readCase{"headersInOneWindow", {{0, 4}, {4, 4}, {8, 4}, {100, 8}, {0, 4}}},
                    // Every way a header can straddle the end of a window.
                    readCase{"acrossWindowEnd",
                             {{0, 4}, {window - 1, 4}, {0, 4}, {window - 2, 4}, {0, 4}, {window - 3, 4}, {0, 4},
                              {window - 4, 4}, {window + 509, 4}}},
                    readCase{"backwards", {{window + 10, 4}, {10, 4}, {window + 9, 2}}},
                    readCase{"largerThanWindow", {{5, 4}, {3, static_cast<std::uint32_t>(window + 1)}, {6, 4}}},
                    readCase{"upToEnd", {{end - 4, 4}, {end - 2, 4}, {end, 4}, {end - 1, 1}}},
                    readCase{"pastEnd", {{end + 100, 4}, {end - 3, 8}}},
                    readCase{"shortWindowAtEnd", {{end - 10, 4}, {end - 6, 4}, {end - 2, 4}, {end + 1, 4}}}),
    fixture::caseName());

// Every count up to two windows and a half, at offsets on both sides of
// the window boundaries, each read right after the window was put
// elsewhere: a read that starts inside a window and runs past its end must
// still deliver all of it.
TEST(metadata_windowedFile, everyCountAtBoundaryOffsets) {
    const std::string bytes = content();
    fixture::tempFolder folder;
    fixture::writeFile((folder / "f.m4a").string(), bytes);
    windowedFile file;
    ASSERT_TRUE(file.open((folder / "f.m4a").u16string().c_str()));
    const std::int64_t offsets[] = {0, 1, 511, 512, 600, window - 1, window, window + 513, end - 700};
    std::string got(static_cast<std::size_t>(end) + 8, '\0');
    for (const std::int64_t offset : offsets) {
        for (std::uint32_t count = 1; count <= end + 4; ++count) {
            std::uint32_t delivered = 0;
            ASSERT_TRUE(file.readAt(end - 1 - offset, got.data(), 1, delivered));
            ASSERT_TRUE(file.readAt(offset, got.data(), count, delivered));
            const std::string expected = bytes.substr(static_cast<std::size_t>(offset), count);
            ASSERT_EQ(got.substr(0, delivered), expected) << "at " << offset << " for " << count;
        }
    }
}

TEST(metadata_windowedFile, negativeOffsetFails) {
    fixture::tempFolder folder;
    fixture::writeFile((folder / "f.m4a").string(), "abcd");
    windowedFile file;
    ASSERT_TRUE(file.open((folder / "f.m4a").u16string().c_str()));
    char out[4];
    std::uint32_t delivered = 0;
    EXPECT_FALSE(file.readAt(-1, out, 4, delivered));
}

}  // namespace
