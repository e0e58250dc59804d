#pragma once

#include <cstdint>
#include <string>

#include "payroll/breaks/benefitbasis.h"

// The report "OblZasil" of a computed basis: the months of the option (12
// or 6) from the last backwards, the figures only for the months used, the
// average, the minimum when it was taken and the daily basis. False when no
// file was written (told by the library).
bool PrintBenefitBasis(std::int32_t firmId, const BenefitPerson& person, int benefitMonth,
                       const BenefitBasisOptions& options, const BenefitBasis& basis);
