#pragma once
// Table rows by their names: a row prints as its name, so that test
// listings show the case name instead of the row's bytes (bring it into a
// test's namespace with `using fixture::operator<<;`), and caseName() gives
// each instance of a parameterised test its row's name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace fixture {

template <class row>
auto operator<<(std::ostream& out, const row& r) -> decltype(out << r.name) {
    return out << r.name;
}

struct caseName {
    template <class row>
    std::string operator()(const testing::TestParamInfo<row>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace fixture
