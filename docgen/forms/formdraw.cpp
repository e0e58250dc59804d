#include "docgen/forms/formdraw.h"

#include <vector>

#include "docgen/forms/fieldmask.h"

namespace quorin {
namespace {

// The baseline lies this far below a field's top edge (of its 4.3 mm).
constexpr int kBaselineTenths = 34;

struct Underline {
  double x1, x2, y;
};

}  // namespace

bool DrawFormPage(PdfPage& page, const FormFile& form, const CFieldPage& formPage,
                  const std::map<std::string, std::string>& values, double left, double top) {
  std::vector<Underline> underlines;
  bool drawn = false;
  for (const CField& field : form.fields.Items()) {
    if (field.page != formPage.number || !field.active) continue;
    auto value = values.find(field.identifier);
    if (value == values.end() || value->second.empty()) continue;
    static const CFieldFormat kDefault;
    const CFieldFormat* format = form.formats.Lookup(field.formatName);
    if (!format) format = &kDefault;
    std::string text = ApplyFieldMask(value->second, format->macro, format->alignment == 2);

    if (!drawn) page.BeginText();
    drawn = true;
    page.SelectFont(form.proportional, format->bold, format->italic, form.pointSize);
    page.SetHorizontalScale(format->widthPercent);
    double x = left + (formPage.leftMargin + field.x) * kPointsPerTenth;
    double y = top - (formPage.topMargin + field.y + kBaselineTenths) * kPointsPerTenth;
    double width = field.width * kPointsPerTenth;
    // The form's alignment 0 left, 1 centred, 2 right; the page's 0 left, 1 right, 2 centred.
    int alignment = format->alignment == 1 ? 2 : format->alignment == 2 ? 1 : 0;
    page.ShowFieldText(x, y, width, text, alignment);
    if (format->underline) {
      double w = page.TextWidth(text);
      if (alignment == 0 && w > width) w = width;
      double start = alignment == 0 ? x : alignment == 1 ? x + width - w : x + static_cast<int>((width - w) / 2);
      underlines.push_back({start, start + w, y - 1.5});
    }
  }
  if (!drawn) return false;
  page.EndText();
  if (!underlines.empty()) {
    page.SetLineWidth(0.5);
    for (const Underline& u : underlines) {
      page.MoveTo(u.x1, u.y);
      page.LineTo(u.x2, u.y);
    }
    page.Stroke();
  }
  return true;
}

}  // namespace quorin
