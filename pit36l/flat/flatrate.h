#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/deathyear.h"

// What every edition of the flat-rate return PIT-36L shares: the rate, the
// amount for the public-benefit organisation, the advances of the PIT-5L
// months and of the simplified advances, the exempt-revenue cap.
namespace flat {

inline constexpr CRatio kFlatRate{1900};
inline constexpr const char* kNewerEditionMessage =
    "Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej wersji nie "
    "jest możliwe.\nProszę utworzyć zeznanie od nowa.";
inline constexpr std::int64_t kExemptCap = 85528;

inline CAmount Min(CAmount a, CAmount b) { return b < a ? b : a; }
inline CAmount Max(CAmount a, CAmount b) { return a < b ? b : a; }
// Never below 0; a null (past the range) stays null.
inline CAmount Max0(CAmount a) { return a.IsNegative() ? CAmount() : a; }
inline CAmount Rounded(CAmount a, int decimals) { return a.Round(decimals); }

// 19 % of the rounded base, rounded to grosze.
CAmount FlatTax(CAmount base);

// a - b as what a is over b and what b is over a, the other 0 (A - B and
// B - A, the amount to pay and the overpayment).
inline void SplitDifference(CAmount a, CAmount b, CAmount& over, CAmount& under) {
  over = b < a ? a - b : CAmount();
  under = a < b ? b - a : CAmount();
}

// The lost deductions set against the business loss: they reduce the loss
// first, what is left of them increases the base.
struct LossReduction {
  CAmount reduction, lossAfter, baseIncrease;
};
inline LossReduction ReduceLoss(CAmount loss, CAmount lost) {
  if (loss < lost) return {loss, CAmount(), lost - loss};
  return {lost, loss - lost, CAmount()};
}

// One of the deductions from income taken in turn (the exemption, the
// losses, the social contributions): its chain step, its amount, what its
// edit holds, its floor (the advances' sum, or its own amount) and the
// income left after it.
struct Deduction {
  int step;
  CAmount *amount, *typed;
  CAmount floor;
  CAmount* after;
};
// Each at most the income left; a step before the changed one keeps its
// amount, the changed one takes what was typed, a later one at least its
// floor and what its edit holds (which then shows the amount).
void DeductInTurn(CAmount income, std::span<const Deduction> steps, int changed);

// The organisation's share (ten-thousandths: 150 for 1,5 %, 100 for 1 %) of
// the tax due, cut down to 10 groszy from the exact product: never above
// the share the law allows (1,5 % of 1 233 is 18,495, so 18,4).
CAmount OppAmount(CAmount taxDue, std::int16_t share);

// How the month list of a question names a month: "STY." or "3".
enum class MonthNames { Abbreviated, Numbers };

// What the PIT-5L months of a year give the return.
struct AdvanceMonths {
  CAmount losses, social, health, healthFromTax, lostDeductions;
  std::array<CAmount, 12> interest{}, due{}, paid{};
  CAmount dueTotal, paidTotal;
  std::uint8_t reliefs = 0;  // the last present month's relief byte
  std::uint8_t advanceKind = 0;  // PITPARAM: 1 simplified, 2 quarterly, else monthly
  std::string missing;       // the months never saved, ", " between them
  bool decemberDue = true;   // December's advance counted (not paid with the return)
};

// The rules of the returns up to 2018: December's advance may be paid with
// the return (the record's bit 0), and before 2012 it was paid together
// with November's (September's when quarterly); an estate's return takes
// no contributions from the advances.
struct EarlyMonthRules {
  int year = 0;
  bool quarterly = false;
  bool withoutContributions = false;
};

// The months 1..12: the books' proposals, interest, and unless the advances
// are simplified the advances due (whole złoty) and paid with the carry of
// what was paid short or over; a negative paid month counts as 0. With a
// part set, the months whose advance it does not take are another return's:
// left out, never missing.
AdvanceMonths TakePit5LMonths(const Pit5LYear& months, bool simplified, MonthNames names,
                              const EarlyMonthRules* early = nullptr, const YearPart& part = {});

// Question 65274 about the missing months; true to go on (none missing, or
// Yes).
bool AcceptMissingMonths(const std::string& missing);

// The simplified advances of the year from the owner's record: the twelfth
// of 19 % of the base-year tax base, spread by the record; false when no
// record was read (the advances stay as they are). Eleven months when
// December's advance is paid with the return.
bool TakeSimplifiedAdvances(std::int32_t ownerId, int year, AdvanceMonths& out);
// The monthly simplified advance: 19 % of the base rounded, / 12 cut, rounded.
CAmount SimplifiedTwelfth(CAmount baseYearTaxBase);

}  // namespace flat

namespace flat {
// The owner's health contributions under the flat rate of a year (the
// monthly sum and the annual amount): ZUS's `GetLinearHealthContrib`, or
// what a test puts in its place (the previous reader is returned).
using LinearHealthReader = bool (*)(std::int32_t ownerId, int year, CAmount& monthly, CAmount& annual);
LinearHealthReader SetLinearHealthReader(LinearHealthReader reader);
bool ReadLinearHealth(std::int32_t ownerId, int year, CAmount& monthly, CAmount& annual);
}  // namespace flat
