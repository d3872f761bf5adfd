/*
 * Runs replacementFile's open, write and commit in order, stopping at the first failure.
 */
#include "wholeFile.h"

namespace platform {

bool replaceFileWith(const std::u16string& path, std::string_view bytes) {
    replacementFile file;
    if (!file.open(path)) return false;
    return file.write(bytes) && file.commit();
}

}  // namespace platform
