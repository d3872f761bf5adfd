/*
 * Reads the kernel's mount table and its list of file system types that need no device. Each
 * mountinfo line is split at blanks first and unescaped afterwards, so that a blank inside a path
 * cannot break the fields apart. Lines that do not parse are skipped, and a file that cannot be
 * opened gives an empty list.
 */
#include "mountTable.h"

#include <algorithm>
#include <fstream>

namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        // Without a further blank, find gives npos and min turns it into the line's end. Runs of
        // blanks make no empty fields.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The kernel writes blank, tab, newline and backslash in paths as \ooo.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && isOctalDigit(text[i + 1]) &&
            isOctalDigit(text[i + 2]) && isOctalDigit(text[i + 3])) {
            // A blank arrives as \040: 0 * 64 + 4 * 8 + 0 = 32.
            out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// id parent major:minor root mount-point options [optional...] - type source super-options
bool parseMountInfoLine(std::string_view line, mountEntry& entry) {
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() < 7) return false;
    // The number of optional fields varies, so the type is found from the "-". The search starts
    // at field 6 so that a mount point named "-" is not taken for it.
    const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
    if (separator == fields.end() || separator + 1 == fields.end()) return false;
    entry.device = std::string(fields[2]);
    entry.root = unescape(fields[3]);
    entry.mountPoint = unescape(fields[4]);
    entry.fileSystem = unescape(*(separator + 1));
    return true;
}

std::vector<mountEntry> readMountTable(const std::string& procRoot) {
    std::vector<mountEntry> mounts;
    std::ifstream table(procRoot + "/self/mountinfo");
    std::string line;
    mountEntry entry;
    while (std::getline(table, line)) {
        if (parseMountInfoLine(line, entry)) mounts.push_back(entry);
    }
    return mounts;
}

std::vector<std::string> deviceLessFileSystems(const std::string& procRoot) {
    std::vector<std::string> types;
    std::ifstream list(procRoot + "/filesystems");
    std::string line;
    while (std::getline(list, line)) {
        const std::size_t tab = line.find('\t');
        // "nodev", tab, "proc" gives "proc"; a line that starts with the tab has an empty first
        // part and is left out.
        if (tab != std::string::npos && line.compare(0, tab, "nodev") == 0) types.push_back(line.substr(tab + 1));
    }
    return types;
}
