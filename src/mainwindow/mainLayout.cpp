#include "mainLayout.h"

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
