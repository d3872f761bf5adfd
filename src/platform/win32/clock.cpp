#include "../clock.h"

namespace platform {

bool localTimeNow(std::tm& out) {
    const __time64_t now = _time64(nullptr);
    if (now < 0) return false;
    return _localtime64_s(&out, &now) == 0;
}

}  // namespace platform
