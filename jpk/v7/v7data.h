#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The records of one JPK_V7M or JPK_V7K: schema variants, rows of the two
// registers and the register sums of the declaration.

// Procedure marks of a sales row (the document register's procedure flags).
namespace v7mark {
inline constexpr std::uint32_t kMPP = 0x1;
inline constexpr std::uint32_t kMR_T = 0x2;
inline constexpr std::uint32_t kMR_UZ = 0x4;
inline constexpr std::uint32_t kIMP = 0x8;  // purchase rows
inline constexpr std::uint32_t kTP = 0x10;
inline constexpr std::uint32_t kEE = 0x20;
inline constexpr std::uint32_t kSW = 0x40;
inline constexpr std::uint32_t kTT_WNT = 0x80;
inline constexpr std::uint32_t kTT_D = 0x100;
inline constexpr std::uint32_t kI_42 = 0x200;
inline constexpr std::uint32_t kI_63 = 0x400;
inline constexpr std::uint32_t kB_SPV = 0x800;
inline constexpr std::uint32_t kB_SPV_DOSTAWA = 0x1000;
inline constexpr std::uint32_t kB_MPV_PROWIZJA = 0x2000;
inline constexpr std::uint32_t kWSTO_EE = 0x4000;
inline constexpr std::uint32_t kIED = 0x8000;
}  // namespace v7mark

// The version-dependent constants of a schema variant: 0 is variant (1)
// (years up to 2021), 1 is variant (2) (from 2022), 2 is variant (3) (the
// periods from February 2026).
struct V7RefundTerm {
  const char* label;
  const char* element;
};
struct V7Variant {
  const char* systemCode[2];   // monthly, quarterly
  const char* shortName[2];
  const char* schemaVersion;
  const char* variantText;
  const char* declSystemCode[2];
  const char* declVariant[2];
  const char* formNamespace[2];
  const char* etdNamespace;
  int declDialog;
  std::vector<V7RefundTerm> refundTerms;
};
inline constexpr int kV7VariantCount = 3;
const V7Variant& V7VariantOf(int variant);
// The variant of a month's file (a quarterly taxpayer's too: each month's
// file takes its own month's edition). Variant (3) serves the files of the
// periods from February 2026 (the regulation of 12.12.2025, Dz.U. 2025 poz.
// 1800; Schemat_JPK_V7M(3)_v1-0E.xsd and Schemat_JPK_V7K(3)_v1-0E.xsd take
// no DataWytworzeniaJPK before 2026-02-01); January 2026 is the last month of
// variant (2).
int V7VariantForMonth(int year, int month);
inline constexpr int kFirstV7Variant3Month = 2026 * 12 + 1;
// Variant (3) gives every register row its KSeF number or marker.
inline bool V7HasKsefReference(int variant) { return variant >= 2; }
// The last month (year * 12 + month - 1) the newest variant is known to
// serve: December 2026 (no successor of variant (3) is published among the
// schemas the program holds); later periods may have an edition of their own
// that this program does not write.
inline constexpr int kLastKnownV7Month = 2026 * 12 + 11;
// The variant whose kodSystemowy and wersjaSchemy are those given (monthly or
// quarterly), -1 when none.
int V7VariantOfCodes(bool quarterly, std::string_view systemCode, std::string_view version);

// The KSeF reference of a row of variant (3): NrKSeF when the row carries a
// number, else one of the markers of Schemat_JPK_V7M(3)_v1-0E.xsd (the
// values of the documents' ksefmark::); none in the earlier variants.
namespace v7ksef {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kOFF = 1;
inline constexpr std::uint8_t kBFK = 2;
inline constexpr std::uint8_t kDI = 3;
}  // namespace v7ksef
// "OFF", "BFK", "DI", empty for kNone; the marker of such an element name,
// kNone for any other name.
const char* V7KsefMarkName(std::uint8_t mark);
std::uint8_t V7KsefMarkOfName(std::string_view name);

