#include "progress/cancelButton.h"

LRESULT cancelButtonControl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog manager asks before it acts on a key; wanting the message
    // keeps it from acting, and the key then arrives here, to be dropped.
    if (message == WM_GETDLGCODE && lParam) {
        const MSG& key = *reinterpret_cast<const MSG*>(lParam);
        if (guard.dropsKeyPress(key.message, key.lParam, key.time)) return DLGC_WANTMESSAGE;
    }
    if (guard.dropsKeyPress(message, lParam, GetMessageTime())) return 0;
    return buttonControl::windowProc(window, message, wParam, lParam);
}
