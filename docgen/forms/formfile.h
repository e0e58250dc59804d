#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docgen/export.h"
#include "docgen/forms/formmodel.h"

// Lengths as form files write them: whole millimetres as an integer (120 tenths
// as "12"), else one decimal ("12.5").
QUORIN_API std::string FormatTenths(int tenths);
// The lenient reading of a length an entry field shaped while it was typed:
// the leading digits are millimetres; a "." and one digit after them give the
// tenths; the rest is ignored. No sign: text not starting with a digit or "."
// gives 0 millimetres ("12.55" is 125, ".5" is 5, "-3" is 0).
QUORIN_API int ParseTenths(std::string_view text);
// A length of a form file read whole: millimetres as digits, a "." and tenths
// after them allowed ("12", "12.5", ".5"; further decimals only zeros), no
// sign, within an int. False, out untouched, for anything else ("1e400",
// "1 000,00", "NaN", "12.55").
[[nodiscard]] QUORIN_API bool ReadTenths(std::string_view text, int& out);

// The longest line of a form file, its CR LF included.
inline constexpr std::size_t kFormLineMax = 255;

// Whether a text can stand in a form file as it is: no TAB, CR or LF, and only
// characters of Windows-1250.
QUORIN_API bool IsFormFileText(std::string_view utf8);

// The lines the writer writes (Windows-1250, CR LF included) for a format, a page
// and a field.
QUORIN_API std::string FormFormatLine(const std::string& name, const CFieldFormat& format);
QUORIN_API std::string FormPageLine(const CFieldPage& page);
QUORIN_API std::string FormFieldLine(const CField& field);

// Who reads a form file. The editor keeps inactive fields and reports every
// faulty line; the printer skips inactive fields, ignores sample texts, gives a
// format line that only names a format 10 characters per inch, and notes only the
// faults that make it ask whether to print anyway.
enum class FormReader { Editor, Printer };

// One faulty line: its number (from 1), the form editor's message id (0 for a
// fault without one: an unknown format, which only the printer notes, and a
// length, a pitch, a page number or a font size that is not read) and text.
struct FormFileError {
  int line = 0;
  unsigned id = 0;
  std::string text;
};

// A form file (".frm"): Windows-1250 text lines of a font line ("~"), format
// lines ("@"), page lines ("#") and field lines (an optional "*" for an inactive
// field), tokens separated by TAB.
class QUORIN_API FormFile {
 public:
  // A new form: the proportional font at 12 points and only the default format.
  FormFile() = default;

  // Reads the file's bytes into this (fresh) form; the form holds what could be
  // read, and the faulty lines come back.
  [[nodiscard]] std::vector<FormFileError> Read(std::string_view bytes, FormReader reader);
  // The file's bytes, lines ending with CR LF; nothing when a line would pass
  // kFormLineMax, a text cannot stand in the file as it is, or a field's
  // identifier starts as another kind of line ("~", "@", "#", "*"); a line is
  // never split, a character never replaced.
  std::optional<std::string> Write() const;

  bool proportional = true;
  int pointSize = 12;
  CFieldFormatMap formats;
  CFieldPageList pages;
  CFieldArray fields;
};
