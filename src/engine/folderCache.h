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
    // The folder exists afterwards, unless it could not be made (the copy
    // into it then fails). Its parent must exist already. sweep: a folder
    // found there already loses the temporary files an earlier run that
    // was killed left in it.
    void make(const std::u16string& folder, const std::u16string& parent, bool sweep = false);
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
};
