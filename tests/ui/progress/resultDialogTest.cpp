// The results dialog on each tab, its lists, and how it closes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "messageBoxes.h"
#include "namedCase.h"
#include "ownDesktop.h"
#include "platform/text.h"
#include "platform/win32/wideText.h"
#include "progress/resultDialog.h"
#include "scriptedDialog.h"

namespace {

using fixture::operator<<;  // table rows print as their names

// Opens the real results dialog and inspects its windows from inside its modal loop, through steps
// that scriptedDialog plays one after another. A test fills the message lists of a resultsRun and
// passes its steps to show, which adds a closing step and returns the dialog's result. The helpers
// read lines, widths, tabs and visibility back from the controls with window messages. Tests that
// depend on keyboard focus run on a desktop of their own.
HINSTANCE module() { return GetModuleHandleW(nullptr); }

// The dialog holds a pointer to the lists, so they are declared before it and are destroyed after
// it.
class resultsRun {
public:
    resultsRun() {
        dialog.lists = &lists;
        prepare();
    }
    // Sets the style and size for a showing. The constructor does it for the first one; tests that
    // show the same dialog again call it once more beforehand.
    void prepare() {
        dialog.style = DIALOG_STYLE;
        dialog.cx = 210;
        dialog.cy = 170;
    }
    // Runs one showing with the given steps, then closes it with Esc.
    int show(std::vector<std::function<void(resultDialog&)>> steps) {
        // Without this, a second showing would replay the earlier steps and their Esc before
        // reaching its own.
        dialog.steps.clear();
        for (auto& step : steps) dialog.steps.push_back(step);
        // create blocks until the dialog closes, so the run needs this step to end. Being last, it
        // comes after the input that earlier steps posted has been handled.
        dialog.steps.push_back([](resultDialog& d) { pressEscape(d); });
        return dialog.create(nullptr);
    }
    static void pressEscape(resultDialog& d) {
        HWND focus = GetFocus();
        // Posted, not sent, so the key passes through the modal loop, where the dialog manager
        // turns Esc into a cancel command. The dialog itself receives it when no window of this
        // thread has the focus.
        PostMessageW(focus ? focus : d.hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
    }

    messageLists lists;
    scriptedDialog<resultDialog> dialog{module()};
};

std::vector<std::u16string> linesOf(const listboxControl& list) {
    std::vector<std::u16string> lines;
    // An error answer is negative, so the loop is skipped and the result is empty.
    const auto count = SendMessageW(list.hwnd, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The length leaves out the terminating null, which LB_GETTEXT then writes over the
        // string's own terminator.
        std::wstring line(static_cast<size_t>(SendMessageW(list.hwnd, LB_GETTEXTLEN, i, 0)), L'\0');
        SendMessageW(list.hwnd, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        lines.push_back(platform::fromWide(line));
    }
    return lines;
}

int extentOf(const listboxControl& list) {
    return static_cast<int>(SendMessageW(list.hwnd, LB_GETHORIZONTALEXTENT, 0, 0));
}

// The widest line as the list box draws it, in its own font.
int widestLine(const listboxControl& list, const std::vector<std::u16string>& lines) {
    HDC dc = GetDC(list.hwnd);
    const int saved = SaveDC(dc);
    // A fresh device context has the system font selected, which would give other widths. A null
    // answer means the control uses the system font, so nothing needs selecting.
    if (auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(list.hwnd, WM_GETFONT, 0, 0))) SelectObject(dc, font);
    // Stays -1 when there are no lines, while a single empty line gives 0. The opening test relies
    // on this difference.
    int widest = -1;
    for (const auto& line : lines) {
        SIZE size{};
        GetTextExtentPoint32W(dc, platform::wide(line), static_cast<int>(line.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    // Puts the original font back before the context is released.
    RestoreDC(dc, saved);
    ReleaseDC(list.hwnd, dc);
    return widest;
}

// The control copies the text into the buffer given here, which has room for 63 characters and the
// null.
std::u16string tabText(const tabControl& tab, int index) {
    wchar_t buffer[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 64;
    SendMessageW(tab.hwnd, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return platform::fromWide(buffer);
}

int selectedTab(const resultDialog& d) { return static_cast<int>(SendMessageW(d.tab->hwnd, TCM_GETCURSEL, 0, 0)); }

// What the tab control tells its dialog when the user picks a tab.
void pickTab(resultDialog& d, int index) {
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the notice is sent by hand. It comes second, so the
    // control already reports the new tab when the dialog handles it, as after a real click.
    SendMessageW(d.tab->hwnd, TCM_SETCURSEL, index, 0);
    NMHDR notice{d.tab->hwnd, 0, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(d.hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// IsWindowVisible also needs the parent windows to be visible, so both lists count as hidden while
// the dialog is.
bool visible(const listboxControl& list) { return IsWindowVisible(list.hwnd) != FALSE; }

TEST(resultDialogOpen, captionTabsAndListBoxes) {
    resultsRun run;
    run.lists.normalLines = {u"2026/12/22 01:00:00 処理を開始しました。", u"b", u"a"};
    const int code = run.show({[](resultDialog& d) {
        EXPECT_EQ(textOf(d.hwnd), u"Wrenfold結果");
        // A failed assertion leaves only this step; the Esc step still runs and closes the dialog.
        ASSERT_TRUE(d.tab && d.normalList && d.errorList);
        EXPECT_EQ(GetParent(d.tab->hwnd), d.hwnd);
        // Only the bits in the mask are compared, so other style bits may differ.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(d.tab->hwnd, GWL_STYLE)) & 0x50010000u, 0x50010000u);
        EXPECT_EQ(SendMessageW(d.tab->hwnd, TCM_GETITEMCOUNT, 0, 0), 2);
        EXPECT_EQ(tabText(*d.tab, 0), u"正常終了");
        EXPECT_EQ(tabText(*d.tab, 1), u"エラー終了");
        // The visible list first, then the tabs.
        EXPECT_EQ(GetNextDlgTabItem(d.hwnd, nullptr, FALSE), d.normalList->hwnd);
        // The search skips hidden controls, so the error list does not come between the normal
        // list and the tabs.
        EXPECT_EQ(GetNextDlgTabItem(d.hwnd, d.normalList->hwnd, FALSE), d.tab->hwnd);
        RECT tabRect;
        GetWindowRect(d.tab->hwnd, &tabRect);
        MapWindowPoints(HWND_DESKTOP, d.hwnd, reinterpret_cast<POINT*>(&tabRect), 2);
        RECT client;
        GetClientRect(d.hwnd, &client);
        EXPECT_EQ(tabRect.left, 10);
        EXPECT_EQ(tabRect.top, 10);
        // The width gives up two edges but the height only one. With edges of 2 pixels and a
        // client area of 400 by 300, the tab control is 376 wide and 278 high.
        EXPECT_EQ(tabRect.right - tabRect.left, client.right - 2 * GetSystemMetrics(SM_CXEDGE) - 20);
        EXPECT_EQ(tabRect.bottom - tabRect.top, client.bottom - GetSystemMetrics(SM_CYEDGE) - 20);
        // Both lists fill the tab's display area, as the dialog's own controls.
        RECT area;
        GetClientRect(d.tab->hwnd, &area);
        // Turns the control's client rectangle into the area inside the tabs, still in the tab
        // control's coordinates. The lists are mapped to the same coordinates below, although
        // their parent is the dialog.
        SendMessageW(d.tab->hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        for (const listboxControl* list : {d.normalList.get(), d.errorList.get()}) {
            EXPECT_EQ(GetParent(list->hwnd), d.hwnd);
            // The box drops the scroll bar bits while it needs no scroll bars.
            EXPECT_EQ(list->style, 0x50B10100u);
            RECT placed;
            GetWindowRect(list->hwnd, &placed);
            MapWindowPoints(HWND_DESKTOP, d.tab->hwnd, reinterpret_cast<POINT*>(&placed), 2);
            EXPECT_EQ(placed.left, area.left);
            EXPECT_EQ(placed.top, area.top);
            EXPECT_EQ(placed.right, area.right);
            EXPECT_EQ(placed.bottom, area.bottom);
        }
        // Unsorted: the lines keep the order of their list.
        EXPECT_EQ(linesOf(*d.normalList),
                  (std::vector<std::u16string>{u"2026/12/22 01:00:00 処理を開始しました。", u"b", u"a"}));
    }});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(run.dialog.initAnswer, 0) << "the dialog sets the focus itself";
}

struct openingCase {
    const char* name;
    std::vector<std::u16string> normal, error;
    // Index of the tab expected on opening: 0 for the normal list, 1 for the error list.
    int tab;
};

const openingCase openingCases[] = {
    {"beforeAnyTransfer", {}, {}, 0},
    {"withoutErrors", {u"start", u"正常終了:1-01 Song.m4a", u"end"}, {}, 0},
    {"withErrors", {u"start", u"end"}, {u"対応していないファイル種別です。:ABCD.mp3"}, 1},
    {"onlyErrors", {}, {u"", u"処理が失敗しました。:WXYZ.m4a"}, 1},
};

class resultDialogOpeningTest : public testing::TestWithParam<openingCase> {};

// Both lists must be filled whichever tab is open, so the hidden one is read and measured too.
TEST_P(resultDialogOpeningTest, opensOnTheErrorTabWhenThereAreErrors) {
    resultsRun run;
    run.lists.normalLines = GetParam().normal;
    run.lists.errorLines = GetParam().error;
    run.show({[](resultDialog& d) {
        const openingCase& c = GetParam();
        EXPECT_EQ(selectedTab(d), c.tab);
        EXPECT_EQ(visible(*d.normalList), c.tab == 0);
        EXPECT_EQ(visible(*d.errorList), c.tab == 1);
        EXPECT_EQ(linesOf(*d.normalList), c.normal);
        EXPECT_EQ(linesOf(*d.errorList), c.error);
        const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
        EXPECT_EQ(extentOf(*d.normalList), widestLine(*d.normalList, c.normal) + scrollBar);
        EXPECT_EQ(extentOf(*d.errorList), widestLine(*d.errorList, c.error) + scrollBar);
        // Pins the empty case with a plain figure: a scroll bar 17 pixels wide gives an extent of
        // 16.
        if (c.normal.empty()) {
            EXPECT_EQ(extentOf(*d.normalList), scrollBar - 1);
        }
        if (c.error.empty()) {
            EXPECT_EQ(extentOf(*d.errorList), scrollBar - 1);
        }
    }});
}

INSTANTIATE_TEST_SUITE_P(lists, resultDialogOpeningTest, testing::ValuesIn(openingCases),
                         fixture::caseName());

TEST(resultDialogExtent, widestLineCanBeScrolledToItsEnd) {
    resultsRun run;
    const std::u16string longest =
        u"正常終了:01-01 とても長い曲の名前がここに入りますので横に送って読みます Extended Mix.m4a";
    // The longest line stands in the middle, so taking the width of the first or the last line
    // would fail.
    run.lists.normalLines = {u"W", longest, u"短い"};
    run.show({[&](resultDialog& d) {
        const int extent = extentOf(*d.normalList);
        EXPECT_EQ(extent, widestLine(*d.normalList, {longest}) + GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_GT(extent, widestLine(*d.normalList, {u"短い"}) + GetSystemMetrics(SM_CXVSCROLL));
    }});
}

TEST(resultDialogTabs, switchingLeavesOnlyTheSelectedTabsListVisible) {
    resultsRun run;
    run.lists.normalLines = {u"start"};
    run.lists.errorLines = {u"error"};
    run.show({[](resultDialog& d) {
        struct step {
            int tab;
            bool normalVisible;
        };
        // The error line makes the dialog open on tab 1, so the first pick is a real change.
        // Picking tab 1 twice shows that a repeated notice does not flip the lists.
        for (const step s : {step{0, true}, step{1, false}, step{1, false}, step{0, true}}) {
            pickTab(d, s.tab);
            EXPECT_EQ(visible(*d.normalList), s.normalVisible);
            EXPECT_EQ(visible(*d.errorList), !s.normalVisible);
        }
    }});
}

TEST(resultDialogClose, enterDoesNotCloseEscapeAndCloseBoxDo) {
    resultsRun run;
    // Starts false and is set only by the second step, which never runs if Enter or the OK command
    // has closed the dialog.
    bool stillOpen = false;
    const int byEscape = run.show({[](resultDialog& d) {
                                       HWND focus = GetFocus();
                                       PostMessageW(focus ? focus : d.hwnd, WM_KEYDOWN, VK_RETURN, 1);
                                       // Posts the OK command directly as well, so the test does
                                       // not rest only on how the dialog manager translates Enter.
                                       PostMessageW(d.hwnd, WM_COMMAND, IDOK, 0);
                                   },
                                   [&](resultDialog& d) { stillOpen = IsWindowVisible(d.hwnd) != FALSE; }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(byEscape, 1);

    run.prepare();
    run.dialog.steps.clear();
    // The step is queued without show, whose added Esc would also close the dialog and hide
    // whether the close command works.
    run.dialog.steps.push_back([](resultDialog& d) { PostMessageW(d.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(run.dialog.create(nullptr), 1);
}

TEST(resultDialogReopen, secondShowingShowsTheSameLinesOnce) {
    resultsRun run;
    run.lists.normalLines = {u"start", u"正常終了:1-01 A.m4a", u"end"};
    run.lists.errorLines = {u"ファイルのコピーに失敗しました。:B.m4a"};
    std::vector<std::vector<std::u16string>> seen;
    // Adds two entries per showing, normal lines before error lines, so two showings give the four
    // entries compared below.
    const auto record = [&](resultDialog& d) {
        seen.push_back(linesOf(*d.normalList));
        seen.push_back(linesOf(*d.errorList));
    };
    run.show({record});
    run.prepare();
    run.show({record});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], run.lists.normalLines);
    EXPECT_EQ(seen[1], run.lists.errorLines);
    EXPECT_EQ(seen[2], run.lists.normalLines);
    EXPECT_EQ(seen[3], run.lists.errorLines);
}

// ---- by keyboard

void pressKey(WPARAM key) {
    // The target is the window focused at the time of the call. Several keys pressed in one step
    // therefore go to the same window, and a focus change by Tab is seen only in the next step.
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

LRESULT topLine(const listboxControl& list) { return SendMessageW(list.hwnd, LB_GETTOPINDEX, 0, 0); }

struct keyboardCase {
    const char* name;
    bool withErrors;
};

class resultDialogKeyboardTest : public testing::TestWithParam<keyboardCase> {};

// Each key is posted to the focused window as the keyboard would, and goes
// through the dialog manager; the next step looks once it has been handled.
// The focus is kept per desktop: on the shared one, another test program's
// window could take it.
TEST_P(resultDialogKeyboardTest, visibleListHasTheFocusTabReachesItAndKeysScrollIt) {
    ASSERT_TRUE(fixture::runOnOwnDesktop([] {
        resultsRun run;
        std::vector<std::u16string> many;
        // Enough lines that they do not fit on one page, with 199 as the last index.
        for (std::uint64_t i = 0; i < 200; ++i) many.push_back(u"正常終了:1-" + platform::decimal(i) + u" Song.m4a");
        run.lists.normalLines = many;
        // Both lists get the same lines, so the same figures hold for either tab.
        if (GetParam().withErrors) run.lists.errorLines = many;
        const auto shown = [](resultDialog& d) -> listboxControl& {
            return GetParam().withErrors ? *d.errorList : *d.normalList;
        };
        // Lives outside the steps because one step stores it and the next compares with it.
        // Capturing it by reference works since show returns only after the dialog has closed.
        LRESULT pagedTo = 0;
        run.show({
            [&](resultDialog& d) {
                EXPECT_TRUE(visible(shown(d)));
                EXPECT_EQ(GetFocus(), shown(d).hwnd) << "the visible list has the focus on opening";
                pressKey(VK_TAB);
            },
            [&](resultDialog& d) {
                EXPECT_EQ(GetFocus(), d.tab->hwnd);
                pressKey(VK_TAB);
            },
            [&](resultDialog& d) {
                EXPECT_EQ(GetFocus(), shown(d).hwnd) << "Tab comes back to the list";
                EXPECT_EQ(topLine(shown(d)), 0);
                // The first press goes to the foot of the page, the next ones turn it.
                for (int i = 0; i < 3; ++i) pressKey(VK_NEXT);
            },
            [&](resultDialog& d) {
                pagedTo = topLine(shown(d));
                EXPECT_GT(pagedTo, 0) << "Page Down scrolls";
                pressKey(VK_END);
            },
            [&](resultDialog& d) {
                EXPECT_GT(topLine(shown(d)), pagedTo);
                EXPECT_EQ(SendMessageW(shown(d).hwnd, LB_GETCARETINDEX, 0, 0), 199) << "End reaches the last line";
                pressKey(VK_UP);
                pressKey(VK_PRIOR);
                // Only the combined effect of the three keys is checked: Home must end at the top
                // wherever the two before it scrolled to.
                pressKey(VK_HOME);
            },
            [&](resultDialog& d) {
                EXPECT_EQ(topLine(shown(d)), 0) << "Home goes back to the first line";
                EXPECT_TRUE(IsWindowVisible(d.hwnd)) << "no key closed the dialog";
            },
        });
    }));
}

INSTANTIATE_TEST_SUITE_P(tabs, resultDialogKeyboardTest,
                         testing::Values(keyboardCase{"normalTab", false}, keyboardCase{"errorTab", true}),
                         fixture::caseName());

// The dialog opens on the error tab with the focus in its list, so Tab reaches the tabs and Left
// selects tab 0. Here the control itself tells the dialog of the change, unlike in pickTab.
TEST(resultDialogKeyboard, arrowsOnTheTabsShowTheOtherList) {
    ASSERT_TRUE(fixture::runOnOwnDesktop([] {
        resultsRun run;
        run.lists.normalLines = {u"start"};
        run.lists.errorLines = {u"error"};
        run.show({
            [](resultDialog&) { pressKey(VK_TAB); },
            [](resultDialog& d) {
                EXPECT_EQ(GetFocus(), d.tab->hwnd);
                EXPECT_TRUE(visible(*d.errorList));
                pressKey(VK_LEFT);
            },
            [](resultDialog& d) {
                EXPECT_EQ(selectedTab(d), 0);
                EXPECT_TRUE(visible(*d.normalList));
                EXPECT_FALSE(visible(*d.errorList));
                // From the tabs, Tab must now reach the normal list, as the error list has been
                // hidden.
                pressKey(VK_TAB);
            },
            [](resultDialog& d) { EXPECT_EQ(GetFocus(), d.normalList->hwnd); },
        });
    }));
}

TEST(resultDialogOpen, withoutListsOpensEmpty) {
    resultsRun run;
    // Replaces the pointer set by the constructor, so the dialog has no lists to read. Both list
    // boxes must still be created, with the normal tab selected.
    run.dialog.lists = nullptr;
    run.show({[](resultDialog& d) {
        ASSERT_TRUE(d.normalList && d.errorList);
        EXPECT_EQ(selectedTab(d), 0);
        EXPECT_EQ(SendMessageW(d.normalList->hwnd, LB_GETCOUNT, 0, 0), 0);
    }});
}

}  // namespace
