#include "formeditor/view/zoom.h"

#include <algorithm>

bool StepZoom(ViewScale& scale, double step, int width, int height) {
  const double old = scale.zoom;
  scale.zoom += step;
  const int s = scale.Scale();
  if (scale.PixelsToMm(width) <= kPageExtentMm && scale.PixelsToMm(height) <= kPageExtentMm && s >= 10 &&
      s <= 300)
    return true;
  scale.zoom = old;
  return false;
}

int ScrolledOffset(int offset, int delta, int rangeEnd) {
  return std::clamp(offset + delta, 0, std::max(rangeEnd, 0));
}
