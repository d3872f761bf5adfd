#pragma once
// A catalogue that notes what the run tells it: the copies placed (by their
// paths below the output folder) and whether the run asked for the missing
// tracks, which only a walk that saw every file may do.
#include <string>
#include <vector>

#include "engine/trackCatalog.h"
#include "metadata/trackFields.h"

class recordingCatalog : public trackCatalog {
public:
    void fileFound(const std::u16string& relativePath) override { found.push_back(relativePath); }
    trackFields namesFor(const readerBase& own) override { return fieldsOf(own); }
    void placed(const fileReport& file, const readerBase&) override { copies.push_back(file.copyPath); }
    void folderUnreadable(const std::u16string& relativePath) override { unreadable.push_back(relativePath); }
    std::vector<missingTrack> reportMissing() override {
        askedForMissing = true;
        return {};
    }

    std::vector<std::u16string> found, copies, unreadable;
    bool askedForMissing = false;
};
