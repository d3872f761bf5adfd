#pragma once
// Device contexts held for one measurement: released (or restored) on every
// path out of the scope.
#include <windows.h>

#include <string>

#include "platform/win32/uniqueHandle.h"

// A context from GetDC goes back with ReleaseDC, to the window it came from.
void releaseWindowDC(HDC dc);

class windowDC {
public:
    explicit windowDC(HWND window) : dc(GetDC(window)) {}
    HDC handle() const { return dc.get(); }

private:
    platform::uniqueHandle<HDC, releaseWindowDC> dc;
};

// Saves the state of a context (selected font and the like) and puts it back.
class savedDCState {
public:
    explicit savedDCState(HDC dc) : dc(dc), state(dc ? SaveDC(dc) : 0) {}
    ~savedDCState() {
        if (state) RestoreDC(dc, state);
    }
    savedDCState(const savedDCState&) = delete;
    savedDCState& operator=(const savedDCState&) = delete;

private:
    HDC dc;
    int state;
};

// Width and height of the whole text in the context's current font; 0 × 0
// when it cannot be measured.
SIZE textExtent(HDC dc, const std::u16string& text);
