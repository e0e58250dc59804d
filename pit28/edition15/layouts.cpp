#include "pit28/edition15/layouts.h"

#include <algorithm>
#include <array>

namespace PIT28_15 {
namespace {

// By key, the number in each layout (2013-2014, 2015-2017, 2018, 2019, 2020).
// Rows of rates give their first number; Quarterly and Art14 of 2019 are
// elements 152_1 and 152_2 (152 here).
constexpr std::array<std::array<int, kLayouts>, static_cast<std::size_t>(Key::Count)> kNumbers = {{
    {20, 20, 20, 19, 19},       // Own
    {27, 27, 27, 26, 26},       // Partner
    {34, 34, 34, 33, 33},       // Rental85
    {0, 0, 35, 34, 34},         // Rental125
    {35, 35, 36, 35, 35},       // RentalTotal
    {36, 39, 40, 39, 39},       // TotalRow
    {49, 53, 0, 0, 0},          // ZeroText
    {50, 55, 58, 57, 57},       // Proportions
    {62, 68, 73, 72, 72},       // Losses
    {63, 69, 74, 73, 73},       // Social
    {64, 70, 75, 74, 74},       // SocialAbroad
    {65, 71, 76, 75, 75},       // PitO
    {66, 72, 77, 76, 76},       // AfterThree
    {67, 73, 78, 77, 77},       // Interest
    {68, 74, 79, 78, 78},       // AfterInterest
    {69, 75, 0, 0, 0},          // HousingPitD
    {70, 76, 80, 79, 79},       // Housing
    {71, 77, 0, 0, 0},          // HousingNot
    {72, 78, 81, 80, 80},       // DedTotal
    {73, 80, 83, 82, 82},       // DedCol
    {80, 88, 92, 91, 91},       // AfterDed
    {87, 95, 100, 99, 99},      // AfterDedTotal
    {0, 0, 0, 0, 100},          // DecApplied
    {0, 0, 0, 0, 101},          // Dec
    {0, 0, 0, 0, 108},          // DecCarried
    {0, 0, 0, 0, 109},          // AfterDec
    {0, 0, 0, 0, 116},          // IncTotal
    {0, 0, 0, 0, 117},          // Inc
    {0, 0, 0, 0, 124},          // AfterInc
    {0, 0, 0, 0, 131},          // Taxed
    {88, 97, 102, 101, 138},    // Tax
    {95, 104, 110, 109, 146},   // TaxTotal
    {96, 105, 111, 110, 147},   // Additions
    {97, 106, 112, 111, 148},   // TaxAbroad
    {98, 107, 113, 112, 149},   // LumpSum
    {99, 108, 114, 113, 150},   // Health
    {100, 109, 115, 114, 151},  // HealthAbroad
    {101, 110, 116, 115, 152},  // PitOTax
    {102, 111, 0, 0, 0},        // HousingTaxPitD
    {0, 0, 117, 116, 153},      // AfterHealthPitO
    {103, 112, 118, 117, 154},  // HousingTax
    {104, 113, 0, 0, 0},        // HousingTaxNot
    {105, 114, 119, 118, 155},  // TaxDue
    {106, 115, 120, 119, 156},  // ExemptYear
    {107, 116, 121, 120, 157},  // Exempt20
    {108, 117, 122, 121, 158},  // ExemptionKind
    {109, 118, 123, 122, 159},  // Paid
    {110, 119, 124, 123, 160},  // ToPay
    {111, 120, 125, 124, 161},  // Overpay
    {112, 121, 126, 125, 162},  // Months
    {123, 132, 137, 136, 173},  // MonthsSum
    {124, 133, 138, 137, 174},  // December
    {125, 134, 139, 138, 175},  // Krs
    {126, 135, 140, 139, 176},  // Opp
    {127, 136, 141, 140, 177},  // OppPurpose
    {128, 137, 142, 141, 178},  // Consent
    {129, 138, 143, 142, 179},  // OppInfo
    {130, 139, 144, 143, 180},  // FlagPitO
    {131, 140, 145, 144, 181},  // FlagPitD
    {132, 141, 146, 145, 182},  // FlagPit2K
    {133, 142, 147, 0, 0},      // FlagPit28A
    {134, 143, 148, 146, 183},  // FlagPit28B
    {0, 0, 0, 0, 184},          // FlagWz
    {135, 144, 149, 147, 185},  // ElsewhereWho
    {136, 145, 150, 148, 186},  // ElsewhereKind
    {137, 146, 151, 149, 187},  // ElsewhereSpouse
    {0, 0, 153, 151, 188},      // FamilyCard
    {0, 0, 0, 152, 189},        // Quarterly
    {0, 0, 0, 152, 190},        // Art14
    {0, 0, 0, 153, 191},        // Holder
}};

// The last position of each layout: the account's number ends 2019 and
// 2020; 2013-2014 and 2015-2017 end one box after the spouse's
// identification, which has no element.
constexpr std::array<int, kLayouts> kLast = {138, 147, 153, 155, 193};

}  // namespace

int NumberOf(Key key, int layout) {
  return kNumbers.at(static_cast<std::size_t>(key)).at(static_cast<std::size_t>(layout));
}

int LastNumberOf(int layout) { return kLast.at(static_cast<std::size_t>(layout)); }

std::vector<int> ColumnsOf(bool with125, bool withTotal) {
  std::vector<int> columns = {4, 3, 2, 5};
  if (with125) columns.push_back(6);
  columns.insert(columns.end(), {1, 0});
  if (withTotal) columns.push_back(7);
  return columns;
}

}  // namespace PIT28_15
