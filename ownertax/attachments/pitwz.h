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

// One invoice of the bad-debt attachment from 2021.
struct WZ2_Row {
  std::string name, id, number;
  PackedDate date = 0;
  CAmount amount;
};

// By invoice date, then by invoice number.
int CompareRowsWZ2(const WZ2_Row& a, const WZ2_Row& b);
// Before the first row the new one compares lower than; equal rows keep
// their order of insertion.
void InsertRowSortedWZ2(std::vector<WZ2_Row>& list, WZ2_Row row);
// The row dialog's checks (and the cleaning of name and number): "" or the
// message, with the control to focus.
std::string CheckRowWZ2(WZ2_Row& row, bool receivable, int taxYear, int& control);

// PIT/WZ (PIT/WZR for the lump-sum return) from 2021: unpaid and paid
// receivables and liabilities, four parts with a sum each.
class WZ2_Pg {
 public:
  enum Part { B, C, D, E };
  static constexpr int kFirst[4] = {7, 13, 19, 25};

  explicit WZ2_Pg(std::int32_t ownerId = 0) : ownerId_(ownerId) {}
  void SetPerson(const TaxpayerIdFields* person) { person_ = person; }

  std::uint8_t schemaIndex = 0;  // 0 "1-0E", 1 "2-0E"
  std::uint16_t taxYear = 0;
  int variant = 0;  // 0 PIT/WZR, 1 PIT/WZ of PIT-36L and PIT-36S, 2 PIT/WZ of PIT-36
  std::array<std::vector<WZ2_Row>, 4> rows;
  std::array<CAmount, 4> sums{};

  // The list operations of the page: each keeps the part's sum and, when the
  // sum changed, tells the return.
  void AddRow(int part, const WZ2_Row& row);
  void EditRow(int part, int index, const WZ2_Row& row);
  void DeleteRow(int part, int index);

  // The bad-debt analysis of the owner's firms into the four parts (on a
  // page without rows); false after a database error (told).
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
