#pragma once

#include <map>
#include <string>

#include "docgen/forms/formfile.h"
#include "docgen/pdf/pdfpage.h"

// Draws the values of a form's fields at their places.
namespace quorin {

// Points per tenth of a millimetre (720/2540).
constexpr double kPointsPerTenth = 72.0 / 254.0;

// Draws into page the non-empty values of the active fields of one form page:
// positions count from the page's top-left corner (left, top in points of the PDF
// page), shifted by the page's margins; each value in its format's font, width and
// alignment, with its macro applied. True when anything was drawn.
bool DrawFormPage(PdfPage& page, const FormFile& form, const CFieldPage& formPage,
                  const std::map<std::string, std::string>& values, double left, double top);

}  // namespace quorin
