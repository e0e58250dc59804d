#include "base/amount/amountwords.h"

#include <cstdint>
#include <cstdio>

#include "platform/win/utf8.h"

namespace {

constexpr const char* kHundreds[10] = {"",           "sto ",        "dwieście ", "trzysta ",
                                       "czterysta ", "pięćset ",    "sześćset ", "siedemset ",
                                       "osiemset ",  "dziewięćset "};
constexpr const char* kTeens[10] = {
    "dziesięć ",   "jedenaście ", "dwanaście ",    "trzynaście ",  "czternaście ",
    "piętnaście ", "szesnaście ", "siedemnaście ", "osiemnaście ", "dziewiętnaście "};
constexpr const char* kTens[10] = {"",
                                   "",
                                   "dwadzieścia ",
                                   "trzydzieści ",
                                   "czterdzieści ",
                                   "pięćdziesiąt ",
                                   "sześćdziesiąt ",
                                   "siedemdziesiąt ",
                                   "osiemdziesiąt ",
                                   "dziewięćdziesiąt "};
constexpr const char* kUnits[10] = {"",      "jeden ", "dwa ",    "trzy ",  "cztery ",
                                    "pięć ", "sześć ", "siedem ", "osiem ", "dziewięć "};
constexpr const char* kDigitPrefixes[10] = {"zer", "jed", "dwa", "trz", "czt",
                                            "pię", "sze", "sie", "osi", "dzi"};

constexpr NounForms kMillions{"milion ", "miliony ", "milionów "};
constexpr NounForms kThousands{"tysiąc ", "tysiące ", "tysięcy "};

}  // namespace

std::string TripletInWords(int n, const NounForms* forms) {
  const int hundreds = n / 100 % 10;
  const int tens = n / 10 % 10;
  const int units = n % 10;
  std::string words = kHundreds[hundreds];
  if (tens == 1) {
    words += kTeens[units];
  } else {
    words += kTens[tens];
    words += kUnits[units];
  }
  if (forms) {
    if (n == 1)
      words += forms->one;
    else if (units >= 2 && units <= 4 && tens != 1)
      words += forms->few;
    else
      words += forms->many;
  }
  return words;
}

std::string AmountInWords(CAmount amount, std::string_view currency) {
  if (amount.IsNull()) return {};
  CAmount rounded = amount;
  rounded.Round(2);
  if (rounded.IsNull()) return {};
  const bool negative = rounded.IsNegative();
  // The magnitude of any non-null amount fits: INT64_MIN is null.
  const std::int64_t raw = negative ? -rounded.GetRaw() : rounded.GetRaw();
  const std::int64_t whole = raw / CAmount::kScale;
  const int grosze = static_cast<int>(raw % CAmount::kScale / 100);
  if (whole / 1000000 >= 1000) return {};

  std::string words = negative ? "minus " : "";
  const int millions = static_cast<int>(whole / 1000000);
  const int thousands = static_cast<int>(whole % 1000000 / 1000);
  const int rest = static_cast<int>(whole % 1000);
  if (millions) words += TripletInWords(millions, &kMillions);
  if (thousands) words += TripletInWords(thousands, &kThousands);
  if (rest) words += TripletInWords(rest, nullptr);
  if (whole == 0) words += "zero ";

  char buf[32];
  if (currency.empty()) {
    std::snprintf(buf, sizeof buf, "%02d/100", grosze);
    words += buf;
  } else if (currency == "PLN") {
    words += "zł ";
    words += grosze ? TripletInWords(grosze, nullptr) : "zero ";
    words += "gr";
  } else {
    std::snprintf(buf, sizeof buf, "i %d/100 ", grosze);
    words += buf;
    words += currency;
  }
  return words;
}

std::string AmountInWordsFitted(CAmount amount, std::size_t maxLength) {
  std::string full = AmountInWords(amount, "");
  if (platform::win::Utf8Length(full) <= maxLength) return full;
  const std::string digits = amount.FormatEx(false, 2, true, false, false);
  const std::size_t point = digits.find('.');
  if (point == std::string::npos) return {};
  std::string out;
  for (std::size_t i = 0; i < point; ++i) {
    if (digits[i] < '0' || digits[i] > '9') continue;
    out += kDigitPrefixes[digits[i] - '0'];
    out += '*';
  }
  out += "zł*";
  out += digits.substr(point + 1);
  out += "/100";
  return out;
}
