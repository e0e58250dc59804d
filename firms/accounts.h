#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dao/dao.h"

// Chart-of-accounts sets: KontHdr (the sets) and KontLin (their accounts) of
// the main database; a firm names its set in Firma.KontHdr_ID.

// Account kinds (KontLin.rodzaj), equal to the book columns.
namespace acctkind {
inline constexpr std::int16_t kSale = 1;          // "sprzedaż"
inline constexpr std::int16_t kPurchase = 2;      // "zakup"
inline constexpr std::int16_t kSideCost = 3;      // "koszt ub."
inline constexpr std::int16_t kExpense = 4;       // "wydatek"
inline constexpr std::int16_t kFixedAsset = 5;    // "śr. trwały"
inline constexpr std::int16_t kResearchCost = 6;  // "koszt B+R"
}  // namespace acctkind

// The text of an account kind; empty for other values.
std::string AcctKindText(int kind);

// One account of a set.
struct AcctEntry {
  std::int32_t setId = 0;
  std::string number;
  std::string name;     // nazwa
  std::string comment;  // komentarz
  std::int16_t kind = 0;
  std::uint8_t taxId = 0;
};

// Finds accounts of one firm's set by number. Built for the firm, it learns
// the set once (GetFirmAccountSetId) and opens nothing; OpenKontLinTable opens
// the table, after which every Find is one seek on its primary index.
class AcctLookup {
 public:
  explicit AcctLookup(std::int32_t firmId);

  // The account of that number in the set (an empty number seeks a null
  // key); false when none. A database error is shown and gives false.
  bool Find(AcctEntry& entry, std::string_view number);

  bool IsOpened() const { return opened != 0; }
  std::int32_t SetId() const { return setId; }

  platform::dao::CdbRecordset recordset;
  std::int32_t opened = 0;
  std::int32_t setId = 0;
};

// Opens KontLin of the main database read-only into the lookup with index
// PrimaryKey (hdr_ID, numer) and sets its opened flag. A database error is
// shown and gives false with the flag unchanged.
bool OpenKontLinTable(AcctLookup& lookup);
