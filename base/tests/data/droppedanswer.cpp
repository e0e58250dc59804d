// Compiled by the build check of base/CMakeLists.txt, never linked.
// With DROP set to 1 to 5 one reading's answer is dropped, which must not
// compile (-Werror); with DROP 0 every answer is used, which must compile.
#include <cstdint>
#include <string_view>

#include "base/amount/amount.h"
#include "base/text/outsidevalue.h"
#include "base/xml/xmldate.h"

bool Readings(std::string_view text) {
  [[maybe_unused]] CAmount amount;
  [[maybe_unused]] PackedDate date = 0;
  [[maybe_unused]] std::int64_t number = 0;
#if DROP == 1
  ReadOutsideAmount(text, AmountForm(), amount);
#elif DROP == 2
  ReadOutsideDate(text, DateForm(), date);
#elif DROP == 3
  ParseDecimalAmount(text, amount);
#elif DROP == 4
  ParseXmlDateStrict(text, date);
#elif DROP == 5
  ReadOutsideInteger(text, 0, 10, number);
#else
  const bool read = ReadOutsideAmount(text, AmountForm(), amount) && ReadOutsideDate(text, DateForm(), date) &&
                    ParseDecimalAmount(text, amount) && ParseXmlDateStrict(text, date) &&
                    ReadOutsideInteger(text, 0, 10, number);
  return read;
#endif
  return false;
}
