#pragma once
// The progress dialog: runs one transfer and shows how far it has come.
//
// Use: construct with the module instance and the source and destination
// paths (both outlive the dialog), set command.lists, the caption, style =
// DIALOG_STYLE, cx = 135 and cy = 63, then create(owner). The worker starts
// when the window opens; the end code is the run result, or RUN_ENDED when
// the user cancelled. The worker has always ended when create returns.
#include <cstdint>
#include <memory>

#include "engine/ferrixCommand.h"
#include "progress/cancelButton.h"
#include "progress/windowTarget.h"
#include "window/controls.h"
#include "window/dialogBase.h"

constexpr UINT IDC_PROGRESS_NOTICE = 1000;
constexpr UINT IDC_PROGRESS_COUNTER = 1001;
constexpr UINT IDC_PROGRESS_BAR = 1002;

class doingDialog : public dialogBase {
public:
    doingDialog(HINSTANCE instance, const char16_t* sourcePath, const char16_t* destinationPath);

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool createControls() override;

    const char16_t* destinationPath;  // not owned

private:
    // The worker calls into the target until it ends, so the target is
    // declared before (and outlives) the command.
    windowTarget target;

public:
    ferrixCommand command;
    std::unique_ptr<staticControl> noticeLabel;
    std::unique_ptr<staticControl> counterLabel;
    std::unique_ptr<progressbarControl> progressBar;
    std::unique_ptr<cancelButtonControl> cancelButton;

private:
    void open(HWND window);
    void showCount();
    void showFileDone();
    void finish();
    void cancel();
    std::uint32_t waitForWorker();

    // Set once the dialog has decided to end; a notification still queued
    // then (the worker's end after a cancel) is not acted upon.
    bool ending = false;
};

// Bytes available to the calling user on the volume of path; 0 when that
// cannot be had.
std::uint64_t queryFreeSpace(const std::u16string& path);
