#include "progress/windowTarget.h"

#include "platform/win32/wideText.h"

void windowTarget::countReady() { SendMessageW(window, WM_COUNT_READY, 0, 0); }

void windowTarget::fileDone() { PostMessageW(window, WM_FILE_DONE, 0, 0); }

void windowTarget::transferEnd() { PostMessageW(window, WM_TRANSFER_END, 0, 0); }

bool windowTarget::askOverwrite(const std::u16string& question) {
    if (cancelled) return false;
    return MessageBoxW(window, platform::wide(question), L"Tidewren", MB_YESNO | MB_ICONQUESTION) == IDYES;
}
