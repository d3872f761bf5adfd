#pragma once
#include <ctime>

namespace platform {

// The current local time; false when the platform cannot tell it.
bool localTimeNow(std::tm& out);

}  // namespace platform
