// The command on Windows: the console or a redirected stream, an event to
// wake the main thread, the console control handler, CONIN$ for the
// question, \\?\ paths, the display language, the drives.
#include "cli/commandSystem.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <vector>

#include "cli/questionAnswer.h"
#include "platform/copyFile.h"
#include "platform/text.h"
#include "platform/win32/uniqueHandle.h"
#include "platform/win32/wideText.h"
#include "platform/win32/writeAll.h"

using platform::wide;

const char16_t* const programName = u"tidewren-cli";
const uiText usageTextId = uiText::usageWindows;
const uiText helpTextId = uiText::helpWindows;
const char16_t* const musicFolderSpelling = u"iPod_Control\\Music";

namespace {

// WriteConsoleW is given the text in pieces of this many units.
constexpr std::size_t CONSOLE_PIECE = 8192;

bool isConsoleHandle(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool writeConsole(HANDLE console, const std::u16string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const DWORD piece = static_cast<DWORD>(std::min(CONSOLE_PIECE, text.size() - at));
        DWORD written = 0;
        if (!WriteConsoleW(console, wide(text) + at, piece, &written, nullptr) || written == 0) return false;
        at += written;
    }
    return true;
}

// CreateEventW fails with null, CreateFileW with INVALID_HANDLE_VALUE.
using eventHandle = platform::uniqueHandle<HANDLE, CloseHandle>;

HANDLE openConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

}  // namespace

// ---- the standard streams: UTF-16 to a console; to a file or a pipe the
// console's code page and CRLF, which cmd's type, more and findstr decode
// and Notepad reads a file without a byte-order mark in, or UTF-8 when asked

namespace {

bool utf8Asked = false;
unsigned lostIn = 0;  // the code page that lacked a character written

// A code page that can say, for each character, that it has none for it.
// Some (ISO-2022, UTF-7) refuse the flag; their files get UTF-8.
bool tellsLostCharacters(UINT page) {
    char converted[8];
    BOOL lost = FALSE;
    return WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, L"?", 1, converted, sizeof converted, "?", &lost) > 0;
}

// The console's output code page is what type and more decode with (chcp
// changes it); without a console the system's, which Notepad assumes.
UINT redirectedCodePage() {
    if (utf8Asked) return CP_UTF8;
    UINT page = GetConsoleOutputCP();
    if (page == 0) page = GetACP();
    return page == CP_UTF8 || tellsLostCharacters(page) ? page : CP_UTF8;
}

// Each LF as CRLF, the line end Windows programs read.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

struct encodedText {
    std::string bytes;
    bool lost = false;  // some character became ?
};

// Without best-fit mappings, which would turn characters into others that
// look alike (a fullwidth quote into a quote): what the page lacks is ?.
encodedText inCodePage(std::string_view utf8, UINT page) {
    if (page == CP_UTF8) return {std::string(utf8)};
    const std::u16string text = platform::fromUtf8(utf8);
    if (text.empty()) return {};
    // A line, the help or the list of drives: far below the limit of the
    // int lengths; a text beyond it is not cut short silently.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return {{}, true};
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide(text), length, nullptr, 0, "?", nullptr);
    if (needed <= 0) return {{}, true};
    encodedText out{std::string(static_cast<std::size_t>(needed), '\0')};
    BOOL usedDefault = FALSE;
    const int made = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide(text), length, &out.bytes[0], needed, "?",
                                         &usedDefault);
    if (made != needed) return {{}, true};
    out.lost = usedDefault != FALSE;
    return out;
}

}  // namespace

void writeRedirectedAsUtf8(bool utf8) { utf8Asked = utf8; }

std::optional<unsigned> codePageThatLostCharacters() {
    return lostIn == 0 ? std::nullopt : std::optional<unsigned>(lostIn);
}

struct standardStream::state {
    HANDLE handle;
    bool console;
    UINT codePage;  // of a file or a pipe
};

standardStream::standardStream(which stream) {
    const HANDLE handle = GetStdHandle(stream == which::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    const bool console = isConsoleHandle(handle);
    own.reset(new state{handle, console, console ? 0 : redirectedCodePage()});
}
standardStream::~standardStream() = default;

bool standardStream::isConsole() const { return own->console; }

int standardStream::columns() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (own->console && GetConsoleScreenBufferInfo(own->handle, &info)) {
        const int width = info.srWindow.Right - info.srWindow.Left + 1;
        if (width > 0) return width;
    }
    return 80;
}

bool standardStream::write(std::string_view text) const {
    if (own->handle == nullptr || own->handle == INVALID_HANDLE_VALUE) return false;
    if (own->console) return writeConsole(own->handle, platform::fromUtf8(text));
    const encodedText encoded = inCodePage(withCrLf(text), own->codePage);
    if (encoded.lost) lostIn = own->codePage;
    return platform::writeAll(own->handle, encoded.bytes);
}

// The console of older Windows knows no escape sequences: blanks over the line.
std::string standardStream::lineEraser(int columnsDrawn) const {
    return "\r" + std::string(static_cast<std::size_t>(std::max(columnsDrawn, 0)), ' ') + "\r";
}

// ---- waking the main thread: an auto-reset event

