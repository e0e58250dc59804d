#include "base/amount/numberformat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "base/amount/amount.h"
#include "platform/win/regional.h"
#include "platform/win/registry.h"
#include "platform/win/utf8.h"

namespace {

NumberFormatSettings& NumberFormatState() {
  static NumberFormatSettings settings;
  return settings;
}

// The first UTF-8 character of a regional value; nothing for an empty or
// malformed text.
std::optional<std::string> FirstCharOfRegional(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t end = 0;
  if (platform::win::DecodeUtf8(text, end) == platform::win::kInvalidUtf8) return std::nullopt;
  return std::string(text.substr(0, end));
}

// A string value of the regional settings; values of other types count as missing.
std::optional<std::string> RegionalString(std::string_view name) {
  auto value = platform::win::RegQueryValue(platform::win::RegRoot::CurrentUser,
                                            platform::win::kInternationalKey, name);
  if (!value || value->type != platform::win::RegType::String) return std::nullopt;
  return std::move(value->text);
}

// Adds one unit at the last digit of a decimal digit string, carrying left.
void IncrementDecimalDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

const NumberFormatSettings& GetNumberFormatSettings() { return NumberFormatState(); }

void SetNumberFormatSettings(NumberFormatSettings settings) {
  NumberFormatState() = std::move(settings);
}

const std::string& GetDecimalSeparator() { return NumberFormatState().decimalSeparator; }
const std::string& GetGroupingSeparator() { return NumberFormatState().groupingSeparator; }
bool GetLeadingZero() { return NumberFormatState().leadingZero; }

void LoadNumberFormatSettings() {
  // The store always opens this key: values never stored read as the Polish ones.
  NumberFormatSettings s{",", "", true};
  if (const auto lz = RegionalString("iLZero")) s.leadingZero = !lz->empty() && (*lz)[0] == '1';
  // An empty sDecimal would glue the fraction to the integer digits (12,50 shown
  // as 1250); the comma stays instead.
  if (const auto dec = RegionalString("sDecimal")) {
    if (auto first = FirstCharOfRegional(*dec)) s.decimalSeparator = std::move(*first);
  }
  const auto grouping = RegionalString("sGrouping");
  if (grouping && !grouping->empty() && (*grouping)[0] == '3') {
    if (const auto thousand = RegionalString("sThousand")) {
      if (auto first = FirstCharOfRegional(*thousand)) s.groupingSeparator = std::move(*first);
    }
  }
  SetNumberFormatSettings(std::move(s));
}

std::string FormatDoubleLocale(double value, int decimals) {
  if (!std::isfinite(value)) return "błąd";
  decimals = decimals < 0 ? 0 : decimals > 30 ? 30 : decimals;

  // Every double has a finite decimal expansion; with enough fraction digits
  // to_chars gives it exactly, so the rounding below sees the true value.
  int exponent = 0;
  std::frexp(value, &exponent);
  const int exact = 53 - exponent > decimals + 1 ? 53 - exponent : decimals + 1;
  char buf[1500];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, exact);
  const std::string_view text(buf, res.ptr - buf);
  const std::size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  digits.append(text.substr(point + 1, decimals));
  long pointPos = static_cast<long>(point);
  // Half away from zero: the first dropped digit decides.
  if (text[point + 1 + decimals] >= '5') {
    const std::size_t before = digits.size();
    IncrementDecimalDigits(digits);
    pointPos += static_cast<long>(digits.size() - before);
  }
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  pointPos -= static_cast<long>(lead);

  const NumberFormatSettings& s = GetNumberFormatSettings();
  std::string out;
  // No sign on a value that rounds to zero.
  if (value < 0 && !digits.empty()) out.push_back('-');
  if (pointPos <= 0) {
    if (s.leadingZero) out.push_back('0');
    if (pointPos < 0) {
      out += s.decimalSeparator;
      out.append(static_cast<std::size_t>(-pointPos), '0');
      out += digits;
    } else if (!digits.empty()) {
      out += s.decimalSeparator;
      out += digits;
    }
    if (out.empty()) out.push_back('0');  // zero with no decimals and no leading zero
  } else {
    const auto intDigits = static_cast<std::size_t>(pointPos);
    out += GroupThousands(std::string_view(digits).substr(0, intDigits));
    if (digits.size() > intDigits) {
      out += s.decimalSeparator;
      out.append(digits, intDigits);
    }
  }
  return out;
}
