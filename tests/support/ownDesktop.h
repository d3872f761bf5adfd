#pragma once
// Windows tests that need the focus or the keyboard.
#include <windows.h>

#include <string>

namespace fixture {

// Puts the calling thread on a desktop of its own before it makes any
// window. The foreground window, the focus and the keyboard's input are kept
// per desktop, so test programs running side by side cannot take the focus
// (or a key press) from each other.
inline bool useOwnDesktop() {
    const std::wstring name = L"tidewren-test-" + std::to_wstring(GetCurrentProcessId());
    HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    return desktop && SetThreadDesktop(desktop);
}

}  // namespace fixture
