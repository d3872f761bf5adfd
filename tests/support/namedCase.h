#pragma once
// Prints a table row by its name, so that test listings show the case
// name instead of the row's bytes. Bring it into a test's namespace with
// `using fixture::operator<<;`.
#include <ostream>

namespace fixture {

template <class row>
auto operator<<(std::ostream& out, const row& r) -> decltype(out << r.name) {
    return out << r.name;
}

}  // namespace fixture
