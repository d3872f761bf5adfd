// The main dialog run in-process: its controls, the validation of the
// user's choices with its message boxes and focus moves, the default output
// folder, and the launch of the progress and results dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ferrixCommand.h"
#include "mainwindow/mainDialog.h"
#include "mainwindow/mainLayout.h"
#include "modalScript.h"
#include "platform/text.h"
#include "platform/win32/wideText.h"
#include "progress/resultDialog.h"
#include "window/layout.h"
#include "namedCase.h"

using fixture::modalScript;
using fixture::windowText;
using platform::fromWide;
using platform::wide;

namespace {

using fixture::operator<<;  // table rows print as their names

// Wine's drive C: gets an iPod music folder (left in place: parallel tests
// share it, and nothing else looks there); Z:, the Linux root, has none.
const std::u16string ipodDrive = u"C: ";
const std::u16string plainDrive = u"Z: ";

// The results of both calls are ignored because the folders may already exist; the two checks look
// at the end state instead. A failed ASSERT returns from this helper alone, so the calling test
// still runs on and fails in its own checks.
void ensureIpodMusicFolder() {
    CreateDirectoryW(L"C:\\iPod_Control", nullptr);
    CreateDirectoryW(L"C:\\iPod_Control\\Music", nullptr);
    ASSERT_NE(GetFileAttributesW(L"C:\\iPod_Control\\Music"), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(GetFileAttributesW(L"Z:\\iPod_Control"), INVALID_FILE_ATTRIBUTES);
}

// A drive letter that names no drive right now.
std::u16string unusedDriveEntry() {
    const DWORD drives = GetLogicalDrives();
    // Bit i of the mask stands for the letter 'A' + i, tried from Z down to A. With C: and Z: in
    // use, bit 25 is set and bit 24 is clear, so the entry is "Y: GONE". If all 26 letters are
    // taken, the result is an empty entry.
    for (int i = 25; i >= 0; --i)
        if (!(drives & (1u << i))) return std::u16string(1, static_cast<char16_t>(u'A' + i)) + u": GONE";
    return u"";
}

// Replaces the drive list with entries and selects the first one.
void setDriveList(const mainDialog& dialog, const std::vector<std::u16string>& entries) {
    HWND combo = dialog.driveCombo->hwnd;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& entry : entries) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(entry)));
    // An empty list is left without a selection, which is the state the emptyDriveListComesFirst
    // row needs.
    if (!entries.empty()) SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void setFolderText(const mainDialog& dialog, const std::u16string& text) {
    SetWindowTextW(dialog.folderEdit->hwnd, wide(text));
}

