#include "engine/paths.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace {

// Paths written with '|' for the platform's separator.
std::u16string path(const char* text) {
    std::u16string out;
    for (const char* at = text; *at; ++at) out.push_back(*at == '|' ? platform::pathSeparator : char16_t(*at));
    return out;
}

struct insideCase {
    const char* name;
    const char* path;
    const char* folder;
    bool inside;
};

const insideCase insideCases[] = {
    {"SameFolder", "E:|iPod_Control|Music", "E:|iPod_Control|Music", true},
    {"Below", "E:|iPod_Control|Music|F00", "E:|iPod_Control|Music", true},
    {"OtherCase", "e:|IPOD_CONTROL|music|F00", "E:|iPod_Control|Music", true},
    {"FinalSeparators", "E:|iPod_Control|Music||", "E:|iPod_Control|Music|", true},
    {"Above", "E:|iPod_Control", "E:|iPod_Control|Music", false},
    {"DriveRoot", "E:|", "E:|iPod_Control|Music", false},
    {"SiblingWithLongerName", "E:|iPod_Control|Music2", "E:|iPod_Control|Music", false},
    {"OtherDrive", "D:|Backup", "E:|iPod_Control|Music", false},
    {"EmptyPath", "", "E:|iPod_Control|Music", false},
};

class EnginePathInside : public testing::TestWithParam<insideCase> {};

TEST_P(EnginePathInside, Answers) {
    EXPECT_EQ(isInsideFolder(path(GetParam().path), path(GetParam().folder)), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePathInside, testing::ValuesIn(insideCases),
                         [](const testing::TestParamInfo<insideCase>& info) { return std::string(info.param.name); });

}  // namespace
