#pragma once
// The destination folders one transfer has seen, so that most tracks cost
// no status call for their folders: an album's second track finds its
// folder here. A folder this run made holds nothing but this run's copies,
// whose names claimedNames knows: nothing else can be in a new copy's way.
// The folders are known by digests of their paths (digestSet), so that a
// library of twenty thousand albums keeps no copy of their paths.
#include <string>

#include "digestSet.h"

class folderCache {
public:
    // True when the folder exists afterwards; false when it could not be
    // made (the copy into it then fails, for failure()'s reason). Its
    // parent must exist already. sweep: a folder found there already loses
    // the temporary files an earlier run that was killed left in it.
    bool make(const std::u16string& folder, const std::u16string& parent, bool sweep = false);
    // The system's error number of the last folder that could not be made:
    // why a copy into it fails (a full disk), where the copy itself would
    // only find its folder missing.
    int failure() const { return lastFailure; }
    bool isKnown(const std::u16string& folder) const { return known.contains(digestOf(folder)); }
    // Made by this transfer: only its own copies lie inside.
    bool isNew(const std::u16string& folder) const { return made.contains(digestOf(folder)); }

    // False for a run that writes nothing (a dry run): a missing folder is
    // then one the run would make, and none is swept.
    bool writes = true;

private:
    static std::uint64_t digestOf(const std::u16string& folder);
    void note(std::uint64_t folder, bool isNew);

    digestSet known;  // made or found by this transfer
    digestSet made;   // made by it
    int lastFailure = 0;
};
