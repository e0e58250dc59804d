#pragma once

#include "docgen/pdf/pdfpage.h"

// A base font at a size and a horizontal scale, as the drawn tables set them.
inline void SetPrintFont(PdfPage& p, PdfFont font, double size, int scale) {
  p.SelectFont(font, size);
  p.SetHorizontalScale(scale);
}
