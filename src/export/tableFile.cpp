/*
 * Charges the pieces of a table to a byte budget and gathers them in a buffer that goes to a
 * temporary file, put in place by commit.
 */
#include "tableFile.h"

#include "platform/fileSystem.h"

bool tableBudget::take(std::uint64_t bytes) {
    // Testing bytes first keeps limit() - bytes from wrapping below zero.
    if (cut || bytes > bound.limit() || used > bound.limit() - bytes) {
        cut = true;
        return false;
    }
    used += bytes;
    return true;
}

bool tableFile::open(const std::u16string& path) {
    target = path;
    broken = !file.open(path);
    buffer.clear();
    return !broken;
}

bool tableFile::flush() {
    if (!broken && !buffer.empty()) broken = !file.write(buffer);
    buffer.clear();
    return !broken;
}

void tableFile::write(std::string_view piece) {
    if (broken) return;
    // Earlier pieces go out first, so a large piece written directly still lands after them.
    if (buffer.size() + piece.size() > BUFFER_BYTES && !flush()) return;
    if (piece.size() >= BUFFER_BYTES)
        broken = !file.write(piece);
    else
        buffer += piece;
}

bool tableFile::add(std::string_view piece) {
    if (!budget.take(piece.size())) return false;
    write(piece);
    return true;
}

bool tableFile::commit(earlierTables earlier) {
    if (!file.isOpen()) return false;
    if (!flush()) {
        file.discard();
        return false;
    }
    if (earlier == earlierTables::keep && platform::exists(target)) {
        // An earlier file that is kept counts as success.
        file.discard();
        return true;
    }
    return file.commit();
}
