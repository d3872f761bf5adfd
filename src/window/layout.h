#pragma once
// Placing controls in pixels, measured from windows that already exist.
//
// Use in createControls: take measureLayoutBasis(*this) first, size the
// first control from it (proportion() for the fractions of a length), create
// it, then place each next control from layoutLeft/Top/Width/Height of the
// one before. All four read window rectangles, so they need live windows.
// Their results approximate a dialog's client origin by its frame metrics;
// every dialog uses them the same way, so the placements stay consistent.
#include <cstdint>

#include "window/windowBase.h"

struct layoutBasis {
    std::int16_t usableWidth;   // client width less the two side edges
    std::int16_t usableHeight;  // client height less one edge
    std::int16_t textHeight;    // one character in the window's default font
    std::int16_t lineHeight;    // text height plus a quarter above and below
};

// The arithmetic of the basis. edgeWidth and edgeHeight are the frame edges
// taken off (0 for a window that is not a dialog).
layoutBasis makeLayoutBasis(int clientWidth, int clientHeight, int edgeWidth, int edgeHeight,
                            int textHeight);
// The basis of a live window: its client rectangle, the edge metrics and the
// height of its device context's default font.
layoutBasis measureLayoutBasis(const windowBase& dialog);

// length × factor, truncated toward zero. The factor is single precision and
// the product double: 380 × 0.65f is 246, not 247.
std::int16_t proportion(std::int16_t length, float factor);

int layoutLeft(const windowBase& w);
int layoutTop(const windowBase& w);
int layoutWidth(const windowBase& w);
int layoutHeight(const windowBase& w);