// One SprzedazWiersz. Texts start as the defaults of a new row.
struct SprzedazRow {
  std::string number = "brak";
  // The first two letters of number are the country that issued it, written
  // apart though together they make no EU VAT number.
  bool countryApart = false;
  std::string name = "nie dotyczy";
  std::string document = "nie dotyczy";
  PackedDate issueDate = 0;
  PackedDate saleDate = 0;
  std::uint8_t docType = 0;  // 0 none, 1 "FP", 2 "WEW", 3 "RO"
  std::uint32_t marks = 0;
  std::uint32_t gtu = 0;  // bit n-1: GTU_nn
  std::uint8_t correctionKind = 0;  // 0 none, 1 payment term, 2 payment date, 3 without date
  PackedDate correctionDate = 0;
  std::array<CAmount, 27> k{};  // K_10 .. K_36
  bool margin = false;
  CAmount marginAmount;
  // Variant (3): the KSeF number (NrKSeF), or when it is empty the marker.
  std::string ksefNumber;
  std::uint8_t ksefMark = v7ksef::kNone;

  CAmount& K(int n) { return k[static_cast<std::size_t>(n - 10)]; }
  CAmount K(int n) const { return k[static_cast<std::size_t>(n - 10)]; }
  // K_16 + K_18 + K_20 + K_24 + K_26 + K_28 + K_30 + K_32 + K_33 + K_34 - K_35 - K_36.
  CAmount Tax() const;
  // What the row adds to PodatekNalezny: its tax, except for an invoice to a
  // fiscal receipt ("FP"), whose tax the receipts already declared.
  CAmount ControlTax() const { return docType == 1 ? CAmount() : Tax(); }
  bool operator==(const SprzedazRow&) const = default;
};

// One ZakupWiersz.
struct ZakupRow {
  std::string number = "brak";
  bool countryApart = false;  // as in SprzedazRow
  std::string name = "nie dotyczy";
  std::string document = "nie dotyczy";
  PackedDate purchaseDate = 0;
  PackedDate receiptDate = 0;
  std::uint8_t docType = 0;  // 0 none, 1 "MK", 2 "WEW", 3 "VAT_RR"
  std::uint32_t marks = 0;   // MPP (variant (1) only), IMP
  std::array<CAmount, 8> k{};  // K_40 .. K_47
  bool margin = false;
  CAmount marginAmount;
  std::string ksefNumber;  // as in SprzedazRow
  std::uint8_t ksefMark = v7ksef::kNone;

  CAmount& K(int n) { return k[static_cast<std::size_t>(n - 40)]; }
  CAmount K(int n) const { return k[static_cast<std::size_t>(n - 40)]; }
  // K_41 + K_43 + K_44 + K_45 + K_46 + K_47.
  CAmount Tax() const;
  bool operator==(const ZakupRow&) const = default;
};

// The 31 sum positions of the declaration in their order: P_10 to P_32,
// P_68, P_69, P_40, P_41, P_42, P_43, P_46, P_47.
struct V7RegSums {
  static constexpr int kCount = 31;
  std::array<CAmount, kCount> sums{};

  // The index of a position number, -1 when it is no sum position.
  static int IndexOf(int position);
  static int PositionAt(int index);
  // A sum position's amount; a position that is no sum is a caller's fault
  // and throws std::out_of_range, never reaching outside the 31.
  CAmount& P(int position) { return sums.at(static_cast<std::size_t>(IndexOf(position))); }
  CAmount P(int position) const { return sums.at(static_cast<std::size_t>(IndexOf(position))); }
  void Clear() { sums.fill(CAmount()); }
  void Assign(const V7RegSums& other) { sums = other.sums; }
  bool operator==(const V7RegSums&) const = default;
};

// Rows are kept serialised in the row store: a row's bytes appended to out
// (a store's buffer); their number.
std::size_t AppendRow(const SprzedazRow& row, std::string& out);
std::size_t AppendRow(const ZakupRow& row, std::string& out);
bool DeserializeRow(std::string_view bytes, SprzedazRow& row);
bool DeserializeRow(std::string_view bytes, ZakupRow& row);
