#include "mainwindow/folderPicker.h"

#include <shlobj.h>

#include <array>
#include <memory>

#include "platform/win32/wideText.h"

namespace {

// The new-style picker needs a single-threaded COM apartment.
class comApartment {
public:
    comApartment()
        : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~comApartment() {
        if (initialised) CoUninitialize();
    }
    comApartment(const comApartment&) = delete;
    comApartment& operator=(const comApartment&) = delete;

private:
    bool initialised;
};

struct itemListRelease {
    void operator()(ITEMIDLIST* item) const { CoTaskMemFree(item); }
};

}  // namespace

bool browseForFolder(HWND owner, std::u16string& path) {
    comApartment com;
    BROWSEINFOW request{};
    request.hwndOwner = owner;
    request.lpszTitle = L"出力するフォルダを選択して下さい。";
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    std::unique_ptr<ITEMIDLIST, itemListRelease> item(SHBrowseForFolderW(&request));
    if (!item) return false;
    std::array<wchar_t, MAX_PATH> buffer{};
    if (!SHGetPathFromIDListW(item.get(), buffer.data())) return false;
    path = platform::fromWide(buffer.data());
    return true;
}

