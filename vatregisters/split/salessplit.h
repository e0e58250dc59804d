#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "documents/sums/monthsums.h"

// The division of a month's sales among the VAT rates in the proportions of
// the month's gross purchases of trade goods, for retailers who record their
// takings as one sum.

namespace salessplit {

// Rate classes, the dialog's columns 1 to 7: exempt, 0 %, super-reduced,
// flat-rate farmers, reduced, basic, not subject.
inline constexpr int kClasses = 7;
extern const char* const kClassNames[kClasses];

// What the month gives the split.
struct MonthData {
  int year = 0;
  int month = 0;
  std::uint8_t rateSet = 0;
  VatTotalsBlock8 purchases;          // total, then the seven classes and shares
  CAmount pv1, pv3, pv4;              // registered takings, other gross sales
  std::array<CRatio, kClasses> rates{};  // the classes' rates (taxed ones)
};
// The month's sums (computed afresh when stale); false after a failure
// (shown).
bool LoadMonth(std::int32_t firmId, int year, int month, MonthData& data);

// The amount divided by the choice: 0 the registered takings, 1 all gross
// sales, 2 the typed amount.
CAmount AmountOfChoice(const MonthData& data, int choice, CAmount typed);

// The split of an amount: per class the net and the VAT (taxed classes);
// the super-reduced class takes the farmers' share too, whose column stays
// empty. All zero while there are no purchases.
struct Split {
  std::array<CAmount, kClasses> net{};
  std::array<CAmount, kClasses> vat{};
  CAmount netTotal;
  CAmount vatTotal;
};
Split ComputeSplit(const MonthData& data, CAmount amount);

// The VAT of the storno document: minus the split's VAT for the registered
// takings, minus (the split's VAT less the other gross sales PV4) for all
// sales, zero for a typed amount.
CAmount StornoVat(int choice, CAmount splitVat, CAmount pv4);

// Posts the storno document of the month (dated its last day, "storno VAT od
// utargów dziennych") into the sales register of the firm's books: of the
// tax book with VAT (bookKind) or of the lump-sum record with VAT; the firm's
// lump-sum rate code goes with it. False after a refusal or failure (shown).
bool PostStorno(std::int32_t firmId, bool bookKind, std::uint8_t lumpSumRate, int year, int month,
                CAmount vat);

// The texts of the dialog's table (rows: class names, rates, purchases,
// shares, nets, VATs; columns 1 to 7 and 9 "Razem" as index 7).
using Table = std::array<std::array<std::string, 8>, 6>;
Table TableTexts(const MonthData& data, const Split& split);

// The printout "Podzial": the caption, the line of the amount divided, the
// table, and which data the VAT-7 takes.
void PrintSplit(std::int32_t firmId, const std::string& caption, const std::string& amountLine,
                const Table& table, bool fromRegister, bool bySplit, int year, int month);

}  // namespace salessplit
