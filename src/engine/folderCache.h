#pragma once
// The destination folders one transfer has seen, so that most tracks cost
// no status call for their folders: an album's second track finds its
// folder here. A folder this run made holds nothing but this run's copies,
// whose names claimedNames knows: nothing else can be in a new copy's way.
#include <string>
#include <unordered_map>

class folderCache {
public:
    // The folder exists afterwards, unless it could not be made (the copy
    // into it then fails). Its parent must exist already. sweep: a folder
    // found there already loses the temporary files an earlier run that
    // was killed left in it.
    void make(const std::u16string& folder, const std::u16string& parent, bool sweep = false);
    bool isKnown(const std::u16string& folder) const { return folders.count(folder) != 0; }
    // Made by this transfer: only its own copies lie inside.
    bool isNew(const std::u16string& folder) const;

    // False for a run that writes nothing (a dry run): a missing folder is
    // then one the run would make, and none is swept.
    bool writes = true;

private:
    std::unordered_map<std::u16string, bool> folders;  // made by this transfer
};
