#pragma once
// The kinds of Win32 handle the program owns. CreateFileW and FindFirstFileW
// fail with INVALID_HANDLE_VALUE, CreateThread with null.
#include <windows.h>

#include "../uniqueHandle.h"

namespace platform {

using fileHandle = uniqueHandle<HANDLE, CloseHandle, -1>;
using findHandle = uniqueHandle<HANDLE, FindClose, -1>;
using threadHandle = uniqueHandle<HANDLE, CloseHandle>;

}  // namespace platform
