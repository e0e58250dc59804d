#pragma once

#include <array>
#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/register/edekregister.h"
#include "employertax/ift1/ift1form.h"

class CMakeSth;

// The IFT-1/IFT-1R of the tax years 2018 to 2023: editions (14), (15) and
// (16) in two schema versions, four variants. Section D has ten numbered
// rows, one line each but row 10, which has up to three.

struct Ift1OldVariant {
  const char* symbol;        // "IFT-1(14)"
  const char* symbolAnnual;  // "IFT-1R(14)"
  const char* systemCode;
  const char* systemCodeAnnual;
  const char* variant;  // WariantFormularza
  const char* schemaVersion;
  const char* printFile;
  int firstPosition, lastPosition;
  int ordZu;
  int templateId;
  PackedDate minDate;
  int row10Lines;
  const char* typesNamespace;
  // The information on request's and the annual one's namespaces; "" where
  // no published one is known (such a document is not sent).
  const char* nameSpace;
  const char* nameSpaceAnnual;
};
inline constexpr int kIft1OldVariants = 4;
// No row: the years from 2024 need edition 17.
inline constexpr int kIft1OldNoVariant = 4;
const Ift1OldVariant& Ift1OldVariantAt(int variant);
// 2024 and later 4; 2022-2023 3; 2020-2021 2; 2019 1; up to 2018 0.
int Ift1OldVariantForYear(int year);

struct Ift1OldRow {
  const char* code;
  const char* label;
  std::int16_t maxRate;
  int decimals;
};
// Rows 1 to 10 (index 0 to 9).
const std::array<Ift1OldRow, 10>& Ift1OldRows();

// Lines 0 to 8: rows 1 to 9; 9 to 11: the lines of row 10.
inline constexpr int kIft1OldLines = 12;
namespace ift1old {
// A grid cell: column 0 exempt, 1 taxed, 2 rate, 3 tax.
constexpr int Cell(int line, int column) { return 6001 + 4 * line + column; }
}  // namespace ift1old

struct Ift1OldData : Ift1Common {
  std::array<Ift1Line, kIft1OldLines> lines{};
  // The computed values put into the period and row 10's lines.
  void TakeComputed();
  // Whether the shown period or row 10's lines differ from the computed.
  bool DiffersFromComputed() const;
  // The decimals of a line's amounts.
  static int Decimals(int line) { return line == 2 || line >= 9 ? 2 : 0; }
};

// The checks with the form's own variant.
bool ValidateIft1Old(const Ift1OldData& d, Pit11Prompter& ui);
// The document in the variant the tax year requires, after the checks and
// the question of another edition; null when it is not to be written (told).
XmlElemRef BuildIft1OldXml(const Ift1OldData& d, bool sending, Pit11Prompter& ui, std::string& symbol,
                           EdekFillerData& filler);
// A stored document read back; false (told) for an edition this program
// does not know, more than three lines of row 10 or no period.
[[nodiscard]] bool ReadIft1OldXml(const XmlElemRef& root, const EdekFillerData& filler,
                                  Ift1OldData& d, Pit11Prompter& ui);
// The print positions of the form's own variant.
bool WriteIft1OldPositions(const Ift1OldData& d, CMakeSth& out, bool listMode, const std::string& refNo);
