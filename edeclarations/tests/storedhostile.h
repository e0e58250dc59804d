#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// What a damaged or edited stored document may hold where a value stands,
// for the tests of the readers of stored declarations.
inline constexpr const char* kHostileAmounts[] = {
    "1e400", "1 000,00", "1 000.00", "NaN", "-", "12,345,67", "99999999999999999999"};
inline constexpr const char* kHostileDates[] = {"2024-02-30", "0000-00-00"};

// The document with the text of the first element of that name (after the
// text `after`, when given) replaced by value; the element may carry
// attributes.
inline std::string WithValue(std::string text, const std::string& element, const std::string& value,
                             std::string_view after = {}) {
  std::size_t open = after.empty() ? 0 : text.find(after);
  if (open == std::string::npos) open = 0;
  for (open = text.find("<" + element, open); open != std::string::npos;
       open = text.find("<" + element, open + 1)) {
    const char next = text[open + element.size() + 1];
    if (next == '>' || next == ' ') break;
  }
  const std::size_t from = open == std::string::npos ? open : text.find('>', open) + 1;
  const std::size_t close =
      open == std::string::npos ? open : text.find("</" + element + ">", from);
  EXPECT_NE(close, std::string::npos) << element;
  if (close == std::string::npos) return text;
  return text.replace(from, close - from, value);
}

// The refusal names the value where it stands: "<form>, <element>: „<value>” – ".
inline std::string UnreadLine(const std::string& form, const std::string& element,
                              const std::string& value) {
  return form + ", " + element + ": „" + value + "” – ";
}
