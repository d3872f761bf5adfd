// manifest-architecture EXE: reads the manifest that
// EXE carries, as the loader finds it (resource 1 of type RT_MANIFEST), and
// the machine its PE header names, and fails unless the processor that the
// program's own assemblyIdentity names is that machine's ("x86" for i386,
// "amd64" for x86-64) or "*". Windows refuses to start a program whose
// manifest names another processor. An exe without a manifest fails too.
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/uniqueHandle.h"
#include "platform/win32/uniqueHandle.h"

namespace {

using moduleHandle = platform::uniqueHandle<HMODULE, FreeLibrary>;

void print(const std::string& line) {
    const std::string withBreak = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), withBreak.data(), static_cast<DWORD>(withBreak.size()), &written,
              nullptr);
}

std::string utf8(const std::wstring& text) {
    std::string out(text.size() * 3, '\0');
    out.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                            out.data(), static_cast<int>(out.size()), nullptr,
                                                            nullptr)));
    return out;
}

// The Machine field of the PE header; 0 when the file is no PE image.
WORD machineOf(const std::wstring& path) {
    const platform::fileHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return 0;
    unsigned char header[4096] = {};
    DWORD read = 0;
    if (!ReadFile(file.get(), header, sizeof header, &read, nullptr) || read < 0x40) return 0;
    const std::uint32_t peAt = header[0x3c] | header[0x3d] << 8 | header[0x3e] << 16 | static_cast<std::uint32_t>(header[0x3f]) << 24;
    if (header[0] != 'M' || header[1] != 'Z' || peAt > read - 6) return 0;
    if (std::string(reinterpret_cast<const char*>(header) + peAt, 4) != std::string("PE\0\0", 4)) return 0;
    return static_cast<WORD>(header[peAt + 4] | header[peAt + 5] << 8);
}

const char* processorOf(WORD machine) {
    switch (machine) {
    case IMAGE_FILE_MACHINE_I386: return "x86";
    case IMAGE_FILE_MACHINE_AMD64: return "amd64";
    default: return "";
    }
}

bool readManifest(const std::wstring& path, std::string& manifest) {
    const moduleHandle module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) return false;
    HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    HGLOBAL loaded = found ? LoadResource(module.get(), found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    manifest.assign(static_cast<const char*>(bytes), SizeofResource(module.get(), found));
    return true;
}

// The value of processorArchitecture in the program's own assemblyIdentity,
// the first one outside a <dependency>; "?" when it names none.
std::string namedProcessor(const std::string& manifest) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t identity = manifest.find("<assemblyIdentity", at);
        if (identity == std::string::npos) return "?";
        const std::size_t dependency = manifest.find("<dependency", at);
        if (dependency < identity) {
            at = manifest.find("</dependency>", dependency);
            if (at == std::string::npos) return "?";
            continue;
        }
        const std::string element = manifest.substr(identity, manifest.find('>', identity) - identity);
        const std::size_t attribute = element.find("processorArchitecture=");
        if (attribute == std::string::npos) return "?";
        const std::size_t open = attribute + 22;
        if (open >= element.size()) return "?";
        const std::size_t close = element.find(element[open], open + 1);
        return close == std::string::npos ? "?" : element.substr(open + 1, close - open - 1);
    }
}

bool sameProcessor(const std::string& named, const std::string& machine) {
    return named == "*" || (!machine.empty() && lstrcmpiA(named.c_str(), machine.c_str()) == 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        print("usage: manifest-architecture EXE");
        return 2;
    }
    const std::wstring path = argv[1];
    const WORD machine = machineOf(path);
    const std::string processor = processorOf(machine);
    if (processor.empty()) {
        print(utf8(path) + ": not an x86 or x86-64 program (machine " + std::to_string(machine) + ")");
        return 1;
    }
    std::string manifest;
    if (!readManifest(path, manifest)) {
        print(utf8(path) + ": machine " + processor + ", no manifest");
        return 1;
    }
    const std::string named = namedProcessor(manifest);
    print(utf8(path) + ": machine " + processor + ", manifest " + named);
    return sameProcessor(named, processor) ? 0 : 1;
}
