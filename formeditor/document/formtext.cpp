#include "formeditor/document/formtext.h"

#include "docgen/forms/formfile.h"

std::string CheckFormText(std::string_view text) {
  return IsFormFileText(text) ? std::string() : std::string(kBadCharacterMessage);
}

bool FieldLineFits(const CField& field) { return FormFieldLine(field).size() <= kFormLineMax; }

bool FormatLineFits(const std::string& name, const CFieldFormat& format) {
  return FormFormatLine(name, format).size() <= kFormLineMax;
}
