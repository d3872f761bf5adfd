#pragma once
// How the worker reaches the progress dialog: window messages that carry no
// data, and the overwrite question as a message box the dialog owns.
// Set window before handing the target to ferrixCommand::start.
#include <windows.h>

#include <atomic>

#include "engine/progressTarget.h"

// Message numbers of the worker's notifications to the progress dialog
// (WM_APP and up, the range a program's own windows may use).
constexpr UINT WM_TRANSFER_END = 0x8001;
constexpr UINT WM_COUNT_READY = 0x8002;
constexpr UINT WM_FILE_DONE = 0x8003;

class windowTarget : public progressTarget {
public:
    // The milestones, folders and missing tracks are in the command's
    // lists, which the results show after the run.
    void runNoted(runEvent) override {}
    // Sent: the worker waits until the dialog has shown the count.
    void countReady() override;
    // The bar moves by files.
    void copyProgress(std::uint64_t) override {}
    // Posted: the copying never waits for the interface.
    void fileDone(const fileReport& file) override;
    void folderUnreadable(const folderReport&) override {}
    void trackMissing(const missingTrack&) override {}
    void transferEnd() override;
    // No once the user has cancelled: the answer would not be used, and a
    // question after the cancel would only keep the dialog open.
    bool askOverwrite(const std::u16string& fileName) override;

    HWND window = nullptr;
    // Set on the interface thread when the user cancels.
    std::atomic<bool> cancelled{false};
};
