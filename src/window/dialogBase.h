#pragma once
// A modal dialog built from an in-memory template, without any resource.
//
// Use: derive, implement windowProc (call createControls from WM_INITDIALOG,
// end the run with EndDialog) and createControls (create each control with
// `this` as parent, placing it with the functions of window/layout.h). The
// creator sets style = DIALOG_STYLE, cx and cy in dialog units and the
// caption with setText, then create(owner) runs the dialog and returns its
// end code. A dialog object may be run again; each run binds a new window.
#include <array>
#include <cstdint>

#include "window/windowBase.h"

// Popup, visible, caption, system menu, centred, modal frame, set-font, 3D look.
constexpr std::uint32_t DIALOG_STYLE = 0x90C808C4;

class dialogBase : public windowBase {
public:
    using windowBase::windowBase;

    // The modal run: the end code, or the platform's failure value (0 for
    // an invalid owner, -1 otherwise).
    int create(windowBase* parent) override;
    virtual bool createControls() = 0;
};

// The template header handed to the dialog manager: 24 bytes, no items,
// aligned as the platform requires.
struct dialogTemplate {
    alignas(4) std::array<std::uint8_t, 24> bytes;
};
dialogTemplate buildDialogTemplate(const windowBase& dialog);

// The procedure of every dialog: binds the object on WM_INITDIALOG, then
// passes every message to its windowProc.
INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// "DIALOG" exactly: the class name that marks a window object as a dialog.
bool isDialogClass(const std::u16string& name);
