// The progress dialog with the real transfer command: controls, counter and
// bar, end warnings, and every way of cancelling, including the two moments
// at which the worker waits for the interface thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "boxBuilder.h"
#include "deadlockGuard.h"
#include "messageBoxes.h"
#include "namedCase.h"
#include "ownDesktop.h"
#include "platform/text.h"
#include "platform/win32/nativeThread.h"
#include "platform/win32/wideText.h"
#include "progress/doingDialog.h"
#include "progress/progressLayout.h"
#include "scriptedDialog.h"
#include "tempFolder.h"
#include "window/layout.h"

namespace {

using fixture::operator<<;  // table rows print as their names

HINSTANCE module() { return GetModuleHandleW(nullptr); }

std::u16string longPath(const fixture::tempFolder& folder) { return u"\\\\?\\" + folder.text(); }

// No volume answers for this path, so its free space reads 0.
const std::u16string NO_VOLUME = u"\\\\?\\Volume{00000000-0000-0000-0000-000000000000}\\";
const std::u16string NO_FOLDER = u"\\\\?\\C:\\tidewren-no-such-folder\\Music";

void writeTracks(const fixture::tempFolder& folder, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string title = "Song " + std::to_string(i);
        fixture::writeFile((folder / (std::to_string(i) + ".m4a")).string(),
                           fixture::trackFile(fixture::textItem(std::string(1, fixture::copyrightSign) + "nam", title)));
    }
}

void writeOtherFiles(const fixture::tempFolder& folder, int count, size_t size = 10) {
    for (int i = 0; i < count; ++i)
        fixture::writeFile((folder / ("note" + std::to_string(i) + ".txt")).string(), std::string(size, 'x'));
}

struct snapshot {
    UINT message;
    std::u16string counter;
    int position, low, high;
};

// One progress dialog as the main dialog sets it up, with what it showed.
class progressRun {
public:
    progressRun(std::u16string sourcePath, std::u16string destinationPath)
        : source(std::move(sourcePath)), destination(std::move(destinationPath)),
          dialog(module(), source.c_str(), destination.c_str()) {
        dialog.command.lists = &lists;
        dialog.setText(u"Wrenfold中 -E: MYIPOD-");
        dialog.style = DIALOG_STYLE;
        dialog.cx = 135;
        dialog.cy = 63;
        dialog.afterMessage = [this](doingDialog& d, UINT message) {
            if (message == WM_COUNT_READY || message == WM_FILE_DONE) snapshots.push_back(shot(d, message));
        };
    }

    int run() {
        messageBoxCloser closer([this] { return dialog.hwnd; });
        const int code = dialog.create(nullptr);
        boxes = closer.boxes;
        return code;
    }

