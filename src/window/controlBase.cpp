/*
 * Creates a child window, redirects its messages to the object behind it and hands each one on to
 * the class's former procedure. create swaps in controlProc, then sends WM_ATTACH_OBJECT with the
 * object's address. From then on GWLP_USERDATA leads from the window to the object, until
 * WM_NCDESTROY or the destructor unbinds them.
 */
#include "window/controlBase.h"

#include "platform/win32/wideText.h"

controlBase::~controlBase() {
    if (!attached) return;
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    unbind();
}

LRESULT controlBase::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(previousProc, window, message, wParam, lParam);
}

int controlBase::create(windowBase* parentObject) {
    if (parentObject) {
        parentHwnd = parentObject->hwnd;
        parent = parentObject;
    }
    const std::u16string name = className();
    HWND window = CreateWindowExW(exStyle, platform::wide(name), platform::wide(text), style, x, y, cx,
                                  cy, parentHwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                  instance, nullptr);
    if (!window) return 0;
    previousProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    const bool subclassed =
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&controlProc)) != 0;
    // Sent after previousProc is stored, because controlProc binds the object and windowProc then
    // forwards this very message to previousProc.
    SendMessageW(window, WM_ATTACH_OBJECT, 0, reinterpret_cast<LPARAM>(this));
    return previousProc && subclassed ? 1 : 0;
}

LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = reinterpret_cast<windowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!object) {
        if (message != WM_ATTACH_OBJECT || lParam == 0) return 0;
        object = reinterpret_cast<windowBase*>(lParam);
        object->bind(window);
    }
    const LRESULT result = object->windowProc(window, message, wParam, lParam);
    // Unbound only after windowProc has run, which still needs the object.
    if (message == WM_NCDESTROY) object->unbind();
    return result;
}
