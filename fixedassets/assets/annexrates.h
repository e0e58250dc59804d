#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"

// The annual rates of the annex to the PIT act, "Wykaz rocznych stawek
// amortyzacyjnych" (załącznik nr 1 do ustawy o podatku dochodowym od osób
// fizycznych, in the wording in force; the same as załącznik nr 1
// to the CIT act). The rate of an asset comes from it (art. 22i ust. 1); an
// increase goes into the coefficient (art. 22i ust. 2, art. 22k ust. 1), and
// only a used or improved asset may have a higher rate of its own (art. 22j
// ust. 1), with a shortest period of amortisation.

// The highest annual rate (ten-thousandths: 3000 is 30 %) the annex gives an
// asset of the KŚT symbol, over every position that may name it (a symbol's
// group, subgroup or kind). This version keeps positions 01 to 03 (groups 1
// to 3: buildings and flats, civil engineering works, boilers and power
// machines) and the plantations of wicker (010); for any other symbol it
// takes the highest rate of the whole annex, 30 % (the computer sets of KŚT
// 491), which no asset may pass without a rate of its own.
std::int32_t AnnexRateOf(std::string_view krst);

// The annex's rate of every asset of the symbol, which the new-asset wizard
// proposes; 0 where the positions kept here do not give one rate for the
// whole symbol (11 holds flats at 1,5 % and care homes at 2,5 %, 200 the
// drilling towers beside group 2's other works) or do not name it. Outside
// positions 01 to 03 the program holds only the computer sets of KŚT 491,
// at 30 %.
std::int32_t ProposedAnnexRate(std::string_view krst);

// Whether the asset is land or the perpetual usufruct of land (KŚT group 0),
// which is not amortised (art. 22c pkt 1 of the PIT act, art. 16c pkt 1 of
// the CIT act): the new-asset wizard proposes "wcale" for it. A kind of the
// group the annex gives a rate (the wicker plantations of 010, at 10 %) is
// no such land.
bool IsLandNotAmortised(std::string_view krst);

// The shortest period of an individual rate (art. 22j ust. 1) for an asset
// of the symbol and value, in months (0 when the act names none for it), and
// the periods the act names as the warning gives them.
struct IndividualRatePeriod {
  int months = 0;
  std::string text;
};
IndividualRatePeriod IndividualRatePeriodOf(std::string_view krst, CAmount initialValue);

// The question asked of a rate (ten-thousandths) above AnnexRateOf: the two
// rates, the individual rates' rule and periods, "Czy zapisać tę stawkę?";
// empty when the rate does not pass the annex's.
std::string RateAboveAnnexQuestion(std::string_view krst, CAmount initialValue, std::int32_t rate);

// A yearly rate of at most 100 % (ten-thousandths): what the wizard, the
// conditions dialog and the store accept.
inline bool RateWithinWhole(std::int32_t rate) { return rate >= 0 && rate <= 10000; }
