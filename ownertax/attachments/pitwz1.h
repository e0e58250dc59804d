#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/attachments/wzcore.h"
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
// four parts as in the later page; a row is identified by its NIP alone and
// has its due date, in the settled parts its settlement date; a settled row
// counts in its part's sum only while IsCounted, and its two amount
// positions say which it is.
class WZ1_Pg : public pitwz::Attachment<WZ1_Pg, WZ1_Row> {
 public:
  explicit WZ1_Pg(std::int32_t ownerId = 0) : Attachment(ownerId) {}

  std::uint8_t formVariant = 1;

  // What a row adds to its part's sum.
  CAmount Contribution(int part, const WZ1_Row& row) const {
    return part <= C || row.IsCounted(taxYear) ? row.amount : CAmount();
  }
  bool FillFromBooks(const CIncomeSrcList0& sources);

 private:
  friend Attachment;
  static const pitwz::Edition kEdition;
  static constexpr bool kTellsZeroRows = false;
  static int Compare(const WZ1_Row& a, const WZ1_Row& b) { return CompareRowsWZ1(a, b); }
  const std::string& Id(const WZ1_Row& row) const { return row.nip; }
  const char* IdFault(const WZ1_Row& row) const;
  const char* DatesFault(int part, const WZ1_Row& row) const;
  int SchemaIndex() const { return 0; }
  std::string WritePerson(XmlElemRef& element) const;
  void WriteAmounts(XmlElemRef& group, const std::string& name, int n, int part, const WZ1_Row& row) const;
  std::string TakeEdition(const std::string& form, const XmlElemRef& head);
  WZ1_Row ReadRow(int part, const std::array<std::string, 40>& texts, std::size_t n, StoredValues& values,
                  const std::string& name) const;
  void PrintPersonId(CMakeSth& out, int mode, const TaxpayerIdFields& p) const;
  void PrintId(CMakeSth& out, const std::string& prefix, int n, const WZ1_Row& row, int mode) const;
  void PrintAmounts(CMakeSth& out, const std::string& prefix, int n, int part, const WZ1_Row& row,
                    int mode) const;
};

// Made once, in the edition's own file.
extern template class pitwz::Attachment<WZ1_Pg, WZ1_Row>;
