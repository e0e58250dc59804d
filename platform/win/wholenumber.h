#pragma once

#include <cstdint>
#include <string_view>

namespace platform::win {

// The one reading of a whole number from outside (a settings file, a file
// of another program, a peer's answer): blanks around (space, TAB, CR, LF),
// an optional '+' or '-', decimal digits only, within min..max. Anything
// else is not a number: no leading digits, no other base, no other digits.
// The base's ReadOutsideInteger gives these answers their Polish reasons.
enum class WholeNumber {
  kRead,
  kEmpty,       // nothing but blanks
  kNotNumber,   // a character other than the sign and the digits
  kOutOfRange,  // digits past min..max
};

WholeNumber ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out);

}  // namespace platform::win