struct wakeSignal::state {
    eventHandle event{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

wakeSignal::wakeSignal() : own(new state) {}
wakeSignal::~wakeSignal() = default;

bool wakeSignal::isOpen() const { return own->event.isSet(); }

void wakeSignal::raise() const { SetEvent(own->event.get()); }

// ---- Ctrl-C and Ctrl-Break. The handler runs on a thread of its own: it
// notes the first press and wakes the main thread; for a second press it
// removes the temporary file of the copy in hand and leaves the event to
// the system's handler, which ends the process at once.

namespace {

HANDLE wakeEvent = nullptr;
std::atomic<int> presses{0};
std::atomic<bool> interrupted{false};

BOOL WINAPI noteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (presses.fetch_add(1) > 0) {
        platform::removeCopyInHand();
        return FALSE;
    }
    interrupted = true;
    SetEvent(wakeEvent);
    return TRUE;
}

}  // namespace

interruptWatch::interruptWatch(const wakeSignal& wake) {
    wakeEvent = wake.own->event.get();
    presses = 0;
    interrupted = false;
    SetConsoleCtrlHandler(noteInterrupt, TRUE);
}

interruptWatch::~interruptWatch() { SetConsoleCtrlHandler(noteInterrupt, FALSE); }

bool interruptWatch::take() { return interrupted.exchange(false); }

// The control handler never runs on the worker.
interruptsHeldBack::interruptsHeldBack() = default;
interruptsHeldBack::~interruptsHeldBack() = default;

// ---- the question on the console

struct questionTerminal::state {
    platform::fileHandle input;
    platform::fileHandle output;
    std::string typed;
};

questionTerminal::questionTerminal(bool wanted) : own(new state) {
    if (!wanted || !isConsoleHandle(GetStdHandle(STD_INPUT_HANDLE))) return;
    own.reset(new state{platform::fileHandle(openConsole(L"CONIN$")), platform::fileHandle(openConsole(L"CONOUT$")), {}});
}

questionTerminal::~questionTerminal() = default;

bool questionTerminal::isOpen() const { return own->input.isSet() && own->output.isSet(); }

void questionTerminal::ask(const std::string& question) {
    own->typed.clear();
    writeConsole(own->output.get(), platform::fromUtf8(question));
}

// The console reads a line at a time, with its own editing and echo.
bool questionTerminal::readAnswer(bool& yes) {
    std::vector<wchar_t> buffer(256);
    DWORD got = 0;
    if (!ReadConsoleW(own->input.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
        // Ctrl-C during the read: the control handler has the say.
        if (GetLastError() == ERROR_OPERATION_ABORTED) return false;
        got = 0;
    }
    if (got > 0) own->typed += platform::toUtf8(platform::fromWide(std::wstring(buffer.data(), got)));
    const std::size_t end = own->typed.find('\n');
    if (got > 0 && end == std::string::npos) return false;
    if (got == 0) abandon();
    yes = got > 0 && isYes(own->typed.substr(0, end));
    return true;
}

void questionTerminal::abandon() { writeConsole(own->output.get(), u"\n"); }

bool waitForNews(const wakeSignal& wake, const questionTerminal& terminal, bool asking, int milliseconds) {
    const HANDLE watched[2] = {wake.own->event.get(), terminal.own->input.get()};
    const DWORD woken = WaitForMultipleObjects(asking ? 2 : 1, watched, FALSE,
                                               milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
    return asking && woken == WAIT_OBJECT_0 + 1;
}

// ---- paths and language

// Absolute, with the \\?\ prefix the Windows program gives the engine too,
// so that long paths reach the file system whole.
std::u16string enginePath(const std::string& path) {
    const std::u16string given = platform::fromUtf8(path);
    if (given.empty()) return {};
    if (given.compare(0, 4, u"\\\\?\\") == 0) return given;
    const DWORD needed = GetFullPathNameW(wide(given), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::vector<wchar_t> full(needed + 1);
    const DWORD length = GetFullPathNameW(wide(given), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return {};
    const std::u16string absolute = platform::fromWide(std::wstring(full.data(), length));
    if (absolute.compare(0, 2, u"\\\\") == 0) return u"\\\\?\\UNC\\" + absolute.substr(2);
    return u"\\\\?\\" + absolute;
}

// E: alone would be the working folder on E:; a user means the drive.
std::u16string deviceRoot(const std::string& device) {
    const bool driveOnly = device.size() == 2 && device[1] == ':' &&
                           ((device[0] >= 'A' && device[0] <= 'Z') || (device[0] >= 'a' && device[0] <= 'z'));
    return enginePath(driveOnly ? device + "\\" : device);
}

uiLanguage userLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? uiLanguage::japanese : uiLanguage::english;
}

// ---- the system's messages, in the language asked for: a Windows without
// that language's messages answers ERROR_RESOURCE_LANG_NOT_FOUND, which is
// no message in the language.

std::u16string systemMessage(int error, uiLanguage language) {
    const WORD languageId = language == uiLanguage::japanese ? MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)
                                                            : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    wchar_t buffer[512];
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, static_cast<DWORD>(error), languageId, buffer, ARRAYSIZE(buffer), nullptr);
    std::u16string message = platform::fromWide(std::wstring(buffer, length));
    while (!message.empty() && (message.back() == u' ' || message.back() == u'\r' || message.back() == u'\n'))
        message.pop_back();
    return message;
}

// ---- the output folder

int makeOutputFolder(const std::u16string& path) {
    return CreateDirectoryW(wide(path), nullptr) ? 0 : static_cast<int>(GetLastError());
}

// Gone again when closed, so nothing is left even if the process ends here.
int tryWritingInto(const std::u16string& folder) {
    const std::u16string probe = folder + (folder.back() == u'\\' ? u"" : u"\\") + u".tidewren-probe-" +
                                 platform::decimal(GetCurrentProcessId());
    const platform::fileHandle file(CreateFileW(wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                                nullptr));
    return file.isSet() ? 0 : static_cast<int>(GetLastError());
}
