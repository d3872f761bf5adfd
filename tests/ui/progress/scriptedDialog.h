#pragma once
// Drives a real dialog from inside its own modal loop: each step runs as a
// posted message, after everything queued before it, so input a step posts
// is handled before the next step looks. The first step is queued when the
// window initialises, ahead of anything else posted to it.
#include <windows.h>

#include <functional>
#include <vector>

constexpr UINT WM_NEXT_STEP = WM_APP + 50;

template <class dialog>
class scriptedDialog : public dialog {
public:
    using dialog::dialog;

    std::vector<std::function<void(scriptedDialog&)>> steps;
    // Called after the dialog itself has handled a message.
    std::function<void(scriptedDialog&, UINT)> afterMessage;
    // What the dialog answered to WM_INITDIALOG: 1 asks the dialog manager
    // to focus the first tab stop.
    LRESULT initAnswer = -1;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITDIALOG) {
            next = 0;  // every run plays the steps from the start
            if (!steps.empty()) PostMessageW(window, WM_NEXT_STEP, 0, 0);
        }
        if (message == WM_NEXT_STEP) {
            runStep(window);
            return 1;
        }
        const LRESULT result = dialog::windowProc(window, message, wParam, lParam);
        if (message == WM_INITDIALOG) initAnswer = result;
        if (afterMessage) afterMessage(*this, message);
        return result;
    }

private:
    void runStep(HWND window) {
        const size_t index = next++;
        if (index >= steps.size()) return;
        steps[index](*this);
        if (next < steps.size() && IsWindow(window)) PostMessageW(window, WM_NEXT_STEP, 0, 0);
    }

    size_t next = 0;
};
