#pragma once

#include <cstdint>

#include "ownertax/attachments/attachcore.h"

namespace annual {

// The limit of the IKZE payments deductible in a tax year (PIT act art. 26
// ust. 1 pkt 2b): 1,2 × the forecast average monthly wage of the year's
// budget act, 1,8 × for a person running a non-agricultural business (IKZE
// act, ustawa z 20 kwietnia 2004 r. o indywidualnych kontach emerytalnych
// oraz indywidualnych kontach zabezpieczenia emerytalnego, art. 13a ust. 1
// and 1a, from 2021). The wage is the one the program holds for the ZUS
// minimum base of the self-employed, 60 % of it (the payroll parameters'
// min_podst, social insurance act art. 18 ust. 8): the limits are 2 × and
// 3 × that base. Years before 2022 are not checked. A year whose parameters
// are not entered (no row from within the year) is unknown and told why;
// a database failure is shown and gives unknown without a text.
IkzeLimitAnswer IkzeLimitOf(int year, bool business);

// Whether the owner runs a non-agricultural business in the year: a source
// of his in the year, with a share in some month, that is not private
// rental. False after a failure shown.
bool OwnerRunsBusiness(std::int32_t ownerId, int year, bool& runs);

// The answer for a person of a return: unchecked before 2022; the person
// runs a business when the return shows it (business) or, for an owner
// (ownerId not 0), his records do.
IkzeLimitAnswer PersonIkzeLimit(int year, bool business, std::int32_t ownerId);

}  // namespace annual
