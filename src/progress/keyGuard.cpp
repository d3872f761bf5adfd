#include "progress/keyGuard.h"

namespace {

constexpr LPARAM KEY_WAS_DOWN = 0x40000000;  // the key's previous state, bit 30

// Message times wrap after 49.7 days; their difference does not.
bool isBefore(DWORD time, DWORD limit) { return static_cast<LONG>(time - limit) < 0; }

// The filter of the calling thread: the hook procedure has no context of its own.
thread_local keyGuard* threadGuard = nullptr;

}  // namespace

keyGuard::keyGuard(DWORD openedAt, DWORD settleTime) : quietFrom(openedAt + settleTime), settleTime(settleTime) {}

keyGuard keyGuard::fromNow() { return keyGuard(GetTickCount(), GetDoubleClickTime()); }

bool keyGuard::dropsKeyPress(UINT message, LPARAM flags, DWORD time) {
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return false;
    if ((flags & KEY_WAS_DOWN) == 0 && !isBefore(time, quietFrom)) return false;
    if (isBefore(quietFrom, time + settleTime)) quietFrom = time + settleTime;
    return true;
}

staleKeyFilter::staleKeyFilter(keyGuard guard)
    : guard(guard), hook(SetWindowsHookExW(WH_GETMESSAGE, onMessage, nullptr, GetCurrentThreadId())) {
    threadGuard = &this->guard;
}

staleKeyFilter::~staleKeyFilter() {
    hook.reset();
    threadGuard = nullptr;
}

// Called for each message the thread takes from its queue; one that is
// only peeked at comes back, and is judged when it is taken.
LRESULT CALLBACK staleKeyFilter::onMessage(int code, WPARAM removal, LPARAM message) {
    if (code == HC_ACTION && removal == PM_REMOVE && threadGuard) {
        MSG& taken = *reinterpret_cast<MSG*>(message);
        if (threadGuard->dropsKeyPress(taken.message, taken.lParam, taken.time)) taken.message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removal, message);
}
