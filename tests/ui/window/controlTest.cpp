// Creating, subclassing and binding controls; the text operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "namedCase.h"
#include "platform/win32/wideText.h"
#include "window/controls.h"

namespace {

using fixture::operator<<;  // table rows print as their names

HINSTANCE module() { return GetModuleHandleW(nullptr); }

// A top-level window standing in for a dialog: controls only need their
// parent object's handle.
class hostWindow : public windowBase {
public:
    hostWindow() : windowBase(module()) {
        // The window keeps STATIC's own procedure, so windowProc below is not called for it; hwnd
        // and attached are set by hand because no binding message does it.
        hwnd = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                               nullptr, module(), nullptr);
        attached = hwnd != nullptr;
    }
    ~hostWindow() override { destroy(); }
    LRESULT windowProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    int create(windowBase*) override { return 0; }
    // Can be called twice: a test may destroy the host early, taking its child windows along, and
    // the destructor then finds a null handle and does nothing more with it.
    void destroy() {
        if (hwnd) DestroyWindow(hwnd);
        hwnd = nullptr;
        attached = false;
    }
};

class missingClassControl : public controlBase {
public:
    using controlBase::controlBase;
    std::u16string className() const override { return u"tidewren-no-such-class"; }
};

std::u16string windowText(HWND window) {
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return platform::fromWide(buffer);
}

std::u16string registeredClassName(HWND window) {
    wchar_t buffer[64] = {};
    GetClassNameW(window, buffer, 64);
    return platform::fromWide(buffer);
}

bool sameClassName(const std::u16string& a, const std::u16string& b) {
    // Windows reports the spelling the class was registered with, such as Button for BUTTON, hence
    // the comparison without case.
    return _wcsicmp(platform::wide(a), platform::wide(b)) == 0;  // class names are ASCII
}

// Holds a factory rather than a control, so that each test run builds its own object; className is
// both the expected answer of the object and the class the window must have.
struct controlCase {
    const char* name;
    std::unique_ptr<controlBase> (*make)();
    std::u16string className;
};

// Shown by name in the test list, not as bytes.

template <class control>
std::unique_ptr<controlBase> make() {
    return std::make_unique<control>(module());
}

const controlCase controlCases[] = {
    {"button", make<buttonControl>, u"BUTTON"},
    {"combobox", make<comboboxControl>, u"COMBOBOX"},
    {"edit", make<editControl>, u"EDIT"},
    {"listbox", make<listboxControl>, u"LISTBOX"},
    {"progressbar", make<progressbarControl>, u"msctls_progress32"},
    {"static", make<staticControl>, u"STATIC"},
    {"tab", make<tabControl>, u"SysTabControl32"},
};

class controlCreateTest : public testing::TestWithParam<controlCase> {};

// The fields and text are filled in while there is no window; create then has to carry them over
// to the real one, and most checks read them back through Win32 rather than from the object.
TEST_P(controlCreateTest, createsSubclassesAndBindsItsWindow) {
    hostWindow host;
    auto control = GetParam().make();
    EXPECT_EQ(control->className(), GetParam().className);
    control->style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    control->id = 1234;
    control->x = 11;
    control->y = 12;
    control->cx = 150;
    control->cy = 40;
    EXPECT_TRUE(control->setText(u"ラベル"));

    ASSERT_EQ(control->create(&host), 1);

    HWND window = control->hwnd;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(control->attached);
    EXPECT_EQ(control->parent, &host);
    EXPECT_EQ(control->parentHwnd, host.hwnd);
    EXPECT_EQ(GetParent(window), host.hwnd);
    EXPECT_TRUE(sameClassName(registeredClassName(window), GetParam().className));
    EXPECT_EQ(GetDlgCtrlID(window), 1234);
    // Masked with the requested bits, since a class or the system may add style bits of its own.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & control->style,
              control->style);
    RECT rect;
    GetWindowRect(window, &rect);
    // GetWindowRect answers in screen coordinates. Mapping both corners into the host's client
    // area gives back the 11 and 12 set above, and right minus left stays 150.
    MapWindowPoints(HWND_DESKTOP, host.hwnd, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 11);
    EXPECT_EQ(rect.top, 12);
    EXPECT_EQ(rect.right - rect.left, 150);
    // The object is bound to the window and sits in front of the class's
    // own procedure, which still does the work.
    EXPECT_EQ(reinterpret_cast<windowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA)), control.get());
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&controlProc));
    // The class value is untouched by subclassing a single window, so it tells which procedure was
    // in place before controlProc.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(control->previousProc),
              GetClassLongPtrW(window, GCLP_WNDPROC));
}

