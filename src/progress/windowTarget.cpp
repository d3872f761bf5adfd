#include "progress/windowTarget.h"

#include "platform/win32/wideText.h"
#include "texts/uiTexts.h"

void windowTarget::countReady() { SendMessageW(window, WM_COUNT_READY, 0, 0); }

// One post per file. The worker's 10 ms pause before each copy keeps them to
// a hundred a second at most, which the dialog draws as they come even on
// one slow core, however small the files.
void windowTarget::fileDone(const fileReport&) { PostMessageW(window, WM_FILE_DONE, 0, 0); }

void windowTarget::transferEnd() { PostMessageW(window, WM_TRANSFER_END, 0, 0); }

bool windowTarget::askOverwrite(const std::u16string& fileName) {
    if (cancelled) return false;
    const std::u16string question = fill(textOf(uiText::question, uiLanguage::japanese), {fileName});
    return MessageBoxW(window, platform::wide(question), L"Tidewren", MB_YESNO | MB_ICONQUESTION) == IDYES;
}