    static snapshot shot(doingDialog& d, UINT message) {
        PBRANGE range{};
        const int position = static_cast<int>(SendMessageW(d.progressBar->hwnd, PBM_GETPOS, 0, 0));
        SendMessageW(d.progressBar->hwnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        return snapshot{message, getText(*d.counterLabel, 64), position, range.iLow, range.iHigh};
    }

    std::u16string source, destination;
    messageLists lists;
    scriptedDialog<doingDialog> dialog;
    std::vector<snapshot> snapshots;
    std::vector<shownBox> boxes;
};

void waitForWorkerWithoutInterface(doingDialog& d) {
    WaitForSingleObject(platform::nativeThread::of(d.command.threadHandle), INFINITE);
}

std::u16string className(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return platform::fromWide(name);
}

RECT clientRectOf(HWND control, HWND dialog) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST(doingDialogOpen, controlsIdentifiersTextsStylesAndFocus) {
    deadlockGuard guard(std::chrono::seconds(30));
    progressRun run(NO_FOLDER, NO_FOLDER);
    auto& d = run.dialog;
    d.steps.push_back([](doingDialog& dialog) {
        EXPECT_EQ(textOf(dialog.hwnd), u"Wrenfold中 -E: MYIPOD-");
        struct expected {
            windowBase* control;
            int id;
            const wchar_t* className;
            std::u16string text;
            DWORD style;
        };
        const expected controls[] = {
            {dialog.noticeLabel.get(), 1000, L"Static", u"iPodを外さないで下さい。", 0x50000000},
            {dialog.counterLabel.get(), 1001, L"Static", u"", 0x50000000},
            {dialog.progressBar.get(), 1002, L"msctls_progress32", u"", 0x50000000},
            {dialog.cancelButton.get(), IDCANCEL, L"Button", u"キャンセル", 0x50010001},
        };
        HWND child = GetWindow(dialog.hwnd, GW_CHILD);
        for (const expected& e : controls) {
            ASSERT_NE(e.control, nullptr);
            SCOPED_TRACE(e.id);
            EXPECT_EQ(child, e.control->hwnd) << "creation order";
            EXPECT_EQ(GetDlgItem(dialog.hwnd, e.id), e.control->hwnd);
            EXPECT_EQ(_wcsicmp(platform::wide(className(e.control->hwnd)), e.className), 0);
            EXPECT_EQ(textOf(e.control->hwnd), e.text);
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(e.control->hwnd, GWL_STYLE)) & e.style, e.style);
            EXPECT_EQ(SendMessageW(e.control->hwnd, WM_GETFONT, 0, 0), 0) << "no font is set";
            child = GetWindow(child, GW_HWNDNEXT);
        }
        HWND cancel = dialog.cancelButton->hwnd;
        EXPECT_EQ(GetNextDlgTabItem(dialog.hwnd, nullptr, FALSE), cancel);
        EXPECT_EQ(GetNextDlgTabItem(dialog.hwnd, cancel, FALSE), cancel) << "the only tab stop";
        EXPECT_EQ(SendMessageW(dialog.hwnd, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
        EXPECT_EQ(SendMessageW(dialog.progressBar->hwnd, PBM_GETPOS, 0, 0), 0);
    });
    EXPECT_EQ(run.run(), RUN_ENDED);
    EXPECT_EQ(d.initAnswer, 1) << "default focus, which goes to the cancel button";
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_TRUE(run.snapshots.empty()) << "a count that fails sends no count";
}

TEST(doingDialogOpen, controlsArePlacedFromTheBasisAndFit) {
    progressRun run(NO_FOLDER, NO_FOLDER);
    run.dialog.steps.push_back([](doingDialog& dialog) {
        const layoutBasis basis = measureLayoutBasis(dialog);
        const progressMetrics m = makeProgressMetrics(basis);
        const int W = basis.usableWidth, t = basis.textHeight, R = basis.lineHeight;
        // Each row is placed below the one before as the layout functions
        // see it: off by the difference between the real frame and the
        // metrics they assume.
        RECT window;
        GetWindowRect(dialog.hwnd, &window);
        POINT origin{0, 0};
        ClientToScreen(dialog.hwnd, &origin);
        const int extra = origin.y - window.top - GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CYCAPTION);
        struct row {
            windowBase* control;
            int x, y, width, height;
        };
        const int counterTop = m.topMargin + R + extra;
        const int barTop = counterTop + t + extra + m.topMargin;
        const int buttonTop = barTop + R + extra + m.topMargin;
        const row rows[] = {
            {dialog.noticeLabel.get(), m.margin, m.topMargin, W - m.margin, R},
            {dialog.counterLabel.get(), m.margin, counterTop, W - m.margin, t},
            {dialog.progressBar.get(), m.margin, barTop, W - 2 * m.margin, R},
            {dialog.cancelButton.get(), (W - m.buttonWidth) / 2, buttonTop, m.buttonWidth, R},
        };
        RECT client;
        GetClientRect(dialog.hwnd, &client);
        for (const row& r : rows) {
            const RECT placed = clientRectOf(r.control->hwnd, dialog.hwnd);
            SCOPED_TRACE(r.control->id);
            EXPECT_EQ(placed.left, r.x);
            EXPECT_EQ(placed.top, r.y);
            EXPECT_EQ(placed.right - placed.left, r.width);
            EXPECT_EQ(placed.bottom - placed.top, r.height);
            EXPECT_LE(placed.right, client.right) << "fits the client area";
            EXPECT_LE(placed.bottom, client.bottom) << "fits the client area";
        }
        // The notice fits on its line in the font it is drawn with.
        HDC dc = GetDC(dialog.noticeLabel->hwnd);
        SIZE notice;
        GetTextExtentPoint32W(dc, L"iPodを外さないで下さい。", 13, &notice);
        ReleaseDC(dialog.noticeLabel->hwnd, dc);
        EXPECT_LE(notice.cx, W - m.margin);
    });
    EXPECT_EQ(run.run(), RUN_ENDED);
}

TEST(doingDialogCounter, followsTheCommandAtEachNotification) {
    progressRun run(NO_FOLDER, NO_FOLDER);
    run.dialog.steps.push_back([](doingDialog& dialog) {
        // The worker's count failed and it ended on its own; what follows is
        // what a worker that counted 25 files would have made the dialog do.
        waitForWorkerWithoutInterface(dialog);
        dialog.command.fileCount = 25;
        SendMessageW(dialog.hwnd, WM_COUNT_READY, 0, 0);
        dialog.command.processedCount = 1;
        SendMessageW(dialog.hwnd, WM_FILE_DONE, 0, 0);
        // The worker has moved on by the time the next notice is handled.
        dialog.command.processedCount = 3;
        SendMessageW(dialog.hwnd, WM_FILE_DONE, 0, 0);
    });
    EXPECT_EQ(run.run(), RUN_ENDED);
    ASSERT_EQ(run.snapshots.size(), 3u);
    EXPECT_EQ(run.snapshots[0].counter, u"0/25");
    EXPECT_EQ(run.snapshots[0].low, 0);
    EXPECT_EQ(run.snapshots[0].high, 25);
    EXPECT_EQ(run.snapshots[0].position, 0);
    EXPECT_EQ(run.snapshots[1].counter, u"1/25");
    EXPECT_EQ(run.snapshots[1].position, 1);
    EXPECT_EQ(run.snapshots[2].counter, u"3/25");
    EXPECT_EQ(run.snapshots[2].position, 2) << "one step per notification";
}

