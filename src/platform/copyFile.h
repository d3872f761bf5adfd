#pragma once
// Copies as the transfer writes them: beside the destination under a
// temporary name of this program's own ("<name>.partial-<process>-<n>"),
// put in place only when whole, and put in place without replacing a file
// unless replacing is what was meant. A copy that fails or is interrupted
// never leaves half a file under a real name, and never costs an earlier
// copy.
#include <cstdint>
#include <memory>
#include <string>

#include "readableFile.h"

namespace platform {

// A file opened for writing at offsets.
class writableFile {
public:
    writableFile();
    ~writableFile();  // closes without asking how the close went
    writableFile(const writableFile&) = delete;
    writableFile& operator=(const writableFile&) = delete;

    // An existing regular file, for writing into it; never through a link.
    bool openExisting(const std::u16string& path);
    bool isOpen() const;
    bool writeAt(std::uint64_t offset, const void* data, std::size_t count);
    bool setTimes(const fileTimes& times);
    // False when the system reports a write that failed late (a full disk,
    // a network share) only as a failed close.
    bool close();
    // As readableFile::lastError.
    int lastError() const { return failure; }

private:
    friend struct copyAccess;
    friend class partialCopy;
    struct native;
    std::unique_ptr<native> opened;
    int failure = 0;
};

// Where a copy stopped short.
enum class copySide { none, source, destination };

struct copyOutcome {
    std::uint64_t copied = 0;  // bytes from the offset on that arrived whole
    copySide failed = copySide::none;
    int error = 0;  // the system's error number of the failed side
};

// Copies source's bytes from offset up to end into destination at the same
// offsets, by the fastest road the platform has (the kernel's own copy
// where it can); stops at the first failure or at the end of the file.
copyOutcome copyRange(readableFile& source, writableFile& destination, std::uint64_t offset, std::uint64_t end);

// How a finished copy is put in place.
enum class placing {
    asNew,      // only where nothing of the name exists
    replacing,  // over the file of the name (the user said so)
};

enum class placeResult {
    placed,
    nameTaken,  // asNew, and something of that name is there: the copy waits for another name
    failed,     // the temporary file is gone
};

// One copy on its way: its temporary file beside the destination. While it
// exists, its name is the one that removeCopyInHand removes.
class partialCopy {
public:
    partialCopy();
    ~partialCopy();  // discards a copy that was not placed
    partialCopy(const partialCopy&) = delete;
    partialCopy& operator=(const partialCopy&) = delete;

    // Creates the temporary file beside destination.
    bool create(const std::u16string& destination);
    writableFile& file() { return written; }
    // Closes the file (false and the temporary file gone when the close
    // fails), then puts it in place under destination, in its folder.
    placeResult place(const std::u16string& destination, placing how);
    void discard();
    // The system's error of the last failure.
    int lastError() const { return failure; }

private:
    writableFile written;
    std::u16string temporary;
    int failure = 0;
};

// Removes the temporary file of the copy in hand, if there is one. Safe in
// a signal handler or a console control handler: what a second Ctrl-C
// calls before the process ends.
void removeCopyInHand();

// Removes the temporary files of this program that a run which is no longer
// running left in folder (a killed run's, or one whose computer went off);
// only names of that pattern, only files.
void removeStalePartials(const std::u16string& folder);

}  // namespace platform
