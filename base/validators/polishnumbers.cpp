#include "base/validators/polishnumbers.h"

#include <cstdio>

#include "base/dates/calendar.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "platform/win/utf8.h"

std::string FormatBadCharReason(char32_t ch, int index, bool expectDigit) {
  std::string reason;
  if (ch == U' ')
    reason = "niedozwolona spacja";
  else if (ch == U'-')
    reason = "niedozwolony myślnik";
  else
    reason = "niedozwolony znak '" + FromCodePoint(ch) + "'";
  reason += " na " + std::to_string(index + 1) + ". miejscu";
  if (expectDigit) reason += " (powinna być cyfra)";
  return reason;
}

namespace {

std::string NipReason(const std::u32string& t, bool skipPrefix, bool noDashes, ErrorRange& range) {
  const int n = static_cast<int>(t.size());
  const int start = skipPrefix ? (n < 2 ? n : 2) : 0;
  int digits[10];
  int digitCount = 0;
  int dashAt[3];
  int dashCount = 0;
  for (int i = start; i < n; ++i) {
    const char32_t c = t[i];
    if (IsDigitAscii(c)) {
      if (digitCount < 10) digits[digitCount] = static_cast<int>(c - U'0');
      ++digitCount;
    } else if (c == U'-' && !noDashes) {
      if (dashCount < 3) dashAt[dashCount] = i - start;
      ++dashCount;
    } else {
      range = MakeErrorRange(i, i + 1);
      return FormatBadCharReason(c, i, false);
    }
  }
  if (digitCount != 10) return "niewłaściwa ilość cyfr (powinno być 10)";
  if (dashCount == 1 || dashCount == 2) return "za mało myślników";
  if (dashCount >= 4) return "za dużo myślników";
  if (dashCount == 3) {
    const bool form1 = dashAt[0] == 3 && dashAt[1] == 6 && dashAt[2] == 9;
    const bool form2 = dashAt[0] == 3 && dashAt[1] == 7 && dashAt[2] == 10;
    if (!form1 && !form2) return "myślniki są na niewłaściwych miejscach";
  }
  static constexpr int kWeights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += digits[i] * kWeights[i];
  // A remainder of 10 is never issued: no check digit makes such a NIP valid.
  if (sum % 11 != digits[9]) return "nie zgadza się suma kontrolna";
  return {};
}

// Weighted digit sum of the first count characters; -1 when one is not a digit.
int WeightedDigitSum(std::string_view text, const int* weights, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    sum += (text[i] - '0') * weights[i];
  }
  return sum;
}

}  // namespace

std::string ValidateNip(std::string_view text, bool skipPrefix, bool noDashes,
                        ErrorRange* errorRange) {
  ErrorRange range = kWholeTextRange;
  std::string reason = NipReason(ToCodePoints(text), skipPrefix, noDashes, range);
  if (errorRange) *errorRange = range;
  return reason;
}

bool IsValidNip(std::string_view text, bool noDashes) {
  return ValidateNip(text, false, noDashes).empty();
}

bool CheckNipMsg(std::string_view text, bool noDashes, ErrorRange* errorRange) {
  ErrorRange range = kWholeTextRange;
  const std::string reason = ValidateNip(text, false, noDashes, &range);
  if (reason.empty()) return false;
  if (!AskToCorrectNumber("NIP", text, reason)) return false;
  if (errorRange) *errorRange = range;
  return true;
}

bool AskToCorrectNumber(std::string_view kind, std::string_view text, const std::string& reason) {
  const std::string message = "Niepoprawny " + std::string(kind) + " \"" + std::string(text) + "\":\n" + reason;
  return MsgBox(message, MB_OKCANCEL | MB_DEFBUTTON2) == IDCANCEL;
}

bool IsValidPesel(std::string_view text) {
  static constexpr int kWeights[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
  if (text.size() != 11) return false;
  const int sum = WeightedDigitSum(text, kWeights, 10);
  if (sum < 0) return false;
  return text[10] == '0' + (10 - sum % 10) % 10;
}

PackedDate BirthDateFromPesel(std::string_view text) {
  if (text.size() < 6 || !IsDigitsOnly(text.substr(0, 6))) return 0;
  const auto two = [&](int i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
  const int yy = two(0);
  int month = two(2);
  const int day = two(4);
  int century;
  if (month >= 1 && month <= 12) {
    century = 1900;
  } else if (month >= 21 && month <= 32) {
    century = 2000, month -= 20;
  } else if (month >= 41 && month <= 52) {
    century = 2100, month -= 40;
  } else if (month >= 61 && month <= 72) {
    century = 2200, month -= 60;
  } else if (month >= 81 && month <= 92) {
    century = 1800, month -= 80;
  } else {
    return 0;
  }
  if (!IsValidDate(century + yy, month, day)) return 0;
  return MakePackedDate(century + yy, month, day);
}

bool IsValidRegon9(std::string_view text) {
  static constexpr int kWeights[8] = {8, 9, 2, 3, 4, 5, 6, 7};
  if (text.size() != 9) return false;
  const int sum = WeightedDigitSum(text, kWeights, 8);
  if (sum < 0) return false;
  return text[8] == '0' + sum % 11 % 10;
}

bool IsValidRegon14(std::string_view text) {
  static constexpr int kWeights[13] = {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
  if (text.size() != 14 || !IsValidRegon9(text.substr(0, 9))) return false;
  const int sum = WeightedDigitSum(text, kWeights, 13);
  if (sum < 0) return false;
  return text[13] == '0' + sum % 11 % 10;
}

bool IsValidBankSortCode(std::string_view text) {
  static constexpr int kWeights[7] = {7, 1, 3, 9, 7, 11, 3};
  if (text.size() != 8) return false;
  const int sum = WeightedDigitSum(text, kWeights, 7);
  if (sum < 0) return false;
  return text[7] == '0' + sum % 10;
}

bool IsDigitsOnly(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsShortTaxNumber(std::string_view text) { return platform::win::Utf8Length(text) < 11; }
