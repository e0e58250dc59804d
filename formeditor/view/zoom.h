#pragma once

#include "formeditor/view/geometry.h"

// One zoom step (+0.1 or -0.1) of a form window whose field view is w x h
// pixels: kept only while the visible area stays within the 1000 mm page and
// 10 <= Scale() <= 300; false (and the zoom unchanged) otherwise.
bool StepZoom(ViewScale& scale, double step, int width, int height);

// The commands' limits: zoom in while Scale() <= 150, zoom out while >= 20.
inline bool CanZoomIn(const ViewScale& s) { return s.Scale() <= 150; }
inline bool CanZoomOut(const ViewScale& s) { return s.Scale() >= 20; }

// A scroll offset moved by delta millimetres within 0 .. range end.
int ScrolledOffset(int offset, int delta, int rangeEnd);