TEST(doingDialogTransfer, deviceWithoutMusicFilesCountsZeroAndEndsQuietly) {
    fixture::tempFolder source, destination;
    progressRun run(longPath(source), longPath(destination));
    EXPECT_EQ(run.run(), RUN_ENDED);
    ASSERT_EQ(run.snapshots.size(), 1u) << "the count and no file";
    EXPECT_EQ(run.snapshots[0].counter, u"0/0");
    EXPECT_EQ(run.snapshots[0].low, 0);
    EXPECT_EQ(run.snapshots[0].high, 0);
    EXPECT_TRUE(run.boxes.empty());
}

TEST(doingDialogTransfer, threeFilesStepTheBarToItsEndInThreeSteps) {
    fixture::tempFolder source, destination;
    writeOtherFiles(source, 3);
    progressRun run(longPath(source), longPath(destination));
    EXPECT_EQ(run.run(), RUN_ENDED);
    ASSERT_EQ(run.snapshots.size(), 4u);
    EXPECT_EQ(run.snapshots[0].message, static_cast<UINT>(WM_COUNT_READY));
    EXPECT_EQ(run.snapshots[0].counter, u"0/3");
    EXPECT_EQ(run.snapshots[0].high, 3);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const snapshot& s = run.snapshots[static_cast<size_t>(i)];
        EXPECT_EQ(s.message, static_cast<UINT>(WM_FILE_DONE));
        EXPECT_EQ(s.position, i);
        // The processed count as it stood when the notice was handled: the
        // worker counts a file right after announcing it.
        ASSERT_EQ(s.counter.size(), 3u);
        EXPECT_GE(s.counter[0], static_cast<char16_t>(u'0' + i - 1));
        EXPECT_LE(s.counter[0], u'3');
        EXPECT_EQ(s.counter.substr(1), u"/3");
    }
    EXPECT_TRUE(run.boxes.empty());
}

TEST(doingDialogTransfer, tooLittleSpaceShowsTotalAndTheFreeSpaceMeasuredThen) {
    fixture::tempFolder source, destination;
    writeOtherFiles(source, 1, 1000);
    progressRun run(longPath(source), longPath(destination));
    run.dialog.command.queryFreeSpace = [](const std::u16string&, std::uint64_t& bytes) {
        bytes = 10;
        return true;
    };
    EXPECT_EQ(run.run(), RUN_DISK_FULL);
    ASSERT_EQ(run.snapshots.size(), 1u);
    EXPECT_EQ(run.snapshots[0].counter, u"0/1");
    ASSERT_EQ(run.boxes.size(), 1u);
    const shownBox& box = run.boxes[0];
    EXPECT_EQ(box.caption, u"Tidewren");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    const std::u16string head =
        u"Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n総ファイルサイズ：1000バイト\n空きディスク容量：";
    ASSERT_EQ(box.text.substr(0, head.size()), head);
    // The dialog measures the real volume, not the figure the worker used.
    const std::u16string figure = box.text.substr(head.size(), box.text.size() - head.size() - 3);
    EXPECT_EQ(box.text.substr(box.text.size() - 3), u"バイト");
    EXPECT_FALSE(figure.empty());
    EXPECT_NE(figure, u"10");
    EXPECT_EQ(figure.find_first_not_of(u"0123456789"), std::u16string::npos);
}

struct warningCase {
    const char* name;
    int exitCode;
    std::u16string text;  // empty: no message box
};

int chosenExitCode = 0;
std::uint32_t exitWithChosenCode(void*) { return static_cast<std::uint32_t>(chosenExitCode); }

class doingDialogWarningTest : public testing::TestWithParam<warningCase> {};

TEST_P(doingDialogWarningTest, warningAndEndCodeFollowTheWorkersExitCode) {
    progressRun run(NO_FOLDER, NO_VOLUME);
    HWND dialogWindow = nullptr;
    run.dialog.steps.push_back([&](doingDialog& dialog) {
        dialogWindow = dialog.hwnd;
        // The real worker ended at once; a thread with the chosen exit code
        // takes its place, and the worker's end notification, still queued,
        // makes the dialog finish.
        waitForWorkerWithoutInterface(dialog);
        dialog.command.waitForEnd();
        dialog.command.totalSize = 123456789012ull;
        chosenExitCode = GetParam().exitCode;
        std::uint32_t id = 0;
        ASSERT_TRUE(dialog.command.threadHandle.start(exitWithChosenCode, nullptr, id));
    });
    EXPECT_EQ(run.run(), GetParam().exitCode);
    if (GetParam().text.empty()) {
        EXPECT_TRUE(run.boxes.empty());
        return;
    }
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, GetParam().text);
    EXPECT_EQ(run.boxes[0].caption, u"Tidewren");
    EXPECT_EQ(run.boxes[0].owner, dialogWindow);
    EXPECT_EQ(run.boxes[0].buttons, std::vector<int>{IDOK});
}

