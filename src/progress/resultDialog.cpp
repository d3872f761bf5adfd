#include "progress/resultDialog.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/wideText.h"
#include "window/deviceContext.h"
#include "window/layout.h"

namespace {

constexpr int NORMAL_TAB = 0;
constexpr int ERROR_TAB = 1;
// The lists lie over the tab's display area as its siblings: the tab must not
// paint over them.
constexpr std::uint32_t TAB_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
constexpr std::uint32_t LIST_STYLE =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT;

bool insertTab(const tabControl& tab, int index, const wchar_t* text) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text);
    return SendMessageW(tab.hwnd, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item)) >= 0;
}

void setVisible(const std::unique_ptr<listboxControl>& list, bool visible) {
    if (list) ShowWindow(list->hwnd, visible ? SW_SHOW : SW_HIDE);
}

const messageLists noLines;

}  // namespace

LRESULT resultDialog::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        setText(u"Wrenfold結果");
        if (createControls()) focusVisibleList();
        return 0;  // the focus is set
    case WM_COMMAND:
        // Enter (IDOK) is left alone: only Esc and the close box end a showing.
        if (wParam != IDCANCEL) return 0;
        EndDialog(window, 1);
        return 1;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE) && tab)
            showTab(static_cast<int>(SendMessageW(tab->hwnd, TCM_GETCURSEL, 0, 0)));
        return 0;
    default:
        return 0;
    }
}

bool resultDialog::createControls() {
    // The windows of the last showing went with its dialog window.
    tab.reset();
    normalList.reset();
    errorList.reset();
    RECT client;
    if (!GetClientRect(hwnd, &client) || !createTab(client)) return false;
    if (!insertTab(*tab, NORMAL_TAB, L"正常終了") || !insertTab(*tab, ERROR_TAB, L"エラー終了"))
        return false;
    RECT area;
    GetClientRect(tab->hwnd, &area);
    SendMessageW(tab->hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(tab->hwnd, hwnd, reinterpret_cast<POINT*>(&area), 2);
    // The dialog owns the lists, not the tab control: the dialog manager
    // then takes Tab and the arrow keys to them. Below them in the z-order,
    // which is also the Tab order, the tab control comes after the list.
    if (!createList(normalList, area) || !createList(errorList, area)) return false;
    SetWindowPos(tab->hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const messageLists& shown = lists ? *lists : noLines;
    fillListBox(shown.errorLines, *errorList);
    fillListBox(shown.normalLines, *normalList);
    const int opening = openingTab(shown);
    SendMessageW(tab->hwnd, TCM_SETCURSEL, opening, 0);
    showTab(opening);
    return true;
}

bool resultDialog::createTab(const RECT& client) {
    const layoutBasis basis = makeLayoutBasis(client.right - client.left, client.bottom - client.top,
                                              GetSystemMetrics(SM_CXEDGE),
                                              GetSystemMetrics(SM_CYEDGE), 0);
    tab = std::make_unique<tabControl>(instance);
    tab->style = TAB_STYLE;
    tab->x = 10;
    tab->y = 10;
    tab->cx = static_cast<std::int16_t>(basis.usableWidth - 20);
    tab->cy = static_cast<std::int16_t>(basis.usableHeight - 20);
    return tab->create(this) != 0;
}

bool resultDialog::createList(std::unique_ptr<listboxControl>& slot, const RECT& area) {
    slot = std::make_unique<listboxControl>(instance);
    slot->style = LIST_STYLE;
    slot->x = static_cast<std::int16_t>(area.left);
    slot->y = static_cast<std::int16_t>(area.top);
    slot->cx = static_cast<std::int16_t>(area.right - area.left);
    slot->cy = static_cast<std::int16_t>(area.bottom - area.top);
    return slot->create(this) != 0;
}

// Exactly one list is visible: the one of the tab.
void resultDialog::showTab(int index) {
    setVisible(normalList, index != ERROR_TAB);
    setVisible(errorList, index == ERROR_TAB);
}

// Through the dialog manager, so that the default button stays right.
void resultDialog::focusVisibleList() {
    const bool onErrors = SendMessageW(tab->hwnd, TCM_GETCURSEL, 0, 0) == ERROR_TAB;
    const std::unique_ptr<listboxControl>& list = onErrors ? errorList : normalList;
    SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list->hwnd), TRUE);
}

// A run that found no music folder has nothing to list, yet it leaves one
// empty error line: that line alone opens the results on the error tab,
// where the user looks for what went wrong.
int openingTab(const messageLists& lists) { return lists.errorLines.empty() ? NORMAL_TAB : ERROR_TAB; }

bool fillListBox(const std::vector<std::u16string>& list, const listboxControl& listBox) {
    windowDC dc(listBox.hwnd);
    const savedDCState saved(dc.handle());
    if (HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(listBox.hwnd, WM_GETFONT, 0, 0)))
        SelectObject(dc.handle(), font);
    int widest = -1;
    for (const std::u16string& line : list) {
        widest = std::max(widest, static_cast<int>(textExtent(dc.handle(), line).cx));
        SendMessageW(listBox.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::wide(line)));
    }
    SendMessageW(listBox.hwnd, LB_SETHORIZONTALEXTENT, widest + GetSystemMetrics(SM_CXVSCROLL), 0);
    return true;
}
