// The process entry: refuse unsupported Windows versions, run the main
// dialog until the user closes it, and turn a failed run into the system's
// own error text.
#include <windows.h>

#include <memory>
#include <new>
#include <string>

#include "mainwindow/mainDialog.h"
#include "platform/win32/uniqueHandle.h"
#include "versionCheck.h"
#include "window/dialogBase.h"

namespace {

const wchar_t* const PROGRAM_TITLE = L"Tidewren";
constexpr int EXIT_NORMAL = 0;
constexpr int EXIT_ERROR = -1;

void showError(const wchar_t* text) { MessageBoxW(nullptr, text, PROGRAM_TITLE, MB_OK | MB_ICONERROR); }

bool runningOnSupportedWindows() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version)) return true;  // a system this old would have answered
    return isSupportedWindowsVersion(version.dwMajorVersion, version.dwMinorVersion);
}

void freeLocal(wchar_t* text) { LocalFree(text); }

// The system's text for an error code; empty when the system has none.
std::wstring systemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const platform::uniqueHandle<wchar_t*, freeLocal> owned(buffer);
    return length == 0 ? std::wstring() : std::wstring(buffer, length);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // A drive without a medium (an empty card reader) or an iPod pulled out
    // mid-copy must come back as a failed call, not as the system's "insert
    // a disk" box in the middle of the drive list or of a transfer.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    if (!runningOnSupportedWindows()) {
        showError(L"ご使用のOSには対応していません。");
        return EXIT_ERROR;
    }
    std::unique_ptr<mainDialog> dialog(new (std::nothrow) mainDialog(instance));
    if (!dialog) {
        showError(L"メモリ不足でアプリを初期化できません。");
        return EXIT_ERROR;
    }
    dialog->style = DIALOG_STYLE;
    dialog->cx = 192;
    dialog->cy = 78;
    std::wstring failure;
    if (dialog->create(nullptr) == 0) failure = systemErrorText(GetLastError());
    dialog.reset();
    if (failure.empty()) return EXIT_NORMAL;
    showError(failure.c_str());
    return EXIT_ERROR;
}
