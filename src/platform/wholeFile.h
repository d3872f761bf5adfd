#pragma once
// Files this program writes in one piece (playlists, the library tables):
// written under a temporary name beside the target and renamed over it, so
// a failed write keeps the earlier file and never leaves half a one.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// One such file, written piece by piece: the target is replaced only when
// the file is committed. Closing it uncommitted (or a failed write, or
// ending the program) leaves the target as it was; the temporary file is
// removed, except by a killed process, whose temporary keeps the pattern
// "<target>.partial-<number>-<number>" that a later run can tell as its own.
class replacementFile {
public:
    replacementFile();
    ~replacementFile();
    replacementFile(const replacementFile&) = delete;
    replacementFile& operator=(const replacementFile&) = delete;
    replacementFile(replacementFile&&) noexcept;
    replacementFile& operator=(replacementFile&&) noexcept;  // discards what this one had open

    // Creates the temporary file beside target; false when it cannot.
    bool open(const std::u16string& target);
    bool isOpen() const;
    // Appends bytes (unbuffered: callers gather their pieces); false when
    // the disk refused them, and then the file can only be discarded.
    bool write(std::string_view bytes);
    // Closes the temporary file and renames it over the target; false, with
    // the target as it was, when either fails.
    bool commit();
    // Closes and removes the temporary file.
    void discard();
    // The system's error of the last open, write or commit that failed; 0
    // for none.
    int lastError() const { return failure; }

private:
    bool failed(int error) {
        failure = error;
        return false;
    }

    struct native;
    std::unique_ptr<native> opened;
    int failure = 0;
};

// Replaces (or creates) the file path with exactly bytes; false when it
// could not, and then path is as it was.
bool replaceFileWith(const std::u16string& path, std::string_view bytes);

}  // namespace platform
