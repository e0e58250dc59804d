#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "platform/dao/dao.h"

// The goods name of an item or a line: six lines of at most 41 characters.
using ItemDescription = std::array<std::string, 6>;

// The text split at LF into six lines (CR dropped, lines cut to 41
// characters, lines after the sixth ignored).
ItemDescription SplitDescription(std::string_view text);
// The lines joined by LF, empty lines between non-empty ones kept, trailing
// empty lines dropped.
std::string JoinDescription(const ItemDescription& lines);
// True when any of the six lines differ.
bool DescrLinesDiffer(const ItemDescription& a, const ItemDescription& b);
// Lines up to the last non-empty one; 1 when only the first or none is filled.
int DescrLineCount(const ItemDescription& lines);

// One row of table Item.
struct ItemRecord {
  std::string code;
  ItemDescription description;
  std::string symbol;  // SWW: PKWiU or CN (16)
  bool stock = false;  // Goods
  std::string unit = "szt.";
  CAmount prices[3];   // Price0..Price2, in the item's currency, net or gross by grossFlags
  CAmount basePrice;   // purchase price in PLN
  std::int16_t rateCode = 0;
  double quantity = 0;  // Qty
  double reserved = 0;  // spare2
  double minimum = 0;   // MinQty
  double maximum = 0;   // MaxQty
  std::string account;
  std::int16_t grossFlags = 0;  // spare3: bits 0-2 the sale prices, bit 3 the purchase price
  std::uint8_t gtu = 0;
  std::string currency = "PLN";
  std::uint8_t exemptKind = 0;
  std::string exemptBasis;
  bool art100 = false;
  bool annex15 = false;

  // The current row (description from Descr, Descr2, Descr3).
  void Load(platform::dao::CdbRecordset& rs);
  // Into the row being added or edited: the exemption columns only for rate
  // code 3 (else null), art100 only for code 9; the description joined and cut
  // to 512 characters over Descr (1-255), Descr2 (256-510) and Descr3 (511-512).
  void Save(platform::dao::CdbRecordset& rs) const;
};

// One check of an item before it is saved: a refusal (goOn 0) or a question
// (buttons in type) whose goOn answer lets the save go on.
struct ItemFinding {
  unsigned type = 0;
  std::string text;
  int goOn = 0;
  int field = 0;  // 1 code, 2 symbol is the caller's, 3 price A, 4 price B, 5 basis
};

// The checks of the item's code in the goods dialog's save: empty, a barcode
// whose check digit fails (a question), a long code that is not all digits.
// The classification symbol (its own validator and messages) and the prices
// (ItemPriceFindings) follow.
std::vector<ItemFinding> ItemCodeFindings(const ItemRecord& item);

// Adds (isNew) or changes the current row and saves it: a duplicate code
// gives "Jest już towar o takim kodzie", any other database error is shown;
// false in both cases.
bool SaveItemRecord(platform::dao::CdbRecordset& rs, const ItemRecord& item, bool isNew);
