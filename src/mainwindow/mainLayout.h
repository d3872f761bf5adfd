#pragma once
// The main dialog's proportions, from the layout basis of its window.
#include <cstdint>

#include "window/layout.h"

struct mainLayout {
    std::int16_t margin;       // left edge of every row
    std::int16_t gap;          // between the label rows
    std::int16_t fieldWidth;   // drive list and output folder
    std::int16_t smallButton;  // refresh and browse
    std::int16_t largeButton;  // run and results
    std::int16_t labelWidth;
    std::int16_t lineHeight;
};

mainLayout computeMainLayout(const layoutBasis& basis);
