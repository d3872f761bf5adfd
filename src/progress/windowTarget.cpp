#include "progress/windowTarget.h"

#include "platform/win32/wideText.h"
#include "progress/keyGuard.h"
#include "texts/uiTexts.h"

namespace {

// A box cannot be owned by a window of another desktop. This thread starts
// on the process's first desktop, which is the dialog's unless the
// dialog's thread has moved to one of its own; with no window or hook of
// its own yet, this thread can follow it.
void showOnDesktopOf(HWND window) {
    HDESK desktop = GetThreadDesktop(GetWindowThreadProcessId(window, nullptr));
    if (desktop && desktop != GetThreadDesktop(GetCurrentThreadId())) SetThreadDesktop(desktop);
}

}  // namespace

void windowTarget::countReady() { SendMessageW(window, WM_COUNT_READY, 0, 0); }

// One post per file. The worker's 10 ms pause before each copy keeps them to
// a hundred a second at most, which the dialog draws as they come even on
// one slow core, however small the files.
void windowTarget::fileDone(const fileReport&) { PostMessageW(window, WM_FILE_DONE, 0, 0); }

void windowTarget::transferEnd() { PostMessageW(window, WM_TRANSFER_END, 0, 0); }

bool windowTarget::askOverwrite(const std::u16string& fileName) {
    if (cancelled) return false;
    const std::u16string question = fill(textOf(uiText::question, uiLanguage::japanese), {fileName});
    // The box runs its own loop on this thread, which the keyboard reaches
    // once the box is in front: the Enter that started the run, held or
    // pressed twice, would answer はい, the default, and replace every copy.
    showOnDesktopOf(window);
    const staleKeyFilter earlierKeys(keyGuard::fromNow());
    return MessageBoxW(window, platform::wide(question), L"Tidewren", MB_YESNO | MB_ICONQUESTION) == IDYES;
}
