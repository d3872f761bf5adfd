#include "window/controls.h"

#include <commctrl.h>

namespace {

// The answer is not examined: a class that could not be registered shows
// up as a create that fails.
void registerCommonClass(DWORD classes) {
    INITCOMMONCONTROLSEX request{sizeof(INITCOMMONCONTROLSEX), classes};
    InitCommonControlsEx(&request);
}

}  // namespace

std::u16string buttonControl::className() const { return u"BUTTON"; }
std::u16string comboboxControl::className() const { return u"COMBOBOX"; }
std::u16string editControl::className() const { return u"EDIT"; }
std::u16string listboxControl::className() const { return u"LISTBOX"; }
std::u16string staticControl::className() const { return u"STATIC"; }

progressbarControl::progressbarControl(HINSTANCE instance) : controlBase(instance) {
    registerCommonClass(ICC_PROGRESS_CLASS);
}
std::u16string progressbarControl::className() const { return u"msctls_progress32"; }

tabControl::tabControl(HINSTANCE instance) : controlBase(instance) {
    registerCommonClass(ICC_TAB_CLASSES);
}
std::u16string tabControl::className() const { return u"SysTabControl32"; }
