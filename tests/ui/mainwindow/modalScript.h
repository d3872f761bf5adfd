#pragma once
// Drives modal windows from inside their own message loops: a thread timer
// runs the steps in turn while a dialog (and any message box it opens) is
// modal. A step answers true when it is done, false to be tried again at
// the next tick. A script that stalls fails the test and closes everything
// it can find, so a test never hangs.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ownDesktop.h"
#include "platform/win32/wideText.h"

namespace fixture {

class modalScript {
public:
    using step = std::function<bool()>;

    explicit modalScript(std::vector<step> steps) : steps(std::move(steps)) {
        active = this;
        lastProgress = std::chrono::steady_clock::now();
        timer = SetTimer(nullptr, 0, 10, &modalScript::tick);
    }
    ~modalScript() {
        KillTimer(nullptr, timer);
        active = nullptr;
    }
    modalScript(const modalScript&) = delete;
    modalScript& operator=(const modalScript&) = delete;

    bool finished() const { return next == steps.size(); }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        if (active && !active->running) active->advance();
    }

    void advance() {
        running = true;  // a step may open a modal loop that ticks again
        if (next < steps.size() && steps[next]()) {
            ++next;
            lastProgress = std::chrono::steady_clock::now();
        } else if (next < steps.size() && std::chrono::steady_clock::now() - lastProgress > limit) {
            ADD_FAILURE() << "step " << next << " did not finish in time";
            next = steps.size();
            closeEverything();
        }
        running = false;
    }

    // Ends every dialog of this thread, message boxes first.
    static void closeEverything() {
        EnumThreadWindows(GetCurrentThreadId(), endDialog, 0);
    }

    // The enumeration's callback must be stdcall, which a lambda is not on
    // 32-bit Windows.
    static BOOL CALLBACK endDialog(HWND window, LPARAM) {
        EndDialog(window, IDCANCEL);
        return TRUE;
    }

    static inline modalScript* active = nullptr;
    std::vector<step> steps;
    std::size_t next = 0;
    bool running = false;
    UINT_PTR timer = 0;
    std::chrono::steady_clock::time_point lastProgress;
    static constexpr std::chrono::seconds limit{10};
};

inline std::u16string windowText(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return platform::fromWide(text);
}

inline std::u16string windowClass(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return platform::fromWide(name);
}

struct ownedDialogSearch {
    HWND owner;
    HWND found;
};

inline BOOL CALLBACK visitForOwnedDialog(HWND window, LPARAM context) {
    auto* s = reinterpret_cast<ownedDialogSearch*>(context);
    if (GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window) &&
        windowClass(window) == u"#32770") {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible dialog-class window (message box or dialog) owned by owner.
inline HWND findOwnedDialog(HWND owner) {
    ownedDialogSearch s{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), visitForOwnedDialog, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// What a message box showed.
struct boxContent {
    std::u16string caption;
    std::u16string text;
};

// The message box keeps its text in a static control with the id 0xFFFF.
inline boxContent readMessageBox(HWND box) {
    return {windowText(box), windowText(GetDlgItem(box, 0xFFFF))};
}

}  // namespace fixture
