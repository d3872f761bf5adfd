#pragma once
// Key presses that are not the user's answer to a window that has just
// appeared. Enter started the run: held down, it repeats into whatever
// window comes next; pressed twice in haste, its second press lands there
// too. Neither may cancel the run or answer its overwrite question.
#include <windows.h>

#include "platform/uniqueHandle.h"

// One window's view of the keyboard since it appeared. A press answers it
// only once the keys that went before have stopped: it is no auto-repeat,
// and it comes a settle time after the window appeared and after every
// press dropped so far (so a burst of presses is dropped whole).
class keyGuard {
public:
    keyGuard() = default;
    // openedAt: the message time (GetTickCount) at which the window
    // appeared; settleTime in milliseconds.
    keyGuard(DWORD openedAt, DWORD settleTime);
    // The system's double-click time, the span within which two presses
    // are one doubled action.
    static keyGuard fromNow();

    // True for a key press (WM_KEYDOWN, WM_SYSKEYDOWN) that is not an
    // answer, which then holds off the next one too. Releases and other
    // messages are never dropped.
    bool dropsKeyPress(UINT message, LPARAM flags, DWORD time);

private:
    DWORD quietFrom = 0;  // presses before this message time are dropped
    DWORD settleTime = 0;
};

// While it lives, the calling thread's key presses that the guard drops
// become WM_NULL before any of its windows, or their dialog manager, sees
// them: for a window whose modal loop is not this program's own (a message
// box). One per thread at a time.
class staleKeyFilter {
public:
    explicit staleKeyFilter(keyGuard guard);
    ~staleKeyFilter();
    staleKeyFilter(const staleKeyFilter&) = delete;
    staleKeyFilter& operator=(const staleKeyFilter&) = delete;

private:
    static LRESULT CALLBACK onMessage(int code, WPARAM removal, LPARAM message);

    keyGuard guard;
    platform::uniqueHandle<HHOOK, UnhookWindowsHookEx> hook;
};
