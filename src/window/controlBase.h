#pragma once
// A child control: created as a child window of its parent object's window,
// subclassed with controlProc and bound to its object by WM_ATTACH_OBJECT.
// Controls handle no message themselves; everything goes on to the window
// class's own procedure. Concrete controls only name their class.
#include "window/windowBase.h"

// Sent once to a new control window, the object in lParam. The same number
// is the worker's end notification, which only dialogs receive.
constexpr UINT WM_ATTACH_OBJECT = WM_APP + 1;

class controlBase : public windowBase {
public:
    using windowBase::windowBase;
    // A window that outlives its object goes back to its class's procedure,
    // so no message reaches the deleted object.
    ~controlBase() override;

    // Passes the message on unchanged to the class's own procedure.
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::u16string className() const override = 0;
    // Creates the window with the dialog (or other parent object) as parent;
    // 1 when the window exists and is subclassed, else 0.
    int create(windowBase* parent) override;

    WNDPROC previousProc = nullptr;
};

// The procedure installed on every control window.
LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
