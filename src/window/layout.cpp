/*
 * Turns the rectangles of live windows into the pixel numbers that controls are placed by.
 * GetWindowRect answers in screen coordinates, so layoutLeft and layoutTop subtract the parent's
 * own result for a control. For a dialog they return its screen position moved inward by frame
 * metrics. The basis comes from the client area and the font height instead.
 */
#include "window/layout.h"

#include "window/deviceContext.h"
#include "window/dialogBase.h"

namespace {

RECT windowRect(const windowBase& w) {
    RECT rect{0, 0, 0, 0};
    GetWindowRect(w.hwnd, &rect);
    return rect;
}

bool isPlacedInParent(const windowBase& w) {
    // A dialog can have a parent object too, but its position stays a screen position.
    return w.parent != nullptr && !isDialogClass(w.className());
}

int textHeightOf(HWND window) {
    windowDC dc(window);
    return textExtent(dc.handle(), u"0").cy;
}

}  // namespace

layoutBasis makeLayoutBasis(int clientWidth, int clientHeight, int edgeWidth, int edgeHeight,
                            int textHeight) {
    const auto t = static_cast<std::int16_t>(textHeight);
    // The quarter is an integer division: a text height of 16 gives a line of 16 + 2 * 4 = 24, and
    // 15 gives 15 + 2 * 3 = 21.
    return layoutBasis{static_cast<std::int16_t>(clientWidth - 2 * edgeWidth),
                       static_cast<std::int16_t>(clientHeight - edgeHeight), t,
                       static_cast<std::int16_t>(t + 2 * (t / 4))};
}

layoutBasis measureLayoutBasis(const windowBase& dialog) {
    RECT client{0, 0, 0, 0};
    GetClientRect(dialog.hwnd, &client);
    const bool dialogFrame = isDialogClass(dialog.className());
    return makeLayoutBasis(client.right - client.left, client.bottom - client.top,
                           dialogFrame ? GetSystemMetrics(SM_CXEDGE) : 0,
                           dialogFrame ? GetSystemMetrics(SM_CYEDGE) : 0, textHeightOf(dialog.hwnd));
}

std::int16_t proportion(std::int16_t length, float factor) {
    return static_cast<std::int16_t>(static_cast<double>(length) * static_cast<double>(factor));
}

int layoutLeft(const windowBase& w) {
    const int left = windowRect(w).left;
    // With an edge metric of 2, a control at screen x 130 in a dialog at 100 gives 130 - 102 = 28.
    if (isPlacedInParent(w)) return left - static_cast<std::int16_t>(layoutLeft(*w.parent));
    return left + GetSystemMetrics(SM_CXEDGE);
}

// The top edge of a dialog is offset by the same edge metric as its left
// edge, plus the caption.
int layoutTop(const windowBase& w) {
    const int top = windowRect(w).top;
    if (isPlacedInParent(w)) return top - static_cast<std::int16_t>(layoutTop(*w.parent));
    return top + GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CYCAPTION);
}

int layoutWidth(const windowBase& w) {
    const RECT rect = windowRect(w);
    const int frame = isDialogClass(w.className()) ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
    return rect.right - rect.left - frame;
}

int layoutHeight(const windowBase& w) {
    const RECT rect = windowRect(w);
    const int frame = isDialogClass(w.className())
                          ? 2 * GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYCAPTION)
                          : 0;
    return rect.bottom - rect.top - frame;
}
