#pragma once
// The destinations the tracks of one transfer have taken, copied or kept.
// Two tracks whose metadata give the same name must not land on one file:
// the second would replace the first's copy, or be skipped for it, while
// both were reported done. Only a 64-bit digest of each path is kept, so
// a whole iPod costs a few hundred kilobytes at most.
#include <string>

#include "digestSet.h"

class claimedNames {
public:
    bool contains(const std::u16string& path) const;
    void add(const std::u16string& path);

private:
    digestSet digests;
};
