/*
 * Measures text and releases window contexts, looking the window up from the context so that the
 * handle alone suffices.
 */
#include "window/deviceContext.h"

#include "platform/win32/wideText.h"

void releaseWindowDC(HDC dc) { ReleaseDC(WindowFromDC(dc), dc); }

SIZE textExtent(HDC dc, const std::u16string& text) {
    SIZE size{0, 0};
    if (!GetTextExtentPoint32W(dc, platform::wide(text), static_cast<int>(text.size()), &size))
        return SIZE{0, 0};
    return size;
}
