#pragma once
// The program's one top-level window: pick the iPod's drive and an output
// folder, then run a transfer in the progress dialog, or look at the lines
// of the last transfer in the results dialog.
#include <memory>
#include <string>

#include "engine/messageLists.h"
#include "engine/transferChoice.h"
#include "window/controls.h"
#include "window/dialogBase.h"

class resultDialog;

constexpr UINT IDC_DRIVE_LIST = 1000;
constexpr UINT IDC_OUTPUT_FOLDER = 1001;
constexpr UINT IDC_BROWSE = 1002;
constexpr UINT IDC_RUN = 1003;
constexpr UINT IDC_DRIVE_LABEL = 1004;
constexpr UINT IDC_FOLDER_LABEL = 1005;
constexpr UINT IDC_RESULTS = 1006;
constexpr UINT IDC_REFRESH = 1007;

// Longest output folder text accepted, in UTF-16 units.
constexpr int OUTPUT_FOLDER_LIMIT = 130;

class mainDialog : public dialogBase {
public:
    explicit mainDialog(HINSTANCE instance);
    ~mainDialog() override;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool createControls() override;

    // Puts the folder of the program file into the output folder field.
    void setDefaultFolder();
    // The run button: validates the choices, then runs the transfer.
    void startTransfer();

    std::unique_ptr<resultDialog> resultDlg;
    std::unique_ptr<messageLists> lists;
    std::unique_ptr<comboboxControl> driveCombo;
    std::unique_ptr<staticControl> driveLabel;
    std::unique_ptr<staticControl> folderLabel;
    std::unique_ptr<editControl> folderEdit;
    std::unique_ptr<buttonControl> refreshButton;
    std::unique_ptr<buttonControl> browseButton;
    std::unique_ptr<buttonControl> runButton;
    std::unique_ptr<buttonControl> resultButton;

private:
    bool initialise();
    void reportMissingDrive();
    void reportProblem(choiceProblem problem);
    void runTransfer(const std::u16string& driveEntry, const std::u16string& sourcePath,
                     const std::u16string& destinationPath);
    void pickFolder();
    void showResults();
    void moveFocusTo(const windowBase& control);
};

// The folder part of a program path without its trailing backslash, except
// for a drive root: C:\tools\music\Tidewren.exe gives C:\tools\music and
// C:\Tidewren.exe gives C:\. False when the path cannot be split.
bool programFolder(const std::u16string& modulePath, std::u16string& folder);