INSTANTIATE_TEST_SUITE_P(
    exitCodes, doingDialogWarningTest,
    testing::Values(warningCase{"ended", RUN_ENDED, u""},
                    warningCase{"tooManyFiles", RUN_TOO_MANY_FILES, u"処理件数オーバーです。\n処理を中断します。"},
                    warningCase{"tooLarge", RUN_TOO_LARGE, u"総ファイルサイズオーバーです。\n処理を中断します。"},
                    warningCase{"diskFullWithoutVolume", RUN_DISK_FULL,
                                u"Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
                                u"総ファイルサイズ：123456789012バイト\n空きディスク容量：0バイト"},
                    warningCase{"zero", 0, u""}, warningCase{"unknown", 5, u""}),
    fixture::caseName());

struct cancelCase {
    const char* name;
    void (*act)(doingDialog& dialog);
};

// Long enough past the last key for a press to count as a fresh one.
void waitPastTheSettleTime() { Sleep(GetDoubleClickTime() + 100); }

// A fresh press, once the dialog has been open for a while.
void pressKey(doingDialog& dialog, WPARAM key) {
    waitPastTheSettleTime();
    HWND focus = GetFocus();
    PostMessageW(focus ? focus : dialog.hwnd, WM_KEYDOWN, key, 1);
    PostMessageW(focus ? focus : dialog.hwnd, WM_KEYUP, key, 0xC0000001);
}

