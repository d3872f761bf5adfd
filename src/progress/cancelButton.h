#pragma once
// The progress dialog's キャンセル button. It is the default button, so Enter
// cancels; but the Enter that started the run, held down or pressed twice in
// haste, must not cancel that same run. Key presses that its guard drops
// (repeats of a key already down, presses made before the dialog opened or
// in the burst that went on from there) are swallowed here before the
// dialog manager can turn them into a click.
#include <windows.h>

#include "progress/keyGuard.h"
#include "window/controls.h"

class cancelButtonControl : public buttonControl {
public:
    using buttonControl::buttonControl;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Set when the dialog opens.
    keyGuard guard;
};
