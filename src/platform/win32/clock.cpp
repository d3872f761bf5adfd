#include "../clock.h"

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

}  // namespace platform
