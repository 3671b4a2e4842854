#include "framework/rect_utils.h"

#include <algorithm>

#include "platform/sys_exceptions.h"

namespace qv {

TRect CenterRect(const TRect& outer, int32_t width, int32_t height) {
  TRect r;
  r.Left = (outer.Left + outer.Right - width) / 2;
  r.Top = (outer.Top + outer.Bottom - height) / 2;
  r.Right = r.Left + width;
  r.Bottom = r.Top + height;
  return r;
}

TRect FitRectIntoRect(const TRect& bounds, const TRect& rect) {
  TRect r = rect;
  auto shift = [&r](int32_t dx, int32_t dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
  };
  shift(std::max(0, bounds.Left - r.Left), std::max(0, bounds.Top - r.Top));
  shift(-std::max(0, r.Right - bounds.Right), -std::max(0, r.Bottom - bounds.Bottom));
  r.Left = std::max(r.Left, bounds.Left);
  r.Top = std::max(r.Top, bounds.Top);
  r.Right = std::min(r.Right, bounds.Right);
  r.Bottom = std::min(r.Bottom, bounds.Bottom);
  return r;
}

int32_t StretchedColumnWidth(int32_t clientWidth, const std::vector<int32_t>& widths, int32_t index,
                             int32_t minimumWidth) {
  Assert(!widths.empty());
  const int32_t count = static_cast<int32_t>(widths.size());
  Assert(index == -1 || (index >= 0 && index < count), "Column out of range");
  if (index == -1) index = count - 1;
  int32_t others = 0;
  for (int32_t i = 0; i < count; ++i)
    if (i != index) others += widths[i];
  return std::max(clientWidth - others, minimumWidth);
}

}  // namespace qv
