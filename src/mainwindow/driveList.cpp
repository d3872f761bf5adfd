/*
 * Shows the machine's drives in a combo box, reading them afresh on each refresh.
 */
#include "driveList.h"

#include "platform/win32/wideText.h"

using platform::wide;

void fillDriveList(HWND combo, const std::vector<driveVolume>& volumes, const ipodTest& isIpod) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const driveVolume& volume : volumes) {
        const std::u16string entry = driveEntry(volume);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(entry)));
    }
    if (volumes.empty()) return;
    const std::size_t ipod = firstIpodIndex(volumes, isIpod);
    // An index into volumes is also the combo's index only while the box is unsorted, without
    // CBS_SORT.
    SendMessageW(combo, CB_SETCURSEL, ipod < volumes.size() ? ipod : 0, 0);
}

void refreshDriveList(HWND combo) { fillDriveList(combo, readLogicalDrives(), isIpodDrive); }