// Runs a main dialog as the entry does, with the script driving it.
class mainDialogRun : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(fixture::useOwnDesktop()); }

    // Appends a closing step, so a test lists just its own steps and the dialog still ends. The
    // call returns when the dialog has closed, which is why steps may write to the test's locals
    // by reference.
    int run(std::vector<modalScript::step> steps) {
        steps.push_back([this] {
            PostMessageW(dialog.hwnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        // Must exist before create: its thread timer ticks inside the dialog's message loop, and
        // nothing after create runs until that loop is over.
        modalScript script(std::move(steps));
        dialog.style = DIALOG_STYLE;
        dialog.cx = 192;
        dialog.cy = 78;
        const int endCode = dialog.create(nullptr);
        // Catches a dialog that closed before its steps were through. A stalled script also counts
        // as finished, since it jumps to its end, but it has already recorded its own failure.
        EXPECT_TRUE(script.finished());
        return endCode;
    }
    // The first step of every script: the dialog is up with its controls.
    modalScript::step whenOpen(std::function<void()> action) {
        // The action is copied into the step, since the step runs long after this function has
        // returned.
        return [this, action] {
            if (!dialog.attached || !dialog.resultButton) return false;
            action();
            return true;
        };
    }
    // Waits for a message box owned by the main dialog, keeps what it shows
    // and presses its OK button.
    modalScript::step answerBox(fixture::boxContent& seen) {
        // Keeps a reference to seen, so the variable must outlive the run. The text is read before
        // OK is posted, because the box and its controls are gone once it closes.
        return [this, &seen] {
            HWND box = fixture::findOwnedDialog(dialog.hwnd);
            if (!box) return false;
            seen = fixture::readMessageBox(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        };
    }
    // Runs its action once the main dialog owns no visible dialog, to look at the state left
    // behind. It cannot tell a closed box from one that has yet to open, so after a posted command
    // it has to follow a step that saw the box.
    modalScript::step whenNoBox(std::function<void()> action) {
        return [this, action] {
            if (fixture::findOwnedDialog(dialog.hwnd)) return false;
            action();
            return true;
        };
    }
    // GetFocus answers for the calling thread, which works here because steps run on the dialog's
    // own thread.
    int focusedId() const { return GetDlgCtrlID(GetFocus()); }

    // GoogleTest builds a new fixture for each test, so no dialog state carries over. The object
    // outlives its window, and tests read its members after run has returned.
    mainDialog dialog{GetModuleHandleW(nullptr)};
};

// ---- controls

struct controlSeen {
    UINT id;
    std::u16string className;
    std::u16string text;  // empty on either side: not compared
    LONG style;
    LONG exStyle;
    // Empty text acts as a wildcard. The row for the edit control leaves it empty because the
    // field is preset with the program's folder, which differs between machines; such a row
    // therefore cannot prove that a control is blank.
    bool operator==(const controlSeen& o) const {
        return id == o.id && className == o.className && (text.empty() || o.text.empty() || text == o.text) && style == o.style &&
               exStyle == o.exStyle;
    }
};

// GoogleTest calls this to print a mismatch. The stream goes back to decimal at the end, or the id
// of the next control in the list would come out in hex.
void PrintTo(const controlSeen& c, std::ostream* out) {
    *out << c.id << " " << platform::toUtf8(c.className) << " \"" << platform::toUtf8(c.text) << "\" style "
         << std::hex << c.style << " exStyle " << c.exStyle << std::dec;
}

// Of the extended style just the client edge is kept, so other extended bits cannot fail the
// comparison; the ordinary style is compared whole.
controlSeen describeControl(HWND control) {
    return {static_cast<UINT>(GetDlgCtrlID(control)), fixture::windowClass(control), windowText(control),
            GetWindowLongW(control, GWL_STYLE), GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE};
}

TEST_F(mainDialogRun, createsTheEightControlsInTabOrder) {
    // The rows follow the order of the child windows, so a control created in another place fails
    // even if its own values are right. The two labels lack the WS_TABSTOP bit, 0x00010000, that
    // the other six carry. For the combo box, 0x50810203 without WS_BORDER is 0x50010203.
    const std::vector<controlSeen> expected = {
        {IDC_DRIVE_LABEL, u"Static", u"iPodを選択して下さい。", 0x50000000, 0},
        // The combo box takes WS_BORDER off its window style and draws its own frame.
        {IDC_DRIVE_LIST, u"ComboBox", u"", 0x50810203 & ~WS_BORDER, 0},
        {IDC_REFRESH, u"Button", u"更新", 0x50010000, 0},
        {IDC_FOLDER_LABEL, u"Static", u"出力するフォルダを選択して下さい。", 0x50000000, 0},
        {IDC_OUTPUT_FOLDER, u"Edit", u"", 0x50010080, WS_EX_CLIENTEDGE},
        {IDC_BROWSE, u"Button", u"参照", 0x50010000, 0},
        {IDC_RUN, u"Button", u"実行", 0x50010001, 0},
        {IDC_RESULTS, u"Button", u"結果", 0x50010000, 0},
    };
    std::vector<controlSeen> controls;
    std::u16string caption;
    bool comboFocused = false;
    LRESULT defaultId = 0;
    std::vector<int> tabOrder;
    run({whenOpen([&] {
        caption = windowText(dialog.hwnd);
        comboFocused = GetFocus() == dialog.driveCombo->hwnd;
        defaultId = SendMessageW(dialog.hwnd, DM_GETDEFID, 0, 0);
        // Walks the siblings in Z order, the order the dialog manager also uses for the Tab key.
        for (HWND c = GetWindow(dialog.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            controls.push_back(describeControl(c));
        HWND item = dialog.driveCombo->hwnd;
        // Six controls are tab stops; the seventh round shows that Tab wraps from the results
        // button back to the drive list.
        for (int i = 0; i < 7; ++i) {
            tabOrder.push_back(GetDlgCtrlID(item));
            item = GetNextDlgTabItem(dialog.hwnd, item, FALSE);
        }
    })});

    EXPECT_EQ(caption, u"Tidewren");
    EXPECT_EQ(controls, expected);
    // The dialog's own record of the style still has the border bit that the live window has
    // dropped.
    EXPECT_EQ(dialog.driveCombo->style, 0x50810203u);
    EXPECT_TRUE(comboFocused);
    // DM_GETDEFID packs two values: the id of the default button in the low word and the flag that
    // there is one in the high word.
    EXPECT_EQ(LOWORD(defaultId), IDC_RUN);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(tabOrder, (std::vector<int>{IDC_DRIVE_LIST, IDC_REFRESH, IDC_OUTPUT_FOLDER, IDC_BROWSE, IDC_RUN,
                                          IDC_RESULTS, IDC_DRIVE_LIST}));
}

TEST_F(mainDialogRun, placesTheControlsInRowsFromTheLayoutBasis) {
    mainLayout m{};
    layoutBasis basis{};
    std::vector<RECT> rects;
    run({whenOpen([&] {
        // The expected lengths are computed from the open dialog rather than written as pixels, so
        // the checks follow whatever font and size it really has.
        basis = measureLayoutBasis(dialog);
        m = computeMainLayout(basis);
        for (HWND c = GetWindow(dialog.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(c, &r);
            // A RECT is laid out as two POINTs, so one call turns both corners from screen into
            // client coordinates.
            MapWindowPoints(nullptr, dialog.hwnd, reinterpret_cast<POINT*>(&r), 2);
            rects.push_back(r);
        }
    })});
    // Has to be fatal, because the references below index up to rects[7].
    ASSERT_EQ(rects.size(), 8u);
    const RECT &driveLabel = rects[0], &combo = rects[1], &refresh = rects[2], &folderLabel = rects[3],
               &edit = rects[4], &browse = rects[5], &runButton = rects[6], &results = rects[7];
    auto width = [](const RECT& r) { return r.right - r.left; };
    auto height = [](const RECT& r) { return r.bottom - r.top; };

    EXPECT_EQ(driveLabel.left, m.margin);
    EXPECT_EQ(driveLabel.top, m.gap);
    EXPECT_EQ(width(driveLabel), m.labelWidth);
    EXPECT_EQ(height(driveLabel), basis.textHeight);
    EXPECT_EQ(combo.left, m.margin);
    EXPECT_EQ(width(combo), m.fieldWidth);
    EXPECT_GT(refresh.left, combo.right);
    EXPECT_EQ(refresh.top, combo.top);
    EXPECT_EQ(width(refresh), m.smallButton);
    EXPECT_EQ(height(refresh), m.lineHeight + 1);
    EXPECT_GT(folderLabel.top, combo.bottom);
    EXPECT_EQ(width(folderLabel), m.labelWidth);
    EXPECT_GE(edit.top, folderLabel.bottom);
    EXPECT_EQ(width(edit), m.fieldWidth);
    EXPECT_EQ(height(edit), m.lineHeight);
    EXPECT_GT(browse.left, edit.right);
    EXPECT_EQ(browse.top, edit.top);
    EXPECT_EQ(width(browse), m.smallButton);
    EXPECT_EQ(runButton.left, m.margin);
    EXPECT_GT(runButton.top, edit.bottom);
    EXPECT_EQ(width(runButton), m.largeButton);
    EXPECT_EQ(height(runButton), m.lineHeight + 2);
    // At 144, unless a wide font would make it cover the run button.
    EXPECT_GE(results.left, 144);
    EXPECT_GE(results.left, runButton.right + 16);
    EXPECT_EQ(results.top, runButton.top);
    EXPECT_EQ(width(results), m.largeButton);
}

TEST_F(mainDialogRun, showsTheProgramIconAsSmallIcon) {
    HICON icon = nullptr;
    // The answer is null when no small icon was set on the window.
    run({whenOpen([&] { icon = reinterpret_cast<HICON>(SendMessageW(dialog.hwnd, WM_GETICON, ICON_SMALL, 0)); })});
    EXPECT_NE(icon, nullptr);
}

// The script holds just the closing step that run adds: IDCANCEL is the command the dialog manager
// makes of the Escape key.
TEST_F(mainDialogRun, escapeEndsTheRunWithOne) {
    EXPECT_EQ(run({}), 1);
}

// ---- validation

struct validationCase {
    const char* name;
    // A function rather than a list, so that the entries are made while the test runs:
    // unusedDriveEntry has to look at the drives present at that moment.
    std::function<std::vector<std::u16string>()> drives;  // the list, first entry selected
    std::u16string folder;
    std::u16string message;
    UINT focus;
    // What the folder field holds once the box is closed: empty where the dialog clears the
    // rejected text, otherwise the text as it was typed.
    std::u16string folderAfter;
};


class validationTest : public mainDialogRun, public testing::WithParamInterface<validationCase> {};

TEST_P(validationTest, reportsTheProblemAndMovesTheFocus) {
    ensureIpodMusicFolder();
    const validationCase& c = GetParam();
    fixture::boxContent seen;
    std::u16string folderAfter;
    int focus = 0;
    run({whenOpen([&] {
             setDriveList(dialog, c.drives());
             setFolderText(dialog, c.folder);
             // Has to be posted. Sent, the command would open its message box inside this step,
             // and the script ignores ticks while a step is running, so answerBox would never get
             // its turn.
             PostMessageW(dialog.hwnd, WM_COMMAND, IDC_RUN, 0);
         }),
         answerBox(seen), whenNoBox([&] {
             // Read after the box has gone, since the focus belongs to the box while it is open.
             focus = focusedId();
             folderAfter = windowText(dialog.folderEdit->hwnd);
         })});
    EXPECT_EQ(seen.caption, u"Tidewren");
    EXPECT_EQ(seen.text, c.message);
    EXPECT_EQ(focus, static_cast<int>(c.focus));
    EXPECT_EQ(folderAfter, c.folderAfter);
}

const std::u16string driveGone = u"選択されたドライブが存在しません\n更新ボタンを押してリストを更新して下さい。";
const std::u16string selectIpod = u"iPodを選択して下さい。";
const std::u16string tooLong = u"フォルダパスは130文字までにして下さい。";
const std::u16string noFolder = u"出力先フォルダが指定されていません。";
const std::u16string folderMissing = u"存在する出力先フォルダを選択して下さい。";
const std::u16string insideMusic = u"出力先にiPodの音楽フォルダは指定できません。";
const std::u16string onIpodDrive = u"出力先にiPodのドライブは指定できません。";

std::vector<std::u16string> ipodList() { return {ipodDrive, plainDrive}; }
const std::u16string present = u"C:\\windows";
// "C:\" is 3 characters, so 127 more make exactly 130, the longest path allowed, and 128 more make
// 131. The folder does not exist, so passing the length test shows as the next message,
// folderMissing.
const std::u16string length130 = u"C:\\" + std::u16string(127, u'a');
const std::u16string length131 = u"C:\\" + std::u16string(128, u'a');
// 64 notes outside the basic plane are 128 UTF-16 units: 131 with C:\ .
std::u16string notes131() {
    std::u16string text = u"C:\\";
    for (int i = 0; i < 64; ++i) text += u"\U0001F3B5";
    return text;
}

const validationCase validationCases[] = {
    {"emptyDriveListComesFirst", [] { return std::vector<std::u16string>{}; }, u"", driveGone, IDC_REFRESH, u""},
    {"driveNoLongerThere", [] { return std::vector<std::u16string>{unusedDriveEntry()}; }, present, driveGone,
     IDC_REFRESH, present},
    {"driveWithoutMusicFolder", [] { return std::vector<std::u16string>{plainDrive, ipodDrive}; }, present,
     selectIpod, IDC_DRIVE_LIST, present},
    {"folder131Characters", ipodList, length131, tooLong, IDC_OUTPUT_FOLDER, u""},
    {"folder131UnitsOfSurrogatePairs", ipodList, notes131(), tooLong, IDC_OUTPUT_FOLDER, u""},
    {"folder130CharactersPassesTheLengthTest", ipodList, length130, folderMissing, IDC_OUTPUT_FOLDER, u""},
    {"folderEmpty", ipodList, u"", noFolder, IDC_OUTPUT_FOLDER, u""},
    {"folderMissing", ipodList, u"C:\\no such folder", folderMissing, IDC_OUTPUT_FOLDER, u""},
    {"folderRelative", ipodList, u"windows", folderMissing, IDC_OUTPUT_FOLDER, u""},
    {"folderIsAFile", ipodList, u"C:\\windows\\system32\\kernel32.dll", folderMissing, IDC_OUTPUT_FOLDER, u""},
    {"folderInsideTheMusicFolder", ipodList, u"c:\\ipod_control\\MUSIC\\", insideMusic, IDC_OUTPUT_FOLDER,
     u"c:\\ipod_control\\MUSIC\\"},
    // The copies would go to C:\iPod_Control\Music, the music folder itself.
    {"folderIsTheControlFolder", ipodList, u"C:\\IPOD_CONTROL\\", insideMusic, IDC_OUTPUT_FOLDER,
     u"C:\\IPOD_CONTROL\\"},
    // The drive chosen is the iPod, which is only ever read.
    {"folderOnTheIpodDrive", ipodList, present, onIpodDrive, IDC_OUTPUT_FOLDER, present},
    {"folderIsTheIpodDrivesRoot", ipodList, u"c:\\", onIpodDrive, IDC_OUTPUT_FOLDER, u"c:\\"},
};

INSTANTIATE_TEST_SUITE_P(cases, validationTest, testing::ValuesIn(validationCases),
                         fixture::caseName());

TEST_F(mainDialogRun, enterInTheFolderFieldActsLikeTheRunButton) {
    ensureIpodMusicFolder();
    fixture::boxContent seen;
    run({whenOpen([&] {
             setDriveList(dialog, ipodList());
             setFolderText(dialog, u"");
             SetFocus(dialog.folderEdit->hwnd);
             // Posted to the queue so that the dialog's message loop sees the key and turns Enter
             // into the default button's command; a key sent straight to the edit control would
             // bypass that loop.
             PostMessageW(dialog.folderEdit->hwnd, WM_KEYDOWN, VK_RETURN, 0);
         }),
         answerBox(seen)});
    EXPECT_EQ(seen.text, noFolder);
}

// ---- transfer and results

int regionType(HWND window) {
    // GetWindowRgn copies into a region that must already exist. It answers NULLREGION for an
    // empty region and ERROR for a window that has none, and the tests tell these two apart.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int type = GetWindowRgn(window, region);
    DeleteObject(region);
    return type;
}

// Notes, when a window owned by owner is destroyed, its caption and whether
// owner was hidden behind an empty region at that moment.
class ownedWindowWatch {
public:
    explicit ownedWindowWatch(const HWND& owner) : owner(owner) {
        // A hook procedure gets no context pointer, so it finds the watch through this static; one
        // watch can be active at a time.
        active = this;
        // Limited to the current thread, which is why no module handle is needed.
        hook = SetWindowsHookExW(WH_CBT, &ownedWindowWatch::onEvent, nullptr, GetCurrentThreadId());
    }
    ~ownedWindowWatch() {
        UnhookWindowsHookEx(hook);
        active = nullptr;
    }
    ownedWindowWatch(const ownedWindowWatch&) = delete;
    ownedWindowWatch& operator=(const ownedWindowWatch&) = delete;

    std::vector<std::u16string> captions;
    std::vector<int> ownerRegions;

private:
    static LRESULT CALLBACK onEvent(int code, WPARAM wParam, LPARAM lParam) {
        HWND window = reinterpret_cast<HWND>(wParam);
        // The test for a null owner matters: before the main dialog exists its handle is null, and
        // GetWindow also answers null for a window without an owner, so unowned windows would
        // match.
        if (code == HCBT_DESTROYWND && active && active->owner && GetWindow(window, GW_OWNER) == active->owner) {
            // At this hook code the window still exists, so its caption can be read.
            active->captions.push_back(windowText(window));
            active->ownerRegions.push_back(regionType(active->owner));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline ownedWindowWatch* active = nullptr;
    // A reference to the caller's variable, not a copy of the handle: the watch is set up before
    // the dialog is created, and the handle is filled in later. The variable must outlive the
    // watch.
    const HWND& owner;
    HHOOK hook = nullptr;
};

// An output folder on the drive of the Linux root, Z:, since the iPod's
// drive C: takes none; removed with what it holds at the end.
class folderOnPlainDrive {
public:
    folderOnPlainDrive()
        : folder(std::filesystem::path(L"Z:\\tmp") / (L"tidewren-main-" + std::to_wstring(GetCurrentProcessId()))) {
        std::filesystem::create_directories(folder);
    }
    ~folderOnPlainDrive() {
        std::error_code ignored;
        // The overload with an error code does not throw, as a destructor must not.
        std::filesystem::remove_all(folder, ignored);
    }
    folderOnPlainDrive(const folderOnPlainDrive&) = delete;
    folderOnPlainDrive& operator=(const folderOnPlainDrive&) = delete;
    std::u16string text() const { return folder.u16string(); }

private:
    std::filesystem::path folder;
};

TEST_F(mainDialogRun, runsTheTransferWhileHiddenAndShowsItselfAgain) {
    ensureIpodMusicFolder();
    folderOnPlainDrive output;
    const std::u16string folder = output.text();
    ownedWindowWatch watch(dialog.hwnd);
    std::vector<std::size_t> normalLineCounts;
    std::u16string folderAfter;
    int regionAfter = -1;
    auto runOnce = [&] {
        return whenNoBox([&] {
            setDriveList(dialog, {ipodDrive});
            setFolderText(dialog, folder);
            // Sent, unlike the other commands, so that it returns when the transfer is over and
            // the line count can be read in the same step. The script stands still meanwhile, so
            // the transfer has to end without a box that needs an answer.
            SendMessageW(dialog.hwnd, WM_COMMAND, IDC_RUN, 0);
            normalLineCounts.push_back(dialog.lists->normalLines.size());
        });
    };
    // The empty first step waits for the controls, which whenNoBox does not check.
    run({whenOpen([] {}), runOnce(), runOnce(), whenNoBox([&] {
             folderAfter = windowText(dialog.folderEdit->hwnd);
             regionAfter = regionType(dialog.hwnd);
         })});

    EXPECT_EQ(watch.captions, (std::vector<std::u16string>{u"Wrenfold中 -C: -", u"Wrenfold中 -C: -"}));
    // The main dialog is still hidden at the moment the progress window goes away, in both runs.
    EXPECT_EQ(watch.ownerRegions, (std::vector<int>{NULLREGION, NULLREGION}));
    EXPECT_EQ(regionAfter, ERROR) << "the window keeps a region after the transfer";
    EXPECT_EQ(folderAfter, folder);
    // Each run starts from empty lists: the second leaves as many lines as the first.
    ASSERT_EQ(normalLineCounts.size(), 2u);
    // Without this, two transfers that logged nothing would pass the comparison below.
    EXPECT_GT(normalLineCounts[0], 0u);
    EXPECT_EQ(normalLineCounts[1], normalLineCounts[0]);
}

TEST_F(mainDialogRun, resultsButtonShowsTheSharedLists) {
    std::u16string caption;
    bool sharesLists = false;
    run({whenOpen([&] {
             // Compares addresses: the results dialog must point at the very lists the main dialog
             // owns, not at equal ones.
             sharesLists = dialog.resultDlg->lists == dialog.lists.get();
             PostMessageW(dialog.hwnd, WM_COMMAND, IDC_RESULTS, 0);
         }),
         [&] {
             HWND results = fixture::findOwnedDialog(dialog.hwnd);
             if (!results) return false;
             caption = windowText(results);
             PostMessageW(results, WM_COMMAND, IDCANCEL, 0);
             return true;
         },
         whenNoBox([] {})});
    EXPECT_TRUE(sharesLists);
    EXPECT_EQ(caption, u"Wrenfold結果");
}

// ---- default folder

TEST_F(mainDialogRun, presetsTheFolderOfTheProgramFile) {
    std::u16string folder;
    run({whenOpen([&] { folder = windowText(dialog.folderEdit->hwnd); })});
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string expected = fromWide(path);
    // Cuts from the last backslash on. For a program in a drive root this would leave "C:" where
    // programFolder gives "C:\", so the test relies on the program being in a folder.
    expected.resize(expected.rfind(u'\\'));
    EXPECT_EQ(folder, expected);
}

struct programFolderCase {
    const char* name;
    std::u16string path;
    std::u16string folder;
};


class programFolderTest : public testing::TestWithParam<programFolderCase> {};

TEST_P(programFolderTest, dropsTheFileNameAndTheTrailingBackslash) {
    // The starting text shows up in the comparison if the function reports success without writing
    // a result.
    std::u16string folder = u"unchanged";
    ASSERT_TRUE(programFolder(GetParam().path, folder));
    EXPECT_EQ(folder, GetParam().folder);
}

// In a drive root the backslash stays, because "C:" alone means the current folder of that drive.
// The last path has 3 + 300 + 13 = 316 characters, beyond the 260 of MAX_PATH.
const programFolderCase programFolderCases[] = {
    {"inAFolder", u"C:\\tools\\music\\Tidewren.exe", u"C:\\tools\\music"},
    {"inADriveRoot", u"C:\\Tidewren.exe", u"C:\\"},
    {"onANetworkShare", u"\\\\server\\share\\Tidewren.exe", u"\\\\server\\share"},
    {"longerThanMaxPath", u"D:\\" + std::u16string(300, u'x') + u"\\Tidewren.exe", u"D:\\" + std::u16string(300, u'x')},
};

INSTANTIATE_TEST_SUITE_P(cases, programFolderTest, testing::ValuesIn(programFolderCases),
                         fixture::caseName());

// ---- layout arithmetic

struct layoutCase {
    const char* name;
    int width, height, textHeight;
    mainLayout expected;
};


class mainLayoutTest : public testing::TestWithParam<layoutCase> {};

TEST_P(mainLayoutTest, derivesEveryLengthFromTheBasis) {
    const layoutCase& c = GetParam();
    // The basis is made from bare numbers, so the arithmetic is tested without a window or a font.
    const mainLayout m = computeMainLayout(makeLayoutBasis(c.width, c.height, 0, 0, c.textHeight));
    EXPECT_EQ(m.margin, c.expected.margin);
    EXPECT_EQ(m.gap, c.expected.gap);
    EXPECT_EQ(m.fieldWidth, c.expected.fieldWidth);
    EXPECT_EQ(m.smallButton, c.expected.smallButton);
    EXPECT_EQ(m.largeButton, c.expected.largeButton);
    EXPECT_EQ(m.labelWidth, c.expected.labelWidth);
    EXPECT_EQ(m.lineHeight, c.expected.lineHeight);
}

// Truncation shows in the field width of the other rows too: 480 gives 311 and not 312, 200 gives
// 129 and not 130, and 10 gives 6 from 6.5.
const layoutCase layoutCases[] = {
    // 380 x 0.65f is 246.99999...: single-precision factors, truncated.
    {"reference", 380, 120, 16, {23, 8, 246, 52, 105, 357, 24}},
    {"wider", 480, 150, 20, {30, 10, 311, 66, 132, 450, 30}},
    {"oddTextHeight", 200, 100, 13, {12, 6, 129, 27, 55, 188, 19}},
    {"tiny", 10, 10, 3, {0, 0, 6, 1, 2, 10, 3}},
};

INSTANTIATE_TEST_SUITE_P(cases, mainLayoutTest, testing::ValuesIn(layoutCases),
                         fixture::caseName());

}  // namespace
