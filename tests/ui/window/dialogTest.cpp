// The modal run, the binding of dialog windows and the layout functions.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/wideText.h"
#include "probeDialog.h"
#include "window/controls.h"
#include "window/layout.h"

namespace {

HINSTANCE module() { return GetModuleHandleW(nullptr); }

std::u16string windowText(HWND window) {
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return platform::fromWide(buffer);
}

// The dialog owns the label; the returned pointer stays good while dialog.controls holds it, also
// when the vector grows, since that moves the owners and not the labels. The window itself appears
// only when the dialog handles WM_INITDIALOG.
staticControl* addLabel(probeDialog& dialog, std::int16_t x, std::int16_t y, std::int16_t width,
                        std::int16_t height) {
    auto label = std::make_unique<staticControl>(module());
    label->style = WS_CHILD | WS_VISIBLE;
    label->x = x;
    label->y = y;
    label->cx = width;
    label->cy = height;
    auto* raw = label.get();
    dialog.controls.push_back(std::move(label));
    return raw;
}

TEST(dialogRun, returnsTheEndCodeAndAppliesTheCaption) {
    probeDialog dialog(module());
    dialog.setText(u"Wrenfold結果");
    dialog.endCode = 42;
    HWND seenWindow = nullptr;
    // Runs inside create, from the message posted during WM_INITDIALOG, so the modal loop is going
    // and the dialog is shown. The handle is kept in seenWindow because the object drops its own
    // once the run ends.
    dialog.probe = [&](probeDialog& d) {
        seenWindow = d.hwnd;
        EXPECT_TRUE(d.attached);
        EXPECT_EQ(windowText(d.hwnd), u"Wrenfold結果");
        EXPECT_EQ(reinterpret_cast<windowBase*>(GetWindowLongPtrW(d.hwnd, GWLP_USERDATA)), &d);
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(d.hwnd, GWL_STYLE)) & WS_CAPTION, WS_CAPTION);
        EXPECT_TRUE(IsWindowVisible(d.hwnd));
    };
    EXPECT_EQ(dialog.create(nullptr), 42);
    EXPECT_NE(seenWindow, nullptr);
    EXPECT_FALSE(IsWindow(seenWindow));
    // The window is gone; the object is unbound until its next run.
    EXPECT_FALSE(dialog.attached);
    EXPECT_EQ(dialog.hwnd, nullptr);
}

// The template carries no font: the dialog measures its units in the
// system font, the font its un-fonted controls draw with.
TEST(dialogRun, systemFontAndTemplateSize) {
    probeDialog dialog(module());
    dialog.probe = [](probeDialog& d) {
        EXPECT_EQ(SendMessageW(d.hwnd, WM_GETFONT, 0, 0), 0);
        RECT units{0, 0, 135, 63};
        ASSERT_TRUE(MapDialogRect(d.hwnd, &units));
        // The low word is the average character width of the system font, the high word its
        // height. Horizontal units are quarters of one, vertical units eighths of the other: with
        // 8 by 16, 135 by 63 units become 270 by 126 pixels, which must be the client size.
        const LONG base = GetDialogBaseUnits();
        EXPECT_EQ(units.right, MulDiv(135, LOWORD(base), 4));
        EXPECT_EQ(units.bottom, MulDiv(63, HIWORD(base), 8));
        RECT client;
        GetClientRect(d.hwnd, &client);
        EXPECT_EQ(client.right, units.right);
        EXPECT_EQ(client.bottom, units.bottom);
    };
    dialog.create(nullptr);
}

TEST(dialogRun, initialisationReachesTheDialogAfterBinding) {
    probeDialog dialog(module());
    dialog.create(nullptr);
    ASSERT_FALSE(dialog.seen.empty());
    // Messages before WM_INITDIALOG (WM_SETFONT and the like) stay with the
    // dialog manager.
    EXPECT_EQ(dialog.seen.front(), static_cast<UINT>(WM_INITDIALOG));
}

