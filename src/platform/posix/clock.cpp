#include "../clock.h"

namespace platform {

bool localTimeNow(std::tm& out) {
    const std::time_t now = std::time(nullptr);
    if (now < 0) return false;
    return localtime_r(&now, &out) != nullptr;
}

}  // namespace platform
