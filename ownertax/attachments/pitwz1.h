#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;
class CIncomeSrcList0;

// One invoice of the bad-debt attachment of 2019 and 2020: with its payment
// due date and, in the settled parts, the settlement date.
struct WZ1_Row {
  std::string name, nip, number;
  PackedDate date = 0, due = 0, settled = 0;
  CAmount amount;

  // Unsettled, or settled in the tax year with its relief (90 days after the
  // due date) in an earlier year: only such rows count in their part's sum.
  bool IsCounted(int taxYear) const;
};

// By settlement date, then due date, then invoice number.
int CompareRowsWZ1(const WZ1_Row& a, const WZ1_Row& b);
// Before the first row the new one compares lower than; equal rows keep
// their order of insertion.
void InsertRowSortedWZ1(std::vector<WZ1_Row>& list, WZ1_Row row);
// The row dialog's checks (and the cleaning of name and number): "" or the
// message, with the control to focus.
std::string CheckRowWZ1(WZ1_Row& row, bool receivable, bool settledPart, int taxYear, int& control);

// PIT/WZ (PIT/WZR for the lump-sum return) of the tax years 2019 and 2020:
// four parts as in the later page; a settled row counts in its part's sum
// only while IsCounted, and its two amount positions say which it is.
class WZ1_Pg {
 public:
  enum Part { B, C, D, E };
  static constexpr int kFirst[4] = {7, 14, 21, 30};
  static constexpr int kSum[4] = {13, 20, 29, 38};

  explicit WZ1_Pg(std::int32_t ownerId = 0) : ownerId_(ownerId) {}
  void SetPerson(const TaxpayerIdFields* person) { person_ = person; }

  std::uint8_t formVariant = 1;
  std::uint16_t taxYear = 0;
  int variant = 0;  // 0 PIT/WZR, 1 PIT/WZ of PIT-36L and PIT-36S, 2 PIT/WZ of PIT-36
  std::array<std::vector<WZ1_Row>, 4> rows;
  std::array<CAmount, 4> sums{};

  // What a row adds to its part's sum.
  CAmount Contribution(int part, const WZ1_Row& row) const {
    return part <= C || row.IsCounted(taxYear) ? row.amount : CAmount();
  }
  // The list operations of the page: each keeps the part's sum and, when the
  // sum changed, tells the return.
  void AddRow(int part, const WZ1_Row& row);
  void EditRow(int part, int index, const WZ1_Row& row);
  void DeleteRow(int part, int index);

  bool FillFromBooks(const CIncomeSrcList0& sources);
  int GetPageCount() const;
  bool Validate();
  bool WriteXml(XmlElemRef& parent) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages, int year,
                            int variantOfReturn);
  bool PrintInto(CMakeSth& out, int mode) const;
  bool PrintByCommand(int command);

  std::string Namespace() const;
  const char* Suffix() const { return variant == 0 ? "R" : ""; }
  int SelectedPart() const { return selectedPart_; }
  int SelectedRow() const { return selectedRow_; }
  void SetHost(AttachmentHost* host) { host_ = host; }
  void SetDisplayed(bool on) { displayed_ = on; }

 private:
  void Changed(int part) const;

  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* person_ = nullptr;
  AttachmentHost* host_ = nullptr;
  bool displayed_ = false;
  int selectedPart_ = -1, selectedRow_ = -1;
};
