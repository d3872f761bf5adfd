/*
 * Keeps a window and its object pointing at each other: bind stores the handle in the object and
 * the object in GWLP_USERDATA, and unbind clears both. setText works before and after binding,
 * since the stored text is kept either way.
 */
#include "window/windowBase.h"

#include <vector>

#include "platform/win32/wideText.h"

std::u16string windowBase::className() const { return u"DIALOG"; }

bool windowBase::setText(const std::u16string& newText) {
    text = newText;
    if (!attached) return true;
    return SetWindowTextW(hwnd, platform::wide(text)) != 0;
}

void windowBase::bind(HWND window) {
    hwnd = window;
    attached = true;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// A destroyed window's handle may be given to another window later; an
// orphaned object must not reach that one.
void windowBase::unbind() {
    // Needs the old handle, so it comes before hwnd is cleared.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    hwnd = nullptr;
    attached = false;
}

std::u16string getText(const windowBase& control, int maximumCount) {
    if (maximumCount <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(maximumCount), L'\0');
    GetWindowTextW(control.hwnd, buffer.data(), maximumCount);
    return platform::fromWide(buffer.data());
}

bool clearText(const windowBase& control) { return SetWindowTextW(control.hwnd, L"") != 0; }
