#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "fixedassets/assets/amort.h"
#include "platform/dao/dao.h"

// How an asset is amortised, by the precedence every list and printout uses:
// not amortised (spare8), else one-off (jednoraz), else degressive (degres),
// else linear.
enum class AssetMethod { NotAmortised, OneOff, Degressive, Linear };

// "nie podlega", "jednorazowa", "degresywna", "liniowa".
const char* AssetMethodText(AssetMethod method);

// One row of Srodek, the fixed-asset register of a firm database.
struct AssetRow {
  std::int32_t id = 0;
  std::int32_t lp = 0;
  std::string krst;         // KŚT symbol
  std::string description;  // okreslenie
  PackedDate acquired = 0;  // data_nabycia
  PackedDate accepted = 0;  // data_przyj
  std::string document;     // dok_nabycia
  CAmount initialValue;     // wart_pocz
  CAmount grant;            // the part that is no cost
  bool grantIsPercent = false;
  std::string grantDescription;
  CAmount priorWriteOffs;  // prev_odpis
  bool notAmortised = false;
  bool oneOff = false;
  bool degressive = false;
  PackedDate endDate = 0;  // data_konc
  CAmount updatedValue1997;
  CAmount writeOffsBefore1997;
  bool liquidated = false;          // likwid not 0
  PackedDate liquidationDate = 0;   // 0 unless liquidated
  std::string liquidationDescription;
  bool sale = false;  // zbycie
  std::uint8_t drive = 0;  // naped: a passenger car's drive (CarDrive)
  // Not stored: the part of a one-off asset's value above the de minimis
  // limit of its year (ShareOneOffs), amortised by its plan.
  CAmount oneOffCut;

  AssetMethod Method() const;
  // A residential building or flat (KŚT 110 or 122), which art. 22c pkt 2 of
  // the PIT act keeps out of amortisation.
  bool Residential() const;
  bool AcceptedBefore1997() const { return PackedYear(accepted) < 1997; }
  // The schedule's inputs of the row.
  AmortInputs Inputs() const;
  // Whether the plan is kept as WarunkiAmort rows (linear or degressive, or
  // what a one-off asset has above the limit).
  bool HasPlan() const { return !notAmortised && (!oneOff || !oneOffCut.IsZero()); }
};

// The KŚT symbol without the blanks around it, and its group (its first
// digit), -1 when it names none.
std::string_view TrimmedKst(std::string_view krst);
int KstGroup(std::string_view krst);

// The highest coefficient of the asset's rate (hundredths) and the message
// that refuses a higher one: 2,0 in the degressive method (art. 22k ust. 1
// of the PIT act); in the linear one the increases of art. 22i ust. 2: 1,4
// for buildings and structures (KŚT groups 1 and 2, pkt 1), 1,4 for the
// machines and means of transport of groups 3, 5 and 7 (pkt 2), 2,0 for
// those of groups 4, 6 and 8 (pkt 3) and where the KŚT names no group.
struct CoefficientCap {
  std::int32_t max = 200;
  std::string message;
};
CoefficientCap CoefficientCapOf(bool degressive, std::string_view krst);

// Why the degressive method is not for the asset, empty when it is: art.
// 22k ust. 1 of the PIT act allows it for KŚT groups 3 to 6 and 8 and for
// means of transport other than passenger cars (KŚT 741). A KŚT that names
// no group is taken as allowed, as the one-off limit takes it.
std::string DegressiveRefusal(std::string_view krst);

// An initial value the asset may have: above zero (art. 22g ust. 1 of the
// PIT act: the price of acquisition or the cost of production).
bool InitialValueAccepted(CAmount value);
// "Wartość początkowa ..." as the dialogs and the store refuse it.
extern const char* const kInitialValueRefused;

// The texts of the register's columns, shared by the window and the
// printouts: "Lp", "KŚT", "Określenie", "Data przyjęcia", "Wartość
// początkowa", "Amortyzacja", "Likwidacja".
struct AssetCells {
  explicit AssetCells(const AssetRow& row);
  std::string lp, krst, description, accepted, initialValue, method, liquidation;
};

// Reads Srodek rows by the ordinals of their columns, found once per
// recordset. A missing column or a failed read throws CdbException.
class AssetFields {
 public:
  explicit AssetFields(const platform::dao::CdbRecordset& rs);
  void Read(const platform::dao::CdbRecordset& rs, AssetRow& out) const;

 private:
  int id_, lp_, krst_, description_, acquired_, accepted_, document_, initialValue_, grant_,
      grantIsPercent_, grantDescription_, priorWriteOffs_, notAmortised_, oneOff_, degressive_,
      endDate_, updated1997_, writeOffs1997_, liquidated_, liquidationDate_,
      liquidationDescription_, sale_, drive_;
};

// A date as a value to write (null for none).
platform::dao::Variant DateVariant(PackedDate date);
PackedDate PackedFromVariant(const platform::dao::Variant& value);
