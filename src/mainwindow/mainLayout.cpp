#include "mainLayout.h"

// Every length is a fixed share of the usable area, never a pixel count, so
// the window keeps its proportions in whatever system font it is drawn. As
// fractions: the margin 1/16 of the width, the gap 3/44 of the height, the
// field 13/20 and the buttons 9/65 and 18/65 of the width.
mainLayout computeMainLayout(const layoutBasis& basis) {
    const std::int16_t width = basis.usableWidth;
    const std::int16_t margin = proportion(width, 0.0625f);
    return mainLayout{margin,
                      proportion(basis.usableHeight, 0.068182f),
                      proportion(width, 0.65f),
                      proportion(width, 0.138462f),
                      proportion(width, 0.276923f),
                      static_cast<std::int16_t>(width - margin),
                      basis.lineHeight};
}
