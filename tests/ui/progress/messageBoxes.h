#pragma once
// Finding, reading and answering message boxes in tests.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/wideText.h"

struct shownBox {
    HWND owner;
    std::u16string caption;
    std::u16string text;
    std::vector<int> buttons;  // identifiers of the buttons it offers
};

// The text control of a message box.
constexpr int MESSAGE_BOX_TEXT_ID = 0xFFFF;

inline std::u16string textOf(HWND window) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return platform::fromWide(buffer);
}

inline bool isDialogWindow(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring(name) == L"#32770";
}

struct ownedBoxSearch {
    HWND owner;
    HWND found;
};

// The callback of the enumeration must be stdcall, which a lambda is not on
// 32-bit Windows.
inline BOOL CALLBACK visitForOwnedBox(HWND window, LPARAM raw) {
    auto* s = reinterpret_cast<ownedBoxSearch*>(raw);
    if (isDialogWindow(window) && GetWindow(window, GW_OWNER) == s->owner &&
        GetDlgItem(window, MESSAGE_BOX_TEXT_ID) && IsWindowVisible(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// The visible message box owned by owner among the windows of one thread.
inline HWND findOwnedBox(DWORD threadId, HWND owner) {
    ownedBoxSearch state{owner, nullptr};
    EnumThreadWindows(threadId, visitForOwnedBox, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

inline shownBox readBox(HWND box) {
    shownBox shown{GetWindow(box, GW_OWNER), textOf(box), textOf(GetDlgItem(box, MESSAGE_BOX_TEXT_ID)), {}};
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
        HWND button = GetDlgItem(box, id);
        if (button && IsWindowVisible(button)) shown.buttons.push_back(id);
    }
    return shown;
}

// While it lives, answers with OK every message box that a window of this
// thread (the owner the test names) opens, and keeps what each one said.
// Works from a thread timer, which the box's own modal loop serves.
class messageBoxCloser {
public:
    explicit messageBoxCloser(std::function<HWND()> owner) : owner(std::move(owner)) {
        active = this;
        timer = SetTimer(nullptr, 0, 10, &messageBoxCloser::tick);
    }
    ~messageBoxCloser() {
        KillTimer(nullptr, timer);
        active = nullptr;
    }
    messageBoxCloser(const messageBoxCloser&) = delete;
    messageBoxCloser& operator=(const messageBoxCloser&) = delete;

    std::vector<shownBox> boxes;

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!active) return;
        HWND owner = active->owner();
        if (!owner) return;
        if (HWND box = findOwnedBox(GetCurrentThreadId(), owner)) {
            active->boxes.push_back(readBox(box));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }

    static inline messageBoxCloser* active = nullptr;
    std::function<HWND()> owner;
    UINT_PTR timer;
};
