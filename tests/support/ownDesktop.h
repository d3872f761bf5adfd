#pragma once
// Windows tests that need the focus or the keyboard.
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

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

// Runs work on a new thread that has moved to a desktop of its own first (a
// thread that has made a window cannot move). False when it could not move;
// work then does not run.
inline bool runOnOwnDesktop(const std::function<void()>& work) {
    bool moved = false;
    std::thread thread([&] {
        moved = useOwnDesktop();
        if (moved) work();
    });
    thread.join();
    return moved;
}

}  // namespace fixture
