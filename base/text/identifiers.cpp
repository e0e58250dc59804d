#include "base/text/identifiers.h"

#include "base/validators/bankaccount.h"

std::string DigitsOnly(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string FormatNipDashed(std::string_view text, bool asIs) {
  if (asIs) return std::string(text);
  static constexpr std::string_view kPattern = "999-999-99-99";
  const std::string digits = DigitsOnly(text);
  std::string out;
  std::size_t next = 0;
  for (char p : kPattern) {
    if (p != '9') {
      out += p;
    } else if (next < digits.size()) {
      out += digits[next++];
    } else {
      break;
    }
  }
  return out;
}

std::string GroupAccountDigits(std::string_view account) {
  std::string out;
  const std::size_t first = !account.empty() && account[0] >= '0' && account[0] <= '9' ? 2 : 4;
  for (std::size_t i = 0; i < account.size(); ++i) {
    if (i >= first && (i - first) % 4 == 0) out += ' ';
    out += account[i];
  }
  return out;
}

std::string FormatBankAccount(std::string_view text, bool keepPrefix, bool withBic) {
  std::string account;
  if (ValidateIban(text, nullptr, nullptr, &account, keepPrefix))
    return GroupAccountDigits(account);
  std::string bic;
  if (withBic && SplitAccountAndBic(text, nullptr, &bic, &account))
    return account + " (BIC: " + bic + ")";
  return std::string(text);
}
