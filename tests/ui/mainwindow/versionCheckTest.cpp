// Which Windows versions the entry refuses.
#include <gtest/gtest.h>

#include <string>

#include "app/versionCheck.h"

namespace {

// Runs isSupportedWindowsVersion over a table of major and minor numbers and compares each answer
// with the row's flag.
struct versionCase {
    unsigned long major, minor;
    bool supported;
};

class versionTest : public testing::TestWithParam<versionCase> {};

TEST_P(versionTest, refusesOnlyMinorZeroUpToMajorFive) {
    EXPECT_EQ(isSupportedWindowsVersion(GetParam().major, GetParam().minor), GetParam().supported);
}

// 5.0 is refused but 5.1 passes, and 6.0 shows that a zero minor is accepted above major 5.
const versionCase versionCases[] = {
    {4, 0, false}, {5, 0, false}, {3, 0, false}, {4, 1, true}, {4, 10, true}, {5, 1, true},
    {5, 2, true},  {6, 0, true},  {6, 1, true},  {6, 2, true}, {10, 0, true},
};

INSTANTIATE_TEST_SUITE_P(cases, versionTest, testing::ValuesIn(versionCases),
                         [](const testing::TestParamInfo<versionCase>& info) {
                             // Test names cannot contain a dot, so 4 and 10 become v4_10.
                             return "v" + std::to_string(info.param.major) + "_" + std::to_string(info.param.minor);
                         });

}  // namespace
