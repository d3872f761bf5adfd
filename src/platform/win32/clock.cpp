#include "../clock.h"

#include <windows.h>

namespace platform {

bool localTimeNow(std::tm& out) {
    const __time64_t now = _time64(nullptr);
    if (now < 0) return false;
    return _localtime64_s(&out, &now) == 0;
}

bool utcFromLocal(const std::tm& local, std::int64_t& utcSeconds) {
    std::tm copy = local;
    copy.tm_isdst = -1;
    const __time64_t t = _mktime64(&copy);
    if (t == -1) return false;
    utcSeconds = static_cast<std::int64_t>(t);
    return true;
}

// The performance counter, which every Windows from XP on has (the tick
// count wraps after 49 days, and its 64-bit form is newer than XP).
std::uint64_t steadyMilliseconds() {
    LARGE_INTEGER frequency, count;
    if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&count) || frequency.QuadPart < 1000)
        return GetTickCount();
    return static_cast<std::uint64_t>(count.QuadPart / (frequency.QuadPart / 1000));
}

}  // namespace platform
