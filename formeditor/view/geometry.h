#pragma once

#include <vector>

#include "docgen/forms/formmodel.h"

// The form window's geometry: lengths of the form in tenths of a millimetre,
// the screen in pixels at Scale() pixels per centimetre.

// Windows' MulDiv: a * b / c rounded to the nearest (halves away from zero),
// with a 64-bit intermediate; -1 when c is 0.
int MulDiv(int a, int b, int c);

// The usable page: a field's x + width never passes kPageRight, its y never
// kPageBottom (its bottom stays on the 1000 mm page).
inline constexpr int kPageRight = 10000;
inline constexpr int kPageBottom = 10000 - CField::kHeight;  // 9957
// The scrollable area, in millimetres.
inline constexpr int kPageExtentMm = 1000;

// Pixels per centimetre at zoom 1: 21 cm fill the screen between the rulers,
// kept within 10..300.
int BaseScale(int screenWidth, int scrollBarWidth);

// The scale of a form window and its conversions.
struct ViewScale {
  int baseScale = 40;
  double zoom = 1.0;

  // Pixels per centimetre, truncated.
  int Scale() const;
  // Pixels as tenths of a millimetre, taken so that converting back gives the
  // pixels again.
  int PixelsToTenths(int pixels) const;
  int PixelsToMm(int pixels) const;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where a field is drawn, with the view scrolled by h and v millimetres.
PixelRect FieldPixelRect(const CField& field, int scale, int hMm, int vMm);

// Whether a field shows on that page (a field of page 0 on every page).
inline bool IsOnPage(const CField& field, unsigned page) { return field.page == page || field.page == 0; }

enum class HitPart { None, Inside, LeftEdge, RightEdge };
struct Hit {
  int index = -1;
  HitPart part = HitPart::None;
};
// The first field of the page under the point, its rectangle widened by cx
// pixels left and right and cy above and below; the edges are the widened parts.
Hit HitTest(const std::vector<CField>& fields, unsigned page, int px, int py, int scale, int hMm, int vMm,
            int cx, int cy);

// Kept on the page while moved: 0 <= x, x + width <= kPageRight, 0 <= y <= kPageBottom.
void KeepMovedOnPage(CField& field);
// Whether the field lies within the page at that place.
bool FitsOnPage(int x, int y, int width);

// One step of a group drag: the anchor (the grabbed field's new place) and each
// selected field's offset from it. When a field would leave the page, the
// anchor is pulled back by the largest overshoot in each direction and false
// tells that nothing moves on this step.
struct GroupMember {
  int offsetX = 0;
  int offsetY = 0;
  int width = 0;
};
bool PlaceGroup(int& anchorX, int& anchorY, const std::vector<GroupMember>& members);

// Resizing: the new left edge (kept within 0 and the right edge) and the new
// width (at least 0, the right edge at most kPageRight).
void ResizeLeft(CField& field, int newLeft);
void ResizeRight(CField& field, int newWidth);

// Whether the fields can all move by (dx, dy) and stay on the page.
bool CanMoveBy(const std::vector<const CField*>& fields, int dx, int dy);

// The alignment commands over the selected fields of a page, after the
// highlighted field.
enum class AlignCommand { Left, Right, Top, SameWidth, SameFormat };
void AlignTo(CField& field, const CField& highlighted, AlignCommand command);
