#pragma once

#include <vector>

// The numbering layouts of edition 15: where each row of the return stands
// in the document and on the printout of 2013-2014 (0), 2015-2017 (1), 2018
// (2), 2019 (3) and 2020 (4).
namespace PIT28_15 {

enum class Key {
  Own, Partner, Rental85, Rental125, RentalTotal, TotalRow, ZeroText, Proportions, Losses, Social, SocialAbroad,
  PitO, AfterThree, Interest, AfterInterest, HousingPitD, Housing, HousingNot, DedTotal, DedCol, AfterDed,
  AfterDedTotal, DecApplied, Dec, DecCarried, AfterDec, IncTotal, Inc, AfterInc, Taxed, Tax, TaxTotal, Additions,
  TaxAbroad, LumpSum, Health, HealthAbroad, PitOTax, HousingTaxPitD, AfterHealthPitO, HousingTax, HousingTaxNot,
  TaxDue, ExemptYear, Exempt20, ExemptionKind, Paid, ToPay, Overpay, Months, MonthsSum, December, Krs, Opp,
  OppPurpose, Consent, OppInfo, FlagPitO, FlagPitD, FlagPit2K, FlagPit28A, FlagPit28B, FlagWz, ElsewhereWho,
  ElsewhereKind, ElsewhereSpouse, FamilyCard, Quarterly, Art14, Holder, Count
};

inline constexpr int kLayouts = 5;

// The (first) number of a row in a layout, 0 when the layout has no such row.
int NumberOf(Key key, int layout);
// The highest number of a layout, the variant's last position.
int LastNumberOf(int layout);

// The columns (rate slots, 7 the total) of a row of rates in document order:
// 3, 5,5, 8,5, 10, [12,5 from 2018], 17, 20 %, [total].
std::vector<int> ColumnsOf(bool with125, bool withTotal);

// A value of the page where a variant shows it: its number, and its row and
// column of the page (see pit28pg.h).
struct PagePosition {
  int number;
  Key key;
  int row;  // a PIT28_15::Row
  int column;
};
// Every value of the page in the numbering of a variant (variant 0 one
// higher than 2013-2014's, variant 1 as 2013-2014), rows of rates by their
// columns in document order.
std::vector<PagePosition> PagePositionsOf(int variant);

}  // namespace PIT28_15
