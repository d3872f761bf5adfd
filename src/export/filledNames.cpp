#include "filledNames.h"

#include "metadata/tagText.h"

namespace {

// No track or disc count is that large: a larger value is none, as the tag
// readers take it.
constexpr std::uint32_t largestNumber = 65535;

}  // namespace

filledNames::filledNames(const readerBase& own, const dbTrack* record) : own(own), record(record) {}

const std::u16string& filledNames::text(const std::u16string& mine, std::u16string dbTrack::*field) const {
    if (!record || !isBlankText(mine)) return mine;
    return record->*field;
}

int filledNames::number(int mine, std::uint32_t dbTrack::*field) const {
    if (!record || mine != 0) return mine;
    const std::uint32_t value = record->*field;
    return value <= largestNumber ? static_cast<int>(value) : 0;
}
