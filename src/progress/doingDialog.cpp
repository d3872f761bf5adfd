/*
 * Runs a transfer on a worker thread while a modal dialog shows its progress. Opening the window
 * builds the controls and starts the command; the worker's notifications then arrive as window
 * messages that set the counter and the bar. The run leaves by finish, when the worker reports its
 * end, or by cancel. Whichever comes first sets ending, waits for the worker and closes the
 * dialog, and the other then does nothing.
 */
#include "progress/doingDialog.h"

#include <commctrl.h>

#include "platform/fileSystem.h"
#include "platform/win32/wideText.h"
#include "progress/progressLayout.h"
#include "progress/progressTexts.h"
#include "progress/sentMessageWait.h"
#include "window/layout.h"

namespace {

constexpr std::uint32_t CHILD_STYLE = WS_CHILD | WS_VISIBLE;

template <class control>
bool placeControl(std::unique_ptr<control>& slot, windowBase* dialog, const std::u16string& text,
                  UINT id, std::uint32_t style, int x, int y, int width, int height) {
    // The slot is filled before the window exists, so a non-null pointer does not prove that
    // create succeeded.
    slot = std::make_unique<control>(dialog->instance);
    slot->setText(text);
    slot->id = id;
    slot->style = style;
    slot->x = static_cast<std::int16_t>(x);
    slot->y = static_cast<std::int16_t>(y);
    slot->cx = static_cast<std::int16_t>(width);
    slot->cy = static_cast<std::int16_t>(height);
    return slot->create(dialog) != 0;
}

// Lets each control be stacked under the one before it.
int bottomOf(const windowBase& w) {
    return static_cast<std::int16_t>(layoutTop(w) + layoutHeight(w));
}

}  // namespace

doingDialog::doingDialog(HINSTANCE instance, const char16_t* sourcePath, const char16_t* destination)
    : dialogBase(instance), destinationPath(destination), command(sourcePath, destination) {}

LRESULT doingDialog::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        open(window);
        return 1;  // default focus: the cancel button, the only tab stop
    case WM_COMMAND:
        if (wParam != IDCANCEL) return 0;
        cancel();
        return 1;
    case WM_COUNT_READY:
        showCount();
        return 1;
    case WM_FILE_DONE:
        showFileDone();
        return 1;
    case WM_TRANSFER_END:
        finish();
        return 1;
    default:
        return 0;
    }
}

void doingDialog::open(HWND window) {
    createControls();
    // Set once the button exists and before any key message can reach it through the message loop.
    if (cancelButton) cancelButton->guard = keyGuard::fromNow();
    // The worker may notify as soon as it starts, so the window has to be known first.
    target.window = window;
    command.start(&target);
}

bool doingDialog::createControls() {
    const layoutBasis basis = measureLayoutBasis(*this);
    const progressMetrics metrics = makeProgressMetrics(basis);
    const int W = basis.usableWidth, M = metrics.margin, V = metrics.topMargin;
    const int t = basis.textHeight, R = basis.lineHeight;
    if (!placeControl(noticeLabel, this, u"iPodを外さないで下さい。", IDC_PROGRESS_NOTICE, CHILD_STYLE,
                      M, V, W - M, R))
        return false;
    if (!placeControl(counterLabel, this, u"", IDC_PROGRESS_COUNTER, CHILD_STYLE, M,
                      bottomOf(*noticeLabel), W - M, t))
        return false;
    // The labels run to the right edge, while the bar keeps a margin on both sides: with W 200 and
    // M 10 they are 190 and 180 wide.
    if (!placeControl(progressBar, this, u"", IDC_PROGRESS_BAR, CHILD_STYLE, M,
                      bottomOf(*counterLabel) + V, W - 2 * M, R))
        return false;
    if (!placeControl(cancelButton, this, u"キャンセル", IDCANCEL,
                      CHILD_STYLE | WS_TABSTOP | BS_DEFPUSHBUTTON, cancelButtonLeft(basis, metrics),
                      bottomOf(*progressBar) + V, metrics.buttonWidth, R))
        return false;
    // Gives Enter the id IDCANCEL, the one command windowProc acts on.
    SendMessageW(hwnd, DM_SETDEFID, IDCANCEL, 0);
    return true;
}

// The controls are tested for null because createControls stops at the first one that fails.
void doingDialog::showCount() {
    if (counterLabel) counterLabel->setText(counterText(0, command.fileCount));
    if (!progressBar) return;
    // The 32-bit range message, as the older one holds only 16-bit limits. With 25 files, each
    // finished file moves the bar by 1/25.
    SendMessageW(progressBar->hwnd, PBM_SETRANGE32, 0, static_cast<LPARAM>(command.fileCount));
    SendMessageW(progressBar->hwnd, PBM_SETSTEP, 1, 0);
}

void doingDialog::showFileDone() {
    if (counterLabel) counterLabel->setText(counterText(command.processedCount, command.fileCount));
    if (progressBar) SendMessageW(progressBar->hwnd, PBM_STEPIT, 0, 0);
}

void doingDialog::finish() {
    if (ending) return;
    // Set before waiting and before the message box: both can let further messages in, which must
    // not end the dialog a second time.
    ending = true;
    const int runResult = static_cast<int>(waitForWorker());
    const std::u16string warning = endWarning(runResult, command.totalSize, [this] {
        return queryFreeSpace(destinationPath ? destinationPath : u"");
    });
    // Shown while the dialog still exists, so that it can own the box.
    if (!warning.empty())
        MessageBoxW(hwnd, platform::wide(warning), L"Tidewren", MB_OK | MB_ICONWARNING);
    EndDialog(hwnd, runResult);
}

void doingDialog::cancel() {
    if (ending) return;
    ending = true;
    target.cancelled = true;
    // Requested before the wait, which would otherwise last until the transfer ended by itself.
    command.cancelRequested = true;
    waitForWorker();
    // The worker's own result is ignored: a cancelled run reports RUN_ENDED even if it had just
    // completed.
    EndDialog(hwnd, RUN_ENDED);
}

// The worker may be about to send its count or to open its overwrite
// question: both need this thread, so the wait serves sent messages.
std::uint32_t doingDialog::waitForWorker() {
    // A plain wait here could deadlock: the worker would block in its send while this thread
    // waited for the worker.
    waitServingSentMessages(command.threadHandle);
    return command.waitForEnd();
}

std::uint64_t queryFreeSpace(const std::u16string& path) {
    std::uint64_t bytes = 0;
    // A full volume and a failed query both give 0, so callers cannot tell them apart.
    return platform::freeSpace(path, bytes) ? bytes : 0;
}
