#include "progress/progressLayout.h"

progressMetrics makeProgressMetrics(const layoutBasis& basis) {
    return progressMetrics{proportion(basis.usableWidth, 0.070588f),
                           proportion(basis.usableHeight, 0.076471f),
                           proportion(basis.usableWidth, 0.393382f)};
}

std::int16_t cancelButtonLeft(const layoutBasis& basis, const progressMetrics& metrics) {
    return static_cast<std::int16_t>((basis.usableWidth - metrics.buttonWidth) / 2);
}
