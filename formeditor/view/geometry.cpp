/*
 * Converts between page and pixel units and holds the rules that keep fields on the page. Lengths
 * on the page are tenths of a millimetre, scroll offsets millimetres and scales pixels per
 * centimetre, so the factor from tenths to pixels is scale / 100. The functions work on the values
 * and fields passed in and share no state.
 */
#include "formeditor/view/geometry.h"

#include <algorithm>
#include <cstdint>

// Rounds halves away from zero: MulDiv(5, 1, 2) is 3 and MulDiv(-5, 1, 2) is -3. The 64-bit
// product cannot overflow, but the quotient must fit an int; a zero divisor gives -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (product < 0 ? -product : product) + half;
  const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  const std::int64_t q = magnitude / divisor;
  return static_cast<int>(negative ? -q : q);
}

int BaseScale(int screenWidth, int scrollBarWidth) {
  return std::clamp((screenWidth - 2 * scrollBarWidth) / 21, 10, 300);
}

int ViewScale::Scale() const { return static_cast<int>(baseScale * zoom); }

int ViewScale::PixelsToTenths(int pixels) const {
  const int s = Scale();
  const int t = MulDiv(pixels, 100, s);
  // Where the next tenth lands on the same pixel, it is taken instead: at scale 38, 2 pixels give
  // 5, yet 6 also maps to pixel 2, so the result is 6.
  return MulDiv(t + 1, s, 100) == pixels ? t + 1 : t;
}

int ViewScale::PixelsToMm(int pixels) const {
  const int s = Scale();
  const int t = MulDiv(pixels, 10, s);
  return MulDiv(t + 1, s, 10) == pixels ? t + 1 : t;
}

PixelRect FieldPixelRect(const CField& f, int s, int h, int v) {
  PixelRect r;
  r.left = MulDiv(f.x - 10 * h, s, 100);
  r.top = MulDiv(f.y - 10 * v, s, 100);
  r.right = r.left + MulDiv(f.width, s, 100);
  r.bottom = r.top + MulDiv(CField::kHeight, s, 100);
  return r;
}

Hit HitTest(const std::vector<CField>& fields, unsigned page, int p, int q, int s, int h, int v, int cx, int cy) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const CField& f = fields[i];
    if (!IsOnPage(f, page)) continue;
    const int left = MulDiv(f.x - 10 * h, s, 100);
    const int top = MulDiv(f.y - 10 * v, s, 100);
    const int right = MulDiv(f.x + f.width - 10 * h, s, 100);
    const int bottom = MulDiv(f.y + CField::kHeight - 10 * v, s, 100);
    if (p < left - cx || p > right + cx - 1 || q < top - cy || q > bottom + cy - 1) continue;
    // With edges at 100 and 200 and cx 4, pixels 96 to 99 are the left edge, 100 to 199 inside and
    // 200 to 203 the right. Where fields overlap, the first in the list wins.
    const HitPart part = p < left ? HitPart::LeftEdge : p > right - 1 ? HitPart::RightEdge : HitPart::Inside;
    return {static_cast<int>(i), part};
  }
  return {};
}

void KeepMovedOnPage(CField& f) {
  f.x = std::max(f.x, 0);
  if (f.x + f.width > kPageRight) f.x = kPageRight - f.width;
  f.y = std::clamp(f.y, 0, kPageBottom);
}

bool FitsOnPage(int x, int y, int width) { return x >= 0 && x + width <= kPageRight && y >= 0 && y <= kPageBottom; }

bool PlaceGroup(int& anchorX, int& anchorY, const std::vector<GroupMember>& members) {
  int left = 0;
  int right = 0;
  int up = 0;
  int down = 0;
  // Each excess is the worst among the members: one with offset -130 from an anchor at 100 lies at
  // -30, so the anchor moves to 130.
  for (const GroupMember& m : members) {
    const int x = anchorX + m.offsetX;
    const int y = anchorY + m.offsetY;
    left = std::max(left, -x);
    right = std::max(right, x + m.width - kPageRight);
    up = std::max(up, -y);
    down = std::max(down, y - kPageBottom);
  }
  if (left == 0 && right == 0 && up == 0 && down == 0) return true;
  anchorX += left - right;
  anchorY += up - down;
  return false;
}

void ResizeLeft(CField& f, int newLeft) {
  const int right = f.x + f.width;
  // The upper bound must not fall below the lower, as std::clamp requires; a left edge pulled past
  // the right stops there with width 0.
  newLeft = std::clamp(newLeft, 0, std::max(right, 0));
  f.x = newLeft;
  f.width = right - newLeft;
}

void ResizeRight(CField& f, int newWidth) {
  f.width = std::max(newWidth, 0);
  if (f.x + f.width > kPageRight) f.width = kPageRight - f.x;
}

bool CanMoveBy(const std::vector<const CField*>& fields, int dx, int dy) {
  for (const CField* f : fields) {
    if (!FitsOnPage(f->x + dx, f->y + dy, f->width)) return false;
  }
  return true;
}

void AlignTo(CField& f, const CField& h, AlignCommand command) {
  switch (command) {
    case AlignCommand::Left:
      f.x = std::min(h.x, kPageRight - f.width);
      break;
    case AlignCommand::Right:
      f.x = std::max(h.x + h.width - f.width, 0);
      break;
    case AlignCommand::Top:
      f.y = h.y;
      break;
    case AlignCommand::SameWidth:
      // The page's right edge holds as for every other change.
      f.width = h.width;
      // Shifts the field left instead of narrowing it, so the width taken over stays.
      if (f.x + f.width > kPageRight) f.x = kPageRight - f.width;
      break;
    case AlignCommand::SameFormat:
      f.formatName = h.formatName;
      break;
  }
}
