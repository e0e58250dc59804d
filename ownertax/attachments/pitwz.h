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
// receivables and liabilities, four parts with a sum each; a row's
// identifier is a NIP or a PESEL and every row counts in its part's sum.
class WZ2_Pg : public pitwz::Attachment<WZ2_Pg, WZ2_Row> {
 public:
  explicit WZ2_Pg(std::int32_t ownerId = 0) : Attachment(ownerId) {}

  std::uint8_t schemaIndex = 0;  // 0 "1-0E", 1 "2-0E"

  // The bad-debt analysis of the owner's firms into the four parts (on a
  // page without rows); false after a database error (told).
  bool FillFromBooks(const CIncomeSrcList0& sources);

 private:
  friend Attachment;
  static const pitwz::Edition kEdition;
  static constexpr bool kTellsZeroRows = true;
  static int Compare(const WZ2_Row& a, const WZ2_Row& b) { return CompareRowsWZ2(a, b); }
  CAmount Contribution(int, const WZ2_Row& row) const { return row.amount; }
  const std::string& Id(const WZ2_Row& row) const { return row.id; }
  const char* IdFault(const WZ2_Row& row) const;
  const char* DatesFault(int, const WZ2_Row&) const { return nullptr; }
  int SchemaIndex() const { return schemaIndex; }
  std::string WritePerson(XmlElemRef& element) const;
  void WriteAmounts(XmlElemRef& group, const std::string& name, int n, int part, const WZ2_Row& row) const;
  std::string TakeEdition(const std::string& form, const XmlElemRef& head);
  WZ2_Row ReadRow(int part, const std::array<std::string, 40>& texts, std::size_t n, StoredValues& values,
                  const std::string& name) const;
  void PrintPersonId(CMakeSth& out, int mode, const TaxpayerIdFields& p) const;
  void PrintId(CMakeSth& out, const std::string& prefix, int n, const WZ2_Row& row, int mode) const;
  void PrintAmounts(CMakeSth& out, const std::string& prefix, int n, int part, const WZ2_Row& row,
                    int mode) const;
};

// Made once, in the edition's own file.
extern template class pitwz::Attachment<WZ2_Pg, WZ2_Row>;
