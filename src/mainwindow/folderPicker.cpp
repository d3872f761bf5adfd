/*
 * Runs the shell's folder dialog inside a COM apartment held for the length of the call and turns
 * the chosen item into a path.
 */
#include "mainwindow/folderPicker.h"

#include <shlobj.h>

#include <array>

#include "platform/win32/uniqueHandle.h"
#include "platform/win32/wideText.h"

namespace {

// Every CoInitializeEx that succeeded is paired with one CoUninitialize.
void leaveApartment(bool) { CoUninitialize(); }
using comApartment = platform::uniqueHandle<bool, leaveApartment>;

// The new-style picker needs a single-threaded COM apartment.
comApartment enterApartment() {
    // S_FALSE, for a thread already initialised, also counts as success and needs its own
    // CoUninitialize.
    return comApartment(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)));
}

void freeItemList(ITEMIDLIST* item) { CoTaskMemFree(item); }

}  // namespace

bool browseForFolder(HWND owner, std::u16string& path) {
    // Declared before item so that it is destroyed last: the item list is freed while COM is still
    // initialised.
    const comApartment com = enterApartment();
    BROWSEINFOW request{};
    request.hwndOwner = owner;
    request.lpszTitle = L"出力するフォルダを選択して下さい。";
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    const platform::uniqueHandle<ITEMIDLIST*, freeItemList> item(SHBrowseForFolderW(&request));
    if (!item) return false;
    std::array<wchar_t, MAX_PATH> buffer{};
    if (!SHGetPathFromIDListW(item.get(), buffer.data())) return false;
    path = platform::fromWide(buffer.data());
    return true;
}

