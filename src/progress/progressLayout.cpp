#include "progress/progressLayout.h"

// Shares of the usable area, like the main window's, so the dialog keeps its
// proportions in any system font: the side margin 6/85 of the width, the top
// margin 13/170 of the height, the button 107/272 of the width.
progressMetrics makeProgressMetrics(const layoutBasis& basis) {
    return progressMetrics{proportion(basis.usableWidth, 0.070588f),
                           proportion(basis.usableHeight, 0.076471f),
                           proportion(basis.usableWidth, 0.393382f)};
}

std::int16_t cancelButtonLeft(const layoutBasis& basis, const progressMetrics& metrics) {
    return static_cast<std::int16_t>((basis.usableWidth - metrics.buttonWidth) / 2);
}
