#include "formeditor/document/fieldedit.h"

namespace {

bool SameFormat(const CFieldFormat& a, const CFieldFormat& b) {
  return a.widthPercent == b.widthPercent && a.alignment == b.alignment && a.bold == b.bold &&
         a.italic == b.italic && a.underline == b.underline && a.macro == b.macro;
}

}  // namespace

FormatDecision DecideFormat(const CFieldFormatMap& formats, const std::string& fieldFormat,
                            const std::string& typed, const CFieldFormat& values) {
  const CFieldFormat* current = formats.Lookup(fieldFormat);
  const bool changed = !current || !SameFormat(*current, values);
  const bool exists = formats.Lookup(typed) != nullptr;
  if (exists && !changed) return FormatDecision::Keep;
  if (typed != fieldFormat) return exists ? FormatDecision::NameTaken : FormatDecision::AddNew;
  return FormatDecision::Ask;
}

int PitchOfWidthPercent(int percent) {
  return percent == 100 ? 10 : percent == 83 ? 12 : percent == 59 ? 17 : 0;
}

int WidthPercentOfPitch(int pitch) { return pitch == 10 ? 100 : pitch == 12 ? 83 : 59; }

void StoreFieldEdit(FormFile& form, CField& field, const FieldEditValues& v) {
  form.formats.SetAt(v.formatName, v.format);
  field.formatName = v.formatName;
  field.active = v.active;
  field.text = v.text;
  field.x = v.x;
  field.y = v.y;
  field.width = v.width;
}
