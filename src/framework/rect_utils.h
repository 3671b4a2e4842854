// Rectangle routines for placing windows, and the width a list column
// stretches to; the window-system parts are in the user interface layer.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle of that size centred in the outer one.
TRect CenterRect(const TRect& outer, int32_t width, int32_t height);
// Moved into the bounds as far as it fits, then clipped to them.
TRect FitRectIntoRect(const TRect& bounds, const TRect& rect);
// The width of column index (-1: the last) that fills the client width
// with the other columns, never below the minimum. EAssertionFailed without
// columns and "Column out of range" for an index outside them.
int32_t StretchedColumnWidth(int32_t clientWidth, const std::vector<int32_t>& widths, int32_t index,
                             int32_t minimumWidth);

}  // namespace qv
