#pragma once
// The proportions of the progress dialog, from its layout basis.
#include <cstdint>

#include "window/layout.h"

struct progressMetrics {
    std::int16_t margin;       // left of every control
    std::int16_t topMargin;    // above the notice, and the gap before bar and button
    std::int16_t buttonWidth;  // the cancel button, centred
};

progressMetrics makeProgressMetrics(const layoutBasis& basis);

// Left edge of the centred cancel button.
std::int16_t cancelButtonLeft(const layoutBasis& basis, const progressMetrics& metrics);
