#pragma once

#include <string>
#include <string_view>

namespace annual {

// The first tax year an estate's return can be of: the succession act of 5
// July 2018 (ustawa o zarządzie sukcesyjnym przedsiębiorstwem osoby
// fizycznej) serves the deaths after 24 November 2018.
inline constexpr int kFirstEstateYear = 2018;

// Why an estate's return in the form cannot be of the tax year: from 2018
// the year needs the estate's form `needed`; before it no estate existed and
// the deceased files his own return `ownForm`.
std::string EstateYearRefusal(std::string_view form, int taxYear, std::string_view needed, std::string_view ownForm);

}  // namespace annual
