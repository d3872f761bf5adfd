#include "window/dialogBase.h"

#include "platform/win32/wideText.h"

namespace {

void putWord(std::array<std::uint8_t, 24>& bytes, size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putLong(std::array<std::uint8_t, 24>& bytes, size_t offset, std::uint32_t value) {
    putWord(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    putWord(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

// The header ends with the empty title: it carries no point size and no
// typeface, so the set-font bit must not claim them, or the dialog manager
// would read a font description past the end of the block. Without it the
// dialog uses the system font, the same font its controls (which are given
// none) draw with and the layout measures.
dialogTemplate buildDialogTemplate(const windowBase& dialog) {
    dialogTemplate block{};
    putLong(block.bytes, 0, dialog.style & ~static_cast<std::uint32_t>(DS_SETFONT));
    putWord(block.bytes, 10, static_cast<std::uint16_t>(dialog.x));
    putWord(block.bytes, 12, static_cast<std::uint16_t>(dialog.y));
    putWord(block.bytes, 14, static_cast<std::uint16_t>(dialog.cx));
    putWord(block.bytes, 16, static_cast<std::uint16_t>(dialog.cy));
    return block;
}

int dialogBase::create(windowBase* parentObject) {
    if (parentObject) {
        parentHwnd = parentObject->hwnd;
        parent = parentObject;
    }
    const dialogTemplate block = buildDialogTemplate(*this);
    const INT_PTR result = DialogBoxIndirectParamW(
        instance, reinterpret_cast<LPCDLGTEMPLATEW>(block.bytes.data()), parentHwnd, dialogProc,
        reinterpret_cast<LPARAM>(this));
    return static_cast<int>(result);
}

INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = reinterpret_cast<windowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!object) {
        if (message != WM_INITDIALOG) return 0;
        SetForegroundWindow(window);
        if (lParam == 0) return 0;
        object = reinterpret_cast<windowBase*>(lParam);
        // Before binding, so that this WM_SETTEXT reaches no object.
        SetWindowTextW(window, platform::wide(object->text));
        object->bind(window);
    }
    const LRESULT result = object->windowProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) object->unbind();
    return result;
}

bool isDialogClass(const std::u16string& name) { return name == u"DIALOG"; }
