#include "mainwindow/mainDialog.h"

#include <algorithm>
#include <vector>

#include "engine/ferrixCommand.h"
#include "engine/paths.h"
#include "mainwindow/driveList.h"
#include "mainwindow/folderPicker.h"
#include "mainwindow/mainLayout.h"
#include "platform/fileSystem.h"
#include "platform/win32/wideText.h"
#include "progress/doingDialog.h"
#include "progress/resultDialog.h"
#include "texts/uiTexts.h"
#include "window/layout.h"

using platform::fromWide;
using platform::wide;

namespace {

constexpr std::uint32_t LABEL_STYLE = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t COMBO_STYLE =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
constexpr std::uint32_t EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr std::uint32_t BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr std::uint32_t DEFAULT_BUTTON_STYLE = BUTTON_STYLE | BS_DEFPUSHBUTTON;

// The results button stands at a fixed pixel position, which leaves 16 pixels
// after the run button in a dialog 380 pixels wide. A wider font makes a
// wider dialog and a wider run button; the results button then keeps those
// 16 pixels instead of covering the run button.
constexpr std::int16_t RESULT_BUTTON_LEFT = 144;
constexpr std::int16_t RESULT_BUTTON_SPACING = 16;
constexpr std::int16_t BUTTON_SPACING = 4;

const char16_t* const PROGRAM_TITLE = u"Tidewren";

std::int16_t sum16(int value) { return static_cast<std::int16_t>(value); }
std::int16_t rightOf(const windowBase& w) { return sum16(layoutLeft(w) + layoutWidth(w)); }
std::int16_t bottomOf(const windowBase& w) { return sum16(layoutTop(w) + layoutHeight(w)); }

// The checks' texts are the ones the command shows too.
const char16_t* shown(uiText id) { return textOf(id, uiLanguage::japanese).c_str(); }

std::u16string liveText(const windowBase& control) {
    return getText(control, GetWindowTextLengthW(control.hwnd) + 1);
}

// Hides a window behind an empty region for as long as the object lives;
// the window keeps owning its modal children meanwhile.
class hiddenByEmptyRegion {
public:
    explicit hiddenByEmptyRegion(HWND window) : window(window) {
        HRGN empty = CreateRectRgn(0, 0, 0, 0);
        // On success the system owns the region.
        if (empty && !SetWindowRgn(window, empty, TRUE)) DeleteObject(empty);
    }
    ~hiddenByEmptyRegion() { SetWindowRgn(window, nullptr, TRUE); }
    hiddenByEmptyRegion(const hiddenByEmptyRegion&) = delete;
    hiddenByEmptyRegion& operator=(const hiddenByEmptyRegion&) = delete;

private:
    HWND window;
};

std::u16string readModulePath(HINSTANCE instance) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(instance, buffer.data(), size);
        if (length == 0) return {};
        if (length < size - 1) return fromWide(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

mainDialog::mainDialog(HINSTANCE instance) : dialogBase(instance) {}

mainDialog::~mainDialog() = default;

LRESULT mainDialog::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // Every later step needs all eight controls: without them the run
        // ends at once with 0, which the entry reports with the system's text.
        if (!initialise()) EndDialog(window, 0);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (wParam) {
    case IDCANCEL:
        EndDialog(window, 1);
        return 1;
    case IDC_BROWSE:
        pickFolder();
        return 1;
    case IDC_RUN:
        startTransfer();
        return 1;
    case IDC_RESULTS:
        showResults();
        return 1;
    case IDC_REFRESH:
        refreshDriveList(driveCombo->hwnd);
        return 1;
    default:
        return 0;
    }
}

bool mainDialog::initialise() {
    if (HICON icon = LoadIconW(instance, L"IDC_ICON"))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    setText(PROGRAM_TITLE);
    if (!createControls()) return false;
    refreshDriveList(driveCombo->hwnd);
    setDefaultFolder();
    resultDlg = std::make_unique<resultDialog>(instance);
    lists = std::make_unique<messageLists>();
    resultDlg->lists = lists.get();
    return true;
}

namespace {

// Fills a control's creation parameters and creates it in the dialog.
bool place(controlBase& control, windowBase& dialog, const char16_t* text, std::uint32_t style,
           std::uint32_t exStyle, UINT id, std::int16_t x, std::int16_t y, std::int16_t cx,
           std::int16_t cy) {
    control.setText(text);
    control.style = style;
    control.exStyle = exStyle;
    control.id = id;
    control.x = x;
    control.y = y;
    control.cx = cx;
    control.cy = cy;
    return control.create(&dialog) != 0;
}

}  // namespace

// Each control is placed from the measured window of the one before, so the
// rows follow whatever height the platform gave the combo box.
bool mainDialog::createControls() {
    const layoutBasis basis = measureLayoutBasis(*this);
    const mainLayout m = computeMainLayout(basis);
    const std::int16_t textHeight = basis.textHeight;
    const std::int16_t line = m.lineHeight;

    driveLabel = std::make_unique<staticControl>(instance);
    if (!place(*driveLabel, *this, u"iPodを選択して下さい。", LABEL_STYLE, 0, IDC_DRIVE_LABEL, m.margin, m.gap,
               m.labelWidth, textHeight))
        return false;
    driveCombo = std::make_unique<comboboxControl>(instance);
    if (!place(*driveCombo, *this, u"", COMBO_STYLE, 0, IDC_DRIVE_LIST, m.margin, bottomOf(*driveLabel),
               m.fieldWidth, 0))
        return false;
    refreshButton = std::make_unique<buttonControl>(instance);
    if (!place(*refreshButton, *this, u"更新", BUTTON_STYLE, 0, IDC_REFRESH,
               sum16(rightOf(*driveCombo) + BUTTON_SPACING), driveCombo->y, m.smallButton, sum16(line + 1)))
        return false;
    folderLabel = std::make_unique<staticControl>(instance);
    if (!place(*folderLabel, *this, u"出力するフォルダを選択して下さい。", LABEL_STYLE, 0, IDC_FOLDER_LABEL, m.margin,
               sum16(bottomOf(*driveCombo) + m.gap), m.labelWidth, textHeight))
        return false;
    folderEdit = std::make_unique<editControl>(instance);
    if (!place(*folderEdit, *this, u"", EDIT_STYLE, WS_EX_CLIENTEDGE, IDC_OUTPUT_FOLDER, m.margin,
               bottomOf(*folderLabel), m.fieldWidth, line))
        return false;
    browseButton = std::make_unique<buttonControl>(instance);
    if (!place(*browseButton, *this, u"参照", BUTTON_STYLE, 0, IDC_BROWSE,
               sum16(rightOf(*folderEdit) + BUTTON_SPACING), folderEdit->y, m.smallButton, sum16(line + 1)))
        return false;
    const std::int16_t buttonRow = sum16(folderEdit->y + layoutHeight(*folderEdit) + m.gap / 2);
    runButton = std::make_unique<buttonControl>(instance);
    if (!place(*runButton, *this, u"実行", DEFAULT_BUTTON_STYLE, 0, IDC_RUN, m.margin, buttonRow,
               m.largeButton, sum16(line + 2)))
        return false;
    resultButton = std::make_unique<buttonControl>(instance);
    const std::int16_t resultLeft =
        std::max(RESULT_BUTTON_LEFT, sum16(rightOf(*runButton) + RESULT_BUTTON_SPACING));
    if (!place(*resultButton, *this, u"結果", BUTTON_STYLE, 0, IDC_RESULTS, resultLeft, buttonRow,
               m.largeButton, sum16(line + 2)))
        return false;
    SendMessageW(hwnd, DM_SETDEFID, IDC_RUN, 0);
    return true;
}

void mainDialog::setDefaultFolder() {
    std::u16string folder;
    const std::u16string modulePath = readModulePath(instance);
    if (modulePath.empty() || !programFolder(modulePath, folder)) return;
    SetWindowTextW(folderEdit->hwnd, wide(folder));
}

void mainDialog::startTransfer() {
    const std::u16string entry = liveText(*driveCombo);
    const char16_t driveLetter = entry.empty() ? u'\0' : entry.front();
    // The chosen drive is the iPod: its root is the device's, on a volume of its own.
    const std::u16string driveRoot = u"\\\\?\\" + entry.substr(0, 1) + u":\\";
    const std::u16string sourcePath = driveRoot + u"iPod_Control\\Music";
    const std::u16string folder = liveText(*folderEdit);
    // The text goes on unchanged, a trailing backslash (C:\) included: the
    // engine joins path parts itself.
    const std::u16string destinationPath = u"\\\\?\\" + folder;

    if (!driveExists(driveLetter)) {
        reportMissingDrive();
        return;
    }
    transferChoice choice{sourcePath, folder, destinationPath, static_cast<std::size_t>(OUTPUT_FOLDER_LIMIT)};
    choice.deviceRoot = driveRoot;
    const choiceProblem problem = checkTransferChoice(choice);
    if (problem != choiceProblem::none) {
        reportProblem(problem);
        return;
    }
    runTransfer(entry, sourcePath, destinationPath);
}

void mainDialog::reportMissingDrive() {
    MessageBoxW(hwnd, wide(shown(uiText::driveMissing)), wide(PROGRAM_TITLE), MB_OK | MB_ICONWARNING);
    moveFocusTo(*refreshButton);
}

void mainDialog::reportProblem(choiceProblem problem) {
    const char16_t* text = u"";
    const windowBase* focus = folderEdit.get();
    bool emptiesFolder = false;
    switch (problem) {
    case choiceProblem::none:
        return;
    case choiceProblem::noMusicFolder:
        text = shown(uiText::chooseIpod);
        focus = driveCombo.get();
        break;
    case choiceProblem::folderTooLong:
        text = shown(uiText::folderTooLong);
        emptiesFolder = true;
        break;
    case choiceProblem::folderEmpty:
        text = shown(uiText::folderEmpty);
        break;
    case choiceProblem::folderMissing:
        text = shown(uiText::folderMissing);
        emptiesFolder = true;
        break;
    case choiceProblem::folderInsideMusic:
        text = shown(uiText::folderInsideMusic);
        break;
    case choiceProblem::folderOnDevice:
        text = shown(uiText::folderOnDevice);
        break;
    }
    MessageBoxW(hwnd, wide(text), wide(PROGRAM_TITLE), MB_OK | MB_ICONWARNING);
    if (emptiesFolder) clearText(*folderEdit);
    moveFocusTo(*focus);
}

void mainDialog::runTransfer(const std::u16string& driveEntry, const std::u16string& sourcePath,
                             const std::u16string& destinationPath) {
    lists->normalLines.clear();
    lists->errorLines.clear();
    doingDialog progress(instance, sourcePath.c_str(), destinationPath.c_str());
    progress.command.lists = lists.get();
    progress.setText(u"Wrenfold中 -" + driveEntry + u"-");
    progress.style = DIALOG_STYLE;
    progress.cx = 135;
    progress.cy = 63;

    hiddenByEmptyRegion hidden(hwnd);
    const int endCode = progress.create(this);
    // Not enough room at the destination: the progress dialog has said so;
    // the user is to pick another folder.
    if (endCode == RUN_DISK_FULL && clearText(*folderEdit)) moveFocusTo(*folderEdit);
}

void mainDialog::pickFolder() {
    std::u16string path;
    if (browseForFolder(hwnd, path)) folderEdit->setText(path);
}

void mainDialog::showResults() {
    resultDlg->style = DIALOG_STYLE;
    resultDlg->cx = 210;
    resultDlg->cy = 170;
    resultDlg->create(this);
}

// The dialog manager's own focus move keeps the default button right.
void mainDialog::moveFocusTo(const windowBase& control) {
    SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.hwnd), TRUE);
}

bool programFolder(const std::u16string& modulePath, std::u16string& folder) {
    const std::size_t cut = modulePath.find_last_of(u"\\/");
    if (cut == std::u16string::npos) return false;
    std::u16string folderPart = modulePath.substr(0, cut);
    // A root keeps its backslash: "C:" alone would mean that drive's current folder.
    if (folderPart.empty() || folderPart.back() == u':') folderPart = modulePath.substr(0, cut + 1);
    folder = folderPart;
    return true;
}