TEST(dialogRun, captionChangedWhileOpenReachesTheWindow) {
    probeDialog dialog(module());
    dialog.probe = [](probeDialog& d) {
        EXPECT_TRUE(d.setText(u"Wrenfold中 -E: MYIPOD-"));
        EXPECT_EQ(windowText(d.hwnd), u"Wrenfold中 -E: MYIPOD-");
    };
    dialog.create(nullptr);
}

TEST(dialogRun, runsAgainOnAFreshWindow) {
    probeDialog dialog(module());
    std::vector<HWND> windows;
    dialog.probe = [&](probeDialog& d) { windows.push_back(d.hwnd); };
    dialog.setText(u"first");
    EXPECT_EQ(dialog.create(nullptr), 7);
    dialog.setText(u"second");
    // Replaces the first probe but fills the same list, so two entries prove two runs. The handles
    // are not compared with each other, as Windows may use a value again.
    dialog.probe = [&](probeDialog& d) {
        windows.push_back(d.hwnd);
        EXPECT_EQ(windowText(d.hwnd), u"second");
    };
    EXPECT_EQ(dialog.create(nullptr), 7);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(windows[0], nullptr);
    EXPECT_NE(windows[1], nullptr);
}

TEST(dialogRun, ownedDialogDisablesItsOwnerWhileItRuns) {
    probeDialog owner(module());
    owner.probe = [](probeDialog& o) {
        probeDialog child(module());
        // Nested runs: the owner is still inside its own probe while the child's modal loop turns.
        // Windows disables the owner for that time, and it must be enabled again when create
        // returns.
        child.probe = [&](probeDialog& c) {
            EXPECT_EQ(c.parent, &o);
            EXPECT_EQ(c.parentHwnd, o.hwnd);
            EXPECT_EQ(GetWindow(c.hwnd, GW_OWNER), o.hwnd);
            EXPECT_FALSE(IsWindowEnabled(o.hwnd));
        };
        child.endCode = 3;
        EXPECT_EQ(child.create(&o), 3);
        EXPECT_TRUE(IsWindowEnabled(o.hwnd));
    };
    EXPECT_EQ(owner.create(nullptr), 7);
}

TEST(dialogRun, controlsCreatedAtInitialisationAreChildren) {
    probeDialog dialog(module());
    // Added before the run: createControls creates its window at WM_INITDIALOG, and that goes down
    // with the dialog's window. The label object outlives both, so the last check may still read
    // it.
    staticControl* label = addLabel(dialog, 10, 10, 100, 20);
    dialog.probe = [&](probeDialog& d) {
        ASSERT_TRUE(label->attached);
        EXPECT_EQ(GetParent(label->hwnd), d.hwnd);
    };
    dialog.create(nullptr);
    EXPECT_FALSE(label->attached);
}

TEST(dialogProcBinding, messagesOfAnUnboundWindowGetZero) {
    HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 module(), nullptr);
    // Called directly, without a dialog manager. Zero is a dialog procedure's answer for a message
    // it did not handle, and here even IDCANCEL gets it, as there is no object to act on it.
    EXPECT_EQ(dialogProc(plain, WM_SETFONT, 0, 0), 0);
    EXPECT_EQ(dialogProc(plain, WM_COMMAND, IDCANCEL, 0), 0);
    // Initialisation without an object binds nothing.
    EXPECT_EQ(dialogProc(plain, WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtrW(plain, GWLP_USERDATA), 0);
    DestroyWindow(plain);
}

TEST(dialogRun, invalidOwnerFails) {
    probeDialog dialog(module());
    probeDialog owner(module());
    owner.hwnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0)); // no such window
    bool ran = false;
    dialog.probe = [&](probeDialog&) { ran = true; };
    // Windows' modal dialog calls answer 0 for an invalid owner and -1 for other failures; neither
    // can be mistaken for the probe's default code of 7.
    EXPECT_LE(dialog.create(&owner), 0);
    EXPECT_FALSE(ran);
}

