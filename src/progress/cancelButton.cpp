#include "progress/cancelButton.h"

namespace {

constexpr LPARAM KEY_WAS_DOWN = 0x40000000;  // the key's previous state, bit 30

}  // namespace

bool isStaleKeyPress(UINT message, LPARAM flags, DWORD time, DWORD openedAt) {
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return false;
    // Message times wrap after 49.7 days; their difference does not.
    return (flags & KEY_WAS_DOWN) != 0 || static_cast<LONG>(time - openedAt) < 0;
}

LRESULT cancelButtonControl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog manager asks before it acts on a key; wanting the message
    // keeps it from acting, and the key then arrives here, to be dropped.
    if (message == WM_GETDLGCODE && lParam) {
        const MSG& key = *reinterpret_cast<const MSG*>(lParam);
        if (isStaleKeyPress(key.message, key.lParam, key.time, openedAt)) return DLGC_WANTMESSAGE;
    }
    if (isStaleKeyPress(message, lParam, GetMessageTime(), openedAt)) return 0;
    return buttonControl::windowProc(window, message, wParam, lParam);
}
