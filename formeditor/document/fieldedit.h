#pragma once

#include <string>

#include "docgen/forms/formfile.h"

// What the field-properties dialog holds when OK is pressed.
struct FieldEditValues {
  std::string formatName;
  std::string text;
  CFieldFormat format;  // width percent, alignment, face, macro
  bool active = true;
  int x = 0;
  int y = 0;
  int width = 0;
};

// What OK does with the format named in the dialog (T), given the field's
// format name and the dialog's format values:
// - Keep: T is a format and the values are the field's format's: nothing asked;
// - AddNew: T is a new name: a format T of the dialog's values is added;
// - NameTaken: T is another existing format while the values changed:
//   "Format o nazwie '%1' już istnieje";
// - Ask: the field's own format with changed values: "Czy dodać nowy format?"
//   (Yes: the user types a new name), then whether to change every field of it.
enum class FormatDecision { Keep, AddNew, NameTaken, Ask };
FormatDecision DecideFormat(const CFieldFormatMap& formats, const std::string& fieldFormat,
                            const std::string& typed, const CFieldFormat& values);

// Width percents the dialogs accept, and the three pitches.
inline constexpr int kMinWidthPercent = 30;
inline constexpr int kMaxWidthPercent = 200;
// The pitch (10, 12 or 17 characters per inch) of a width percent, 0 for others.
int PitchOfWidthPercent(int percent);
int WidthPercentOfPitch(int pitch);

// Stores checked values into the field and into its format (added when new):
// one step, so nothing of a refused OK reaches the form.
void StoreFieldEdit(FormFile& form, CField& field, const FieldEditValues& values);
