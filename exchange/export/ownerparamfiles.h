#pragma once

#include <string>
#include <vector>

#include "exchange/export/blockfields.h"

// The owner's binary parameter files of the owner's folder as tables of the
// transfer archive, record by record: PITPARAM (pitparam.tsv), RCZPARAM
// (ppeparam.tsv), PIT28_yy (ppe.tsv month by month, PIT28.tsv the totals of
// years before 2013), PIT5_yyC (PIT5.tsv), PIT5Lyy (PIT5L.tsv), SPITyy
// (spit.tsv). Files are found by name without regard to case, taken in the
// order of their names; a short year file is passed over (a damaged PIT-5,
// PIT-5L or simplified-advance file named with the Ctrl switch).

namespace kdx {

// A kind of year file: its name's prefix and suffix around the two digits
// of the year, its size, its records and each record's columns.
struct YearFileKind {
  std::string prefix;
  std::string suffix;
  std::string table;
  std::size_t recordSize = 0;
  int records = 1;
  bool monthly = false;      // year and month lead the line
  bool skipUnsaved = false;  // a record whose byte 0 is 0 gives no line
  std::vector<BlockField> columns;
};

// PIT5_yyC, PIT5Lyy and SPITyy.
const std::vector<YearFileKind>& AdvanceFileKinds();

// The 16-byte entries of PITPARAM (income tax) and RCZPARAM (lump sum).
inline constexpr std::size_t kParamEntry = 16;
std::vector<BlockField> ParamEntryColumns(bool lumpSum);
// A month of PIT28_yy (ppe.tsv after year and month) and the year's totals
// (PIT28.tsv after the year).
std::vector<BlockField> Pit28MonthColumns();
std::vector<BlockField> Pit28TotalsColumns();

// The year of a file name of the kind (90 and above 19yy, else 20yy), 0 when
// the name is not of the kind or its digits read as 0.
int YearOfFile(const std::string& name, const YearFileKind& kind);

void ExportOwnerParameterFiles(const std::string& ownerFolder, const std::string& folder);

}  // namespace kdx
