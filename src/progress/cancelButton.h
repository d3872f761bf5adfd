#pragma once
// The progress dialog's キャンセル button. It is the default button, so Enter
// cancels; but the Enter that started the run, held down or pressed twice in
// haste, must not cancel that same run. Key presses that repeat a key already
// down, or that were made before the dialog opened, are swallowed here before
// the dialog manager can turn them into a click.
#include <windows.h>

#include "window/controls.h"

class cancelButtonControl : public buttonControl {
public:
    using buttonControl::buttonControl;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The message time (GetTickCount) at which the dialog opened.
    DWORD openedAt = 0;
};

// True for a key press that is not the user's answer to the open dialog: an
// auto-repeat of a held key, or one made before openedAt.
bool isStaleKeyPress(UINT message, LPARAM flags, DWORD time, DWORD openedAt);
