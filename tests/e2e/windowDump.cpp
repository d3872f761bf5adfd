// window-dump CAPTION: prints, as UTF-8, what the top-level windows with
// exactly that caption show, so a test outside the program can read them:
//   window <handle> owner <handle>
//   <depth> <class> <visible 0|1> <text>        one line per descendant
//   <depth> rect <x> <y> <width> <height>        after each descendant: its place
//                                                in the top-level window
//   <depth> item <text>                          one line per list box entry
//   focus <class> <text>                         the control with the keyboard focus
// Exit code 0 when at least one window matched, 1 otherwise.
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Line breaks inside a text would split its record.
std::wstring oneLine(std::wstring text) {
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n') c = L'|';
    return text;
}

// Asked with WM_GETTEXT: GetWindowTextW would give only the creation text
// of another process's edit field or combo box, not what it shows now.
std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return {};
    text.resize(copied);
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

void print(const std::string& line) {
    const std::string withBreak = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), withBreak.data(), static_cast<DWORD>(withBreak.size()), &written,
              nullptr);
}

std::string hex(const void* handle) {
    char text[32];
    wsprintfA(text, "%p", handle);
    return text;
}

void printListItems(HWND list, int depth) {
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        print(std::to_string(depth) + " item " + utf8(oneLine(item)));
    }
}

void printRect(HWND control, HWND topLevel, int depth) {
    RECT outer{}, inner{};
    GetWindowRect(topLevel, &outer);
    GetWindowRect(control, &inner);
    print(std::to_string(depth) + " rect " + std::to_string(inner.left - outer.left) + " " +
          std::to_string(inner.top - outer.top) + " " + std::to_string(inner.right - inner.left) + " " +
          std::to_string(inner.bottom - inner.top));
}

void printChildren(HWND parent, HWND topLevel, int depth) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring name = className(child);
        print(std::to_string(depth) + " " + utf8(name) + " " + (IsWindowVisible(child) ? "1" : "0") + " " +
              utf8(oneLine(windowText(child))));
        printRect(child, topLevel, depth);
        if (lstrcmpiW(name.c_str(), L"ListBox") == 0) printListItems(child, depth + 1);
        printChildren(child, topLevel, depth + 1);
    }
}

struct search {
    std::wstring caption;
    int found = 0;
};

BOOL CALLBACK visit(HWND window, LPARAM context) {
    auto* s = reinterpret_cast<search*>(context);
    if (!IsWindowVisible(window) || windowText(window) != s->caption) return TRUE;
    ++s->found;
    print("window " + hex(window) + " owner " + hex(GetWindow(window, GW_OWNER)));
    printChildren(window, window, 1);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui) && gui.hwndFocus &&
        IsChild(window, gui.hwndFocus))
        print("focus " + utf8(className(gui.hwndFocus)) + " " + utf8(oneLine(windowText(gui.hwndFocus))));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        print("usage: window-dump CAPTION");
        return 2;
    }
    search s{argv[1]};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&s));
    return s.found > 0 ? 0 : 1;
}
