// The runtime behind std::thread and the exception machinery (winpthreads)
// calls GetTickCount64, which Windows XP's kernel32 lacks: imported as is, it
// would keep the program from even starting there. The import slot the
// runtime calls through is defined here, in the program's own objects, so
// the linker takes it instead of kernel32's. It calls the system's function
// where there is one and counts on the performance counter elsewhere.
#include <windows.h>

namespace {

using tickCountFunction = ULONGLONG(WINAPI*)();

ULONGLONG WINAPI performanceCounterMilliseconds() {
    LARGE_INTEGER frequency, count;
    if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&count) || frequency.QuadPart < 1000)
        return GetTickCount();
    return static_cast<ULONGLONG>(count.QuadPart / (frequency.QuadPart / 1000));
}

ULONGLONG WINAPI tickCount64() {
    static const tickCountFunction system = reinterpret_cast<tickCountFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount64")));
    return system ? system() : performanceCounterMilliseconds();
}

}  // namespace

#if defined(__i386__)
#define TICK_COUNT_SLOT "__imp__GetTickCount64@0"
#else
#define TICK_COUNT_SLOT "__imp_GetTickCount64"
#endif
extern "C" tickCountFunction tickCountSlot __asm__(TICK_COUNT_SLOT);
tickCountFunction tickCountSlot = tickCount64;