// The frame metrics stand in for the client origin; the difference between
// the real frame and SM_CXEDGE (or SM_CXEDGE + SM_CYCAPTION above) shows up
// in every result and so cancels out between controls.
TEST(layoutFunctions, controlPositionsAreOffsetByTheFrameDifference) {
    probeDialog dialog(module());
    staticControl* first = addLabel(dialog, 10, 20, 120, 24);
    staticControl* second = addLabel(dialog, 30, 60, 50, 16);
    dialog.probe = [&](probeDialog& d) {
        RECT window;
        GetWindowRect(d.hwnd, &window);
        POINT origin{0, 0};
        ClientToScreen(d.hwnd, &origin);
        // How far the real frame is from the metric the layout code uses. With a 3 pixel frame and
        // SM_CXEDGE 2 this is 1: the labels report 11 and 31 for x 10 and 30, still 20 apart.
        const int extraLeft = origin.x - window.left - GetSystemMetrics(SM_CXEDGE);
        const int extraTop = origin.y - window.top - GetSystemMetrics(SM_CXEDGE) -
                             GetSystemMetrics(SM_CYCAPTION);
        EXPECT_EQ(layoutLeft(*first), 10 + extraLeft);
        EXPECT_EQ(layoutTop(*first), 20 + extraTop);
        EXPECT_EQ(layoutLeft(*second) - layoutLeft(*first), 20);
        EXPECT_EQ(layoutTop(*second) - layoutTop(*first), 40);
        EXPECT_EQ(layoutWidth(*first), 120);
        EXPECT_EQ(layoutHeight(*first), 24);
        EXPECT_EQ(layoutHeight(*second), 16);
        // A dialog without a parent: its own screen edge plus the metrics.
        EXPECT_EQ(layoutLeft(d), window.left + GetSystemMetrics(SM_CXEDGE));
        EXPECT_EQ(layoutTop(d),
                  window.top + GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CYCAPTION));
    };
    dialog.create(nullptr);
}

TEST(layoutFunctions, dialogSizeLosesItsFrame) {
    probeDialog dialog(module());
    dialog.probe = [](probeDialog& d) {
        RECT window;
        GetWindowRect(d.hwnd, &window);
        // Edges come off both sides; the height also loses the caption. A 276 by 152 window with
        // edges of 2 and a caption of 22 gives 272 by 126.
        EXPECT_EQ(layoutWidth(d), window.right - window.left - 2 * GetSystemMetrics(SM_CXEDGE));
        EXPECT_EQ(layoutHeight(d), window.bottom - window.top - 2 * GetSystemMetrics(SM_CYEDGE) -
                                       GetSystemMetrics(SM_CYCAPTION));
    };
    dialog.create(nullptr);
}

TEST(layoutFunctions, basisIsMeasuredFromTheLiveDialog) {
    probeDialog dialog(module());
    dialog.probe = [](probeDialog& d) {
        RECT client;
        GetClientRect(d.hwnd, &client);
        // Taken from the client area, not the window: two edges come off the width and one off the
        // height.
        const layoutBasis basis = measureLayoutBasis(d);
        EXPECT_EQ(basis.usableWidth, client.right - 2 * GetSystemMetrics(SM_CXEDGE));
        EXPECT_EQ(basis.usableHeight, client.bottom - GetSystemMetrics(SM_CYEDGE));
        TEXTMETRICW metrics;
        // A fresh DC has the system font selected, which is the dialog's font too since its
        // template names none.
        HDC dc = GetDC(d.hwnd);
        GetTextMetricsW(dc, &metrics);
        ReleaseDC(d.hwnd, dc);
        EXPECT_EQ(basis.textHeight, metrics.tmHeight);
        EXPECT_GT(basis.textHeight, 0);
        // The quarter is cut to a whole number before doubling: 13 gives 13 + 2 * 3 = 19, not
        // 19.5.
        EXPECT_EQ(basis.lineHeight, basis.textHeight + 2 * (basis.textHeight / 4));
    };
    dialog.create(nullptr);
}

}  // namespace