const cancelCase cancelCases[] = {
    {"button", [](doingDialog& d) { PostMessageW(d.cancelButton->hwnd, BM_CLICK, 0, 0); }},
    {"enter", [](doingDialog& d) { pressKey(d, VK_RETURN); }},
    {"escape", [](doingDialog& d) { pressKey(d, VK_ESCAPE); }},
    {"closeBox", [](doingDialog& d) { PostMessageW(d.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

class doingDialogCancelTest : public testing::TestWithParam<cancelCase> {};

// Two hundred tracks take the worker at least two seconds (it pauses before
// each copy), so the cancel arrives while it copies.
TEST_P(doingDialogCancelTest, stopsTheWorkerAndEndsWithOne) {
    deadlockGuard guard(std::chrono::seconds(30));
    fixture::tempFolder source, destination;
    writeTracks(source, 200);
    progressRun run(longPath(source), longPath(destination));
    run.dialog.steps.push_back([](doingDialog& d) { GetParam().act(d); });
    EXPECT_EQ(run.run(), RUN_ENDED);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_LT(run.dialog.command.processedCount, 200u);
    ASSERT_FALSE(run.lists.normalLines.empty());
    const std::u16string stopped = u" 処理を中断しました。";
    const std::u16string& last = run.lists.normalLines.back();
    ASSERT_GE(last.size(), stopped.size());
    EXPECT_EQ(last.substr(last.size() - stopped.size()), stopped);
}

INSTANTIATE_TEST_SUITE_P(ways, doingDialogCancelTest, testing::ValuesIn(cancelCases),
                         fixture::caseName());

// ---- keys that must not cancel the run or answer its question

INPUT keyInput(WORD key, bool up, DWORD time = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.ki.time = time;  // 0: now
    return input;
}

bool sendKeys(std::vector<INPUT> keys) {
    return SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) == keys.size();
}

struct keyCase {
    const char* name;
    // typedBefore: a time stamp from before the progress window opened, as
    // the keys pressed on the main window have.
    std::vector<INPUT> (*keys)(DWORD typedBefore);
    bool fresh;  // pressed once the keys before have settled
    bool cancels;
};

const keyCase keyCases[] = {
    {"enterPressed", [](DWORD) { return std::vector<INPUT>{keyInput(VK_RETURN, false), keyInput(VK_RETURN, true)}; },
     true, true},
    {"escapePressed", [](DWORD) { return std::vector<INPUT>{keyInput(VK_ESCAPE, false), keyInput(VK_ESCAPE, true)}; },
     true, true},
    // The second of two quick presses on the main window, its key-down still
    // queued when the progress window appears.
    {"enterPressedBeforeTheWindow",
     [](DWORD typedBefore) {
         return std::vector<INPUT>{keyInput(VK_RETURN, false, typedBefore), keyInput(VK_RETURN, true, typedBefore)};
     },
     false, false},
    // The second of two quick presses, made once the progress window is up.
    {"enterPressedAgainStraightAway",
     [](DWORD) { return std::vector<INPUT>{keyInput(VK_RETURN, false), keyInput(VK_RETURN, true)}; }, false, false},
    // Held since the main window: the keyboard repeats it while the run goes on.
    {"enterHeldFromBeforeTheWindow",
     [](DWORD typedBefore) {
         return std::vector<INPUT>{keyInput(VK_RETURN, false, typedBefore), keyInput(VK_RETURN, false),
                                   keyInput(VK_RETURN, false), keyInput(VK_RETURN, true)};
     },
     false, false},
    {"spaceHeldFromBeforeTheWindow",
     [](DWORD typedBefore) {
         return std::vector<INPUT>{keyInput(VK_SPACE, false, typedBefore), keyInput(VK_SPACE, false),
                                   keyInput(VK_SPACE, true)};
     },
     false, false},
};

class doingDialogKeyTest : public testing::TestWithParam<keyCase> {};

// When the keys went into the input queue; 0 before.
std::atomic<DWORD> keysSentAt{0};

// The worker's pause before each copy holds it on its first track until the
// window has had a second to take the keys, however slow a loaded machine
// is to deliver them: a cancel then always finds the run going.
void pauseUntilTheKeysAreTaken(unsigned milliseconds) {
    Sleep(milliseconds);
    while (keysSentAt == 0 || GetTickCount() - keysSentAt < 1000) Sleep(10);
}

// The keys go through the system's input queue to the focused キャンセル
// button, with the repeat flag and the time stamp the system gives them, on
// a desktop where no other test program takes the keyboard.
TEST_P(doingDialogKeyTest, onlyAFreshPressAfterTheWindowOpenedCancels) {
    deadlockGuard guard(std::chrono::seconds(30));
    fixture::tempFolder source, destination;
    writeTracks(source, 200);
    bool keysSent = false, focusOnCancel = false;
    int endCode = -2;
    std::uint32_t processed = 0;
    std::u16string lastLine;
    keysSentAt = 0;
    ASSERT_TRUE(fixture::runOnOwnDesktop([&] {
        progressRun run(longPath(source), longPath(destination));
        run.dialog.command.pauseBeforeCopy = pauseUntilTheKeysAreTaken;
        const DWORD typedBefore = GetTickCount() - 1;
        run.dialog.steps.push_back([&](doingDialog& d) {
            SetForegroundWindow(d.hwnd);
            focusOnCancel = GetFocus() == d.cancelButton->hwnd;
            if (GetParam().fresh) waitPastTheSettleTime();
            keysSent = sendKeys(GetParam().keys(typedBefore));
            keysSentAt = GetTickCount();
        });
        endCode = run.run();
        processed = run.dialog.command.processedCount;
        if (!run.lists.normalLines.empty()) lastLine = run.lists.normalLines.back();
    }));
    ASSERT_TRUE(keysSent);
    EXPECT_TRUE(focusOnCancel);
    const std::u16string ending = GetParam().cancels ? u" 処理を中断しました。" : u" 処理を終了しました。";
    ASSERT_GE(lastLine.size(), ending.size());
    EXPECT_EQ(lastLine.substr(lastLine.size() - ending.size()), ending);
    EXPECT_EQ(endCode, RUN_ENDED);  // the end code of a cancelled run and of a finished one
    if (GetParam().cancels)
        EXPECT_LT(processed, 200u);
    else
        EXPECT_EQ(processed, 200u);
}

INSTANTIATE_TEST_SUITE_P(keys, doingDialogKeyTest, testing::ValuesIn(keyCases),
                         fixture::caseName());

// The overwrite question is a message box on the worker's thread, in front
// of the progress window once it is up; the Enter that started the run may
// still be going on then. Each press function presses from the moment the
// progress window is up and answers whether the question was up before its
// last key.
struct questionKeyCase {
    const char* name;
    bool (*press)(DWORD typedBefore, const std::function<HWND()>& question);
};

bool waitUntil(const std::function<bool()>& done, DWORD milliseconds) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < milliseconds; Sleep(5))
        if (done()) return true;
    return false;
}

const questionKeyCase questionKeyCases[] = {
    // Held on the main window for 2.5 s: the question comes at the first
    // copy, while the keyboard goes on repeating the key into it.
    {"enterHeldFor2500ms",
     [](DWORD typedBefore, const std::function<HWND()>& question) {
         bool sent = sendKeys({keyInput(VK_RETURN, false, typedBefore)});
         for (const DWORD start = GetTickCount(); GetTickCount() - start < 2500; Sleep(33))
             sent = sendKeys({keyInput(VK_RETURN, false)}) && sent;
         const bool questionUp = question() != nullptr;
         return sendKeys({keyInput(VK_RETURN, true)}) && sent && questionUp;
     }},
    // The first press on the main window, the second 250 ms later, when the
    // question has come (or as soon as it comes, on a slow machine).
    {"enterPressedTwice250msApart",
     [](DWORD typedBefore, const std::function<HWND()>& question) {
         const DWORD first = GetTickCount();
         bool sent = sendKeys({keyInput(VK_RETURN, false, typedBefore), keyInput(VK_RETURN, true, typedBefore)});
         const bool questionUp = waitUntil([&] { return question() != nullptr; }, 10000);
         while (GetTickCount() - first < 250) Sleep(1);
         return sendKeys({keyInput(VK_RETURN, false), keyInput(VK_RETURN, true)}) && sent && questionUp;
     }},
};

struct questionSeen {
    bool upBeforeTheLastKey = false;
    bool openAfterTheKeys = false;
    bool inFront = false;
    bool answeredByAFreshPress = false;
};

class overwriteQuestionKeyTest : public testing::TestWithParam<questionKeyCase> {};

// Real key events through the system's input queue, on a desktop of the
// test's own, into a second run that meets the first run's copies.
TEST_P(overwriteQuestionKeyTest, heldOrDoubledEnterDoesNotAnswerAFreshPressDoes) {
    deadlockGuard guard(std::chrono::seconds(60));
    fixture::tempFolder source, destination;
    writeTracks(source, 3);
    {
        progressRun first(longPath(source), longPath(destination));
        ASSERT_EQ(first.run(), RUN_ENDED);
    }
    questionSeen seen;
    std::vector<std::u16string> lines;
    ASSERT_TRUE(fixture::runOnOwnDesktop([&] {
        progressRun run(longPath(source), longPath(destination));
        HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
        const DWORD typedBefore = GetTickCount() - 1;
        std::thread keys;
        run.dialog.steps.push_back([&](doingDialog& d) {
            SetForegroundWindow(d.hwnd);
            const std::function<HWND()> question = [threadId = d.command.threadId, owner = d.hwnd] {
                return findOwnedBox(threadId, owner);
            };
            // Off the dialog's thread, which goes on serving the dialog.
            keys = std::thread([&seen, desktop, typedBefore, question, pressKeys = GetParam().press] {
                if (!SetThreadDesktop(desktop)) return;
                seen.upBeforeTheLastKey = pressKeys(typedBefore, question);
                Sleep(100);
                seen.openAfterTheKeys = question() != nullptr;
                seen.inFront = seen.openAfterTheKeys && GetForegroundWindow() == question();
                waitPastTheSettleTime();
                sendKeys({keyInput(VK_RETURN, false), keyInput(VK_RETURN, true)});
                seen.answeredByAFreshPress = waitUntil([&] { return question() == nullptr; }, 5000);
            });
        });
        run.run();
        if (keys.joinable()) keys.join();
        lines = run.lists.normalLines;
    }));
    EXPECT_TRUE(seen.upBeforeTheLastKey) << "the keys did not reach the question";
    EXPECT_TRUE(seen.openAfterTheKeys) << "the keys answered the question";
    EXPECT_TRUE(seen.inFront);
    EXPECT_TRUE(seen.answeredByAFreshPress);
    // はい, the default button: the earlier copies are replaced.
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(lines[i].substr(0, 5), u"正常終了:") << platform::toUtf8(lines[i]);
}

INSTANTIATE_TEST_SUITE_P(keys, overwriteQuestionKeyTest, testing::ValuesIn(questionKeyCases), fixture::caseName());

// One window's guard, opened at openedAt with a settle time of 500 ms, fed
// the presses in order.
struct press {
    UINT message;
    LPARAM flags;
    DWORD time;
    bool dropped;
};

struct guardCase {
    const char* name;
    DWORD openedAt;
    std::vector<press> presses;
};

class keyGuardTest : public testing::TestWithParam<guardCase> {};

TEST_P(keyGuardTest, dropsRepeatsEarlierPressesAndBurstsUntilTheKeysSettle) {
    keyGuard guard(GetParam().openedAt, 500);
    for (const press& p : GetParam().presses)
        EXPECT_EQ(guard.dropsKeyPress(p.message, p.flags, p.time), p.dropped) << "at " << p.time;
}

constexpr LPARAM REPEAT = 0x40000001;

const guardCase guardCases[] = {
    {"freshOnceSettled", 5000, {{WM_KEYDOWN, 1, 5500, false}}},
    {"repeatEvenLongAfter", 5000, {{WM_KEYDOWN, REPEAT, 60000, true}}},
    {"systemKeyRepeat", 5000, {{WM_SYSKEYDOWN, REPEAT, 60000, true}}},
    {"earlierThanTheWindow", 5000, {{WM_KEYDOWN, 1, 4999, true}}},
    {"doubledWithinTheSettleTime", 5000, {{WM_KEYDOWN, 1, 5499, true}}},
    // Each dropped press holds off the next for the settle time.
    {"aBurstIsDroppedWhole", 5000,
     {{WM_KEYDOWN, 1, 5400, true}, {WM_KEYDOWN, 1, 5899, true}, {WM_KEYDOWN, 1, 6398, true},
      {WM_KEYDOWN, 1, 6898, false}}},
    {"aHeldKeyHoldsOffTillItsLastRepeatSettles", 5000,
     {{WM_KEYDOWN, REPEAT, 7000, true}, {WM_KEYDOWN, 1, 7400, true}}},
    {"releasesAreNeverDropped", 5000, {{WM_KEYUP, static_cast<LPARAM>(0xC0000001u), 4000, false}}},
    {"laterAcrossTheWrap", 0xFFFFFF00u, {{WM_KEYDOWN, 1, 0xFFFFFFF0u, true}, {WM_KEYDOWN, 1, 0x800, false}}},
};

INSTANTIATE_TEST_SUITE_P(cases, keyGuardTest, testing::ValuesIn(guardCases), fixture::caseName());

// Pumps only sent messages (which the worker's windows need) until found
// answers a window, or the time is up.
HWND waitServingSentFor(const std::function<HWND()>& found) {
    for (int i = 0; i < 10000; ++i) {
        if (HWND window = found()) return window;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        Sleep(1);
    }
    return nullptr;
}

TEST(doingDialogCancelWait, cancelWhileTheOverwriteQuestionIsOpen) {
    deadlockGuard guard(std::chrono::seconds(30));
    fixture::tempFolder source, destination;
    writeTracks(source, 1);
    {
        progressRun first(longPath(source), longPath(destination));
        ASSERT_EQ(first.run(), RUN_ENDED);
    }
    progressRun run(longPath(source), longPath(destination));
    std::thread answer;
    run.dialog.steps.push_back([&](doingDialog& d) {
        HWND question = waitServingSentFor([&] { return findOwnedBox(d.command.threadId, d.hwnd); });
        ASSERT_NE(question, nullptr) << "the second run meets its own earlier copy";
        const shownBox shown = readBox(question);
        EXPECT_EQ(shown.caption, u"Tidewren");
        EXPECT_EQ(shown.text, u"同名のファイルが存在します。\nSong 0.m4a\n以降同名のファイルを上書きしますか？");
        EXPECT_EQ(shown.buttons, (std::vector<int>{IDYES, IDNO}));
        // The user answers only after the dialog has begun to wait: closing
        // the box re-enables its owner here, which the wait has to serve.
        answer = std::thread([question] {
            Sleep(150);
            PostMessageW(question, WM_COMMAND, IDNO, 0);
        });
        SendMessageW(d.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(run.run(), RUN_ENDED);
    if (answer.joinable()) answer.join();
    EXPECT_TRUE(run.boxes.empty());
    ASSERT_FALSE(run.lists.normalLines.empty());
    EXPECT_EQ(run.lists.normalLines[1].substr(0, 5), u"スキップ:");
}

TEST(doingDialogCancelWait, cancelWhileTheWorkerSendsItsCount) {
    deadlockGuard guard(std::chrono::seconds(30));
    fixture::tempFolder source, destination;
    writeOtherFiles(source, 3);
    progressRun run(longPath(source), longPath(destination));
    // The run itself would end with too little space and its warning.
    run.dialog.command.queryFreeSpace = [](const std::u16string&, std::uint64_t& bytes) {
        bytes = 0;
        return true;
    };
    // Straight after the worker has started, before this thread looks at
    // its queue: the worker, blocked in its count message until this thread
    // serves it, is cancelled first.
    const auto recordShots = run.dialog.afterMessage;
    run.dialog.afterMessage = [recordShots](auto& d, UINT message) {
        recordShots(d, message);
        if (message != WM_INITDIALOG) return;
        const auto countPending = [] {
            return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0;
        };
        for (int i = 0; i < 10000 && !countPending(); ++i) Sleep(1);
        ASSERT_TRUE(countPending());
        SendMessageW(d.hwnd, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(run.run(), RUN_ENDED);
    EXPECT_TRUE(run.boxes.empty()) << "no warning after a cancel, whatever the run result";
    ASSERT_EQ(run.snapshots.size(), 1u) << "the count was served during the wait";
    EXPECT_EQ(run.snapshots[0].counter, u"0/3");
    ASSERT_EQ(run.lists.errorLines.size(), 1u);
    EXPECT_EQ(run.lists.errorLines[0], u"ディスク容量が足りません。");
}

// The file in hand takes long (a video over USB 2.0): the worker holds on
// to it, just before copying, until the test lets go, or for 10 s.
struct slowFile {
    static inline HANDLE holding = nullptr;  // set once the worker holds it
    static inline HANDLE letGo = nullptr;
    static void hold(unsigned) {
        SetEvent(holding);
        WaitForSingleObject(letGo, 10000);
    }
    slowFile() {
        holding = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        letGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~slowFile() {
        CloseHandle(holding);
        CloseHandle(letGo);
    }
};

// Serves sent messages (the worker's count) until the event is set.
bool waitServingSentForEvent(HANDLE event) {
    for (int i = 0; i < 10000; ++i) {
        if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return true;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        Sleep(1);
    }
    return false;
}

bool paintedWithin(HWND window, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetUpdateRect(window, nullptr, FALSE)) {
        if (GetTickCount() - start > milliseconds) return false;
        Sleep(5);
    }
    return true;
}

// What another program (or the system, deciding whether the window hangs)
// sees of the dialog while it waits for the file in hand after キャンセル.
struct lookFromOutside {
    bool answered = false;
    bool dialogRepainted = false;
    bool counterRepainted = false;
    std::vector<shownBox> questions;  // shown by the worker after the cancel

    void watch(doingDialog& d) {
        for (int i = 0; i < 5000 && !d.command.cancelRequested; ++i) Sleep(1);
        DWORD_PTR result = 0;
        answered = SendMessageTimeoutW(d.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result) != 0;
        InvalidateRect(d.hwnd, nullptr, TRUE);
        dialogRepainted = paintedWithin(d.hwnd, 2000);
        InvalidateRect(d.counterLabel->hwnd, nullptr, TRUE);
        counterRepainted = paintedWithin(d.counterLabel->hwnd, 2000);
        SetEvent(slowFile::letGo);
        // A question the worker still opened would keep the dialog waiting:
        // it is read and answered here so that the test ends either way.
        for (int i = 0; i < 500 && WaitForSingleObject(platform::nativeThread::of(d.command.threadHandle), 0) == WAIT_TIMEOUT;
             ++i) {
            if (HWND box = findOwnedBox(d.command.threadId, d.hwnd)) {
                questions.push_back(readBox(box));
                PostMessageW(box, WM_COMMAND, IDNO, 0);
            }
            Sleep(2);
        }
    }
};

TEST(doingDialogCancelWait, keepsAnsweringAndPaintingWhileTheFileInHandTakesLong) {
    deadlockGuard guard(std::chrono::seconds(30));
    fixture::tempFolder source, destination;
    writeTracks(source, 2);
    {
        progressRun first(longPath(source), longPath(destination));
        ASSERT_EQ(first.run(), RUN_ENDED);
    }
    slowFile file;
    // The second run meets its own earlier copies: after the held file it
    // would ask whether to replace them.
    progressRun run(longPath(source), longPath(destination));
    run.dialog.command.pauseBeforeCopy = slowFile::hold;
    lookFromOutside outside;
    std::thread watcher;
    run.dialog.steps.push_back([&](doingDialog& d) {
        ASSERT_TRUE(waitServingSentForEvent(slowFile::holding));
        watcher = std::thread([&outside, &d] { outside.watch(d); });
        PostMessageW(d.cancelButton->hwnd, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(run.run(), RUN_ENDED);
    if (watcher.joinable()) watcher.join();
    EXPECT_TRUE(outside.answered) << "WM_NULL was not answered within 2 s";
    EXPECT_TRUE(outside.dialogRepainted);
    EXPECT_TRUE(outside.counterRepainted);
    EXPECT_TRUE(outside.questions.empty()) << "asked after the cancel: " << outside.questions.size();
    EXPECT_TRUE(run.boxes.empty());
    ASSERT_GE(run.lists.normalLines.size(), 2u);
    EXPECT_EQ(run.lists.normalLines[1].substr(0, 5), u"スキップ:") << "the question's answer after a cancel is No";
}

TEST(doingDialogEnd, endNotificationQueuedAfterACancelIsNotActedUpon) {
    progressRun run(NO_FOLDER, NO_VOLUME);
    run.dialog.steps.push_back([](doingDialog& d) {
        waitForWorkerWithoutInterface(d);
        // Cancel first; the worker's end notification is already queued,
        // and one more arrives behind the cancel.
        d.command.totalSize = 1;
        SendMessageW(d.hwnd, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(d.hwnd, WM_TRANSFER_END, 0, 0);
        SendMessageW(d.hwnd, WM_TRANSFER_END, 0, 0);
    });
    EXPECT_EQ(run.run(), RUN_ENDED);
    EXPECT_TRUE(run.boxes.empty());
}

TEST(queryFreeSpace, measuresTheVolumeOrAnswersZero) {
    fixture::tempFolder folder;
    EXPECT_GT(queryFreeSpace(longPath(folder)), 0u);
    EXPECT_EQ(queryFreeSpace(NO_VOLUME), 0u);
    EXPECT_EQ(queryFreeSpace(u""), 0u);
}

}  // namespace
