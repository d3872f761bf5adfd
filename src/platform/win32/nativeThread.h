#pragma once
// The Win32 thread object of a workerThread, for the Windows-only code that
// must wait on it in its own way (serving window messages meanwhile).
#include <windows.h>

#include "../workerThread.h"

namespace platform {

struct nativeThread {
    // Null when no thread is running. The workerThread keeps owning it.
    static HANDLE of(const workerThread& worker) { return static_cast<HANDLE>(worker.thread); }
};

}  // namespace platform