INSTANTIATE_TEST_SUITE_P(controls, controlCreateTest, testing::ValuesIn(controlCases),
                         fixture::caseName());

TEST(controlCreate, labelSetBeforeCreateIsTheInitialText) {
    hostWindow host;
    staticControl label(module());
    label.style = WS_CHILD;
    EXPECT_TRUE(label.setText(u"iPodを外さないで下さい。"));
    EXPECT_FALSE(label.attached);
    EXPECT_EQ(label.hwnd, nullptr);
    ASSERT_EQ(label.create(&host), 1);
    EXPECT_EQ(windowText(label.hwnd), u"iPodを外さないで下さい。");
}

TEST(controlCreate, extendedStyleReachesTheWindow) {
    hostWindow host;
    editControl edit(module());
    edit.style = WS_CHILD;
    edit.exStyle = WS_EX_CLIENTEDGE;
    ASSERT_EQ(edit.create(&host), 1);
    EXPECT_TRUE(GetWindowLongPtrW(edit.hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// No window class has this name, so no window can be made: create answers 0 instead of 1 and the
// object must look as it did before the call.
TEST(controlCreate, unknownClassFailsAndStaysUnbound) {
    hostWindow host;
    missingClassControl control(module());
    control.style = WS_CHILD;
    EXPECT_EQ(control.create(&host), 0);
    EXPECT_FALSE(control.attached);
    EXPECT_EQ(control.hwnd, nullptr);
}

TEST(controlCreate, withoutParentObjectMakesATopLevelWindow) {
    buttonControl button(module());
    // WS_POPUP matters here: Windows refuses to create a WS_CHILD window without a parent.
    button.style = WS_POPUP;
    ASSERT_EQ(button.create(nullptr), 1);
    EXPECT_EQ(button.parent, nullptr);
    EXPECT_EQ(GetParent(button.hwnd), nullptr);
    DestroyWindow(button.hwnd);
}

TEST(controlCreate, subclassedControlBehavesAsItsClass) {
    hostWindow host;
    listboxControl list(module());
    // Without LBS_SORT the list keeps insertion order, so index 0 is b although a sorts first. The
    // right answer also shows that messages pass through controlProc to the class.
    list.style = WS_CHILD;
    ASSERT_EQ(list.create(&host), 1);
    SendMessageW(list.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b"));
    SendMessageW(list.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a"));
    EXPECT_EQ(SendMessageW(list.hwnd, LB_GETCOUNT, 0, 0), 2);
    wchar_t first[4] = {};
    SendMessageW(list.hwnd, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, L"b");
}

// A window subclassed with controlProc but not (yet) bound to an object.
class unboundWindow {
public:
    unboundWindow() {
        window = CreateWindowExW(0, L"STATIC", L"text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 module(), nullptr);
        // From here on controlProc receives the messages, with GWLP_USERDATA still zero: the state
        // before WM_ATTACH_OBJECT arrives.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&controlProc));
    }
    ~unboundWindow() { DestroyWindow(window); }
    HWND window;
};

TEST(controlProcBinding, messagesBeforeBindingGetZeroAndReachNobody) {
    unboundWindow target;
    // The class's own procedure would answer 4 here.
    EXPECT_EQ(SendMessageW(target.window, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtrW(target.window, GWLP_USERDATA), 0);
}

TEST(controlProcBinding, attachWithoutObjectBindsNothing) {
    unboundWindow target;
    EXPECT_EQ(SendMessageW(target.window, WM_ATTACH_OBJECT, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtrW(target.window, GWLP_USERDATA), 0);
}

TEST(controlProcBinding, attachBindsAndLaterMessagesReachTheClass) {
    unboundWindow target;
    staticControl object(module());
    // Filled in by hand because create is not used. It has to precede the binding, after which
    // controlProc passes messages on to it; the 4 below is the length of "text" as counted by
    // STATIC.
    object.previousProc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(target.window, GCLP_WNDPROC));
    SendMessageW(target.window, WM_ATTACH_OBJECT, 0, reinterpret_cast<LPARAM>(&object));
    EXPECT_TRUE(object.attached);
    EXPECT_EQ(object.hwnd, target.window);
    EXPECT_EQ(SendMessageW(target.window, WM_GETTEXTLENGTH, 0, 0), 4);
    // A second binding message does not move the window to another object.
    staticControl other(module());
    SendMessageW(target.window, WM_ATTACH_OBJECT, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_FALSE(other.attached);
    // object is declared after target and would be destroyed first. Ending the window here lets it
    // go while its object is alive; the null handle then keeps target's destructor from passing on
    // a stale one.
    DestroyWindow(target.window);
    target.window = nullptr;
}

TEST(controlLifetime, destroyedWindowLeavesTheObjectUnbound) {
    hostWindow host;
    staticControl label(module());
    label.style = WS_CHILD;
    ASSERT_EQ(label.create(&host), 1);
    // Destroying the host destroys its child window too. The test does not tell the label, which
    // must still drop its handle.
    host.destroy();
    EXPECT_FALSE(label.attached);
    EXPECT_EQ(label.hwnd, nullptr);
    // Text changes are stored again, as before creation.
    EXPECT_TRUE(label.setText(u"later"));
    EXPECT_EQ(label.text, u"later");
}

TEST(controlLifetime, windowOutlivingItsObjectServesItsClassAgain) {
    hostWindow host;
    auto label = std::make_unique<staticControl>(module());
    label->style = WS_CHILD;
    label->setText(u"four");
    ASSERT_EQ(label->create(&host), 1);
    HWND window = label->hwnd;
    const LONG_PTR classProc = reinterpret_cast<LONG_PTR>(label->previousProc);
    label.reset();
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), classProc);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 4);
}

class textOperations : public testing::Test {
protected:
    void SetUp() override {
        edit.style = WS_CHILD;
        // Six UTF-16 units, the length the counts below build on. Stored text and window text
        // start out equal, so a test can see which of them an operation changed.
        edit.setText(u"出力フォルダ");
        ASSERT_EQ(edit.create(&host), 1);
    }
    // Declared before edit and so destroyed after it: the object goes while its window still
    // exists.
    hostWindow host;
    editControl edit{module()};
};

TEST_F(textOperations, setTextReachesTheAttachedWindow) {
    EXPECT_TRUE(edit.setText(u"C:\\Music"));
    EXPECT_EQ(edit.text, u"C:\\Music");
    EXPECT_EQ(windowText(edit.hwnd), u"C:\\Music");
}

TEST_F(textOperations, getTextReadsTheLiveTextNotTheStoredOne) {
    // Goes around setText, as typing would, so edit.text keeps the old value. The 6 is five
    // characters plus the terminator.
    SetWindowTextW(edit.hwnd, L"typed");
    EXPECT_EQ(getText(edit, 6), u"typed");
    EXPECT_EQ(edit.text, u"出力フォルダ");
}

struct countCase {
    const char* name;
    int count;
    std::u16string expected;
};

// Shown by name in the test list, not as bytes.

class getTextCountTest : public textOperations, public testing::WithParamInterface<countCase> {};

TEST_P(getTextCountTest, bufferIncludesTheTerminator) {
    // The count is a buffer size, not a length: for six units, 7 returns them whole and 6 leaves
    // room for five. With 1 there is space for the terminator alone; 0 and -1 also give an empty
    // string.
    EXPECT_EQ(getText(edit, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(counts, getTextCountTest,
                         testing::Values(countCase{"lengthPlusOne", 7, u"出力フォルダ"},
                                         countCase{"lengthPlusTwo", 8, u"出力フォルダ"},
                                         countCase{"lengthCutsLastUnit", 6, u"出力フォル"},
                                         countCase{"one", 1, u""}, countCase{"zero", 0, u""},
                                         countCase{"negative", -1, u""}),
                         fixture::caseName());

TEST_F(textOperations, clearTextEmptiesTheWindowOnly) {
    EXPECT_TRUE(clearText(edit));
    EXPECT_EQ(windowText(edit.hwnd), u"");
    EXPECT_EQ(edit.text, u"出力フォルダ");
}

TEST(textWithoutWindow, clearTextFailsWhenThereIsNoWindow) {
    editControl edit(module());
    EXPECT_FALSE(clearText(edit));
}

}  // namespace
