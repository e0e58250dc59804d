#include "base/validators/bankaccount.h"

#include "base/validators/countries.h"
#include "base/validators/polishnumbers.h"

namespace {

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || (c >= 'a' && c <= 'z'); }

// Adds the characters of an IBAN to a running remainder modulo 97, letters as
// their numbers (A = 10 ... Z = 35, small letters as capitals).
int Mod97(int remainder, std::string_view chars) {
  for (char c : chars) {
    if (IsAsciiDigit(c)) {
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else {
      const int v = (c >= 'a' ? c - 'a' : c - 'A') + 10;
      remainder = (remainder * 100 + v) % 97;
    }
  }
  return remainder;
}

void SetIf(std::string* out, std::string value) {
  if (out) *out = std::move(value);
}

}  // namespace

bool IsValidIban(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  if (s.size() < 14 || s.size() > 34) return false;
  if (!IsAsciiUpper(s[0]) || !IsAsciiUpper(s[1]) || !IsAsciiDigit(s[2]) || !IsAsciiDigit(s[3]))
    return false;
  for (std::size_t i = 4; i < s.size(); ++i)
    if (!IsAsciiUpper(s[i]) && !IsAsciiDigit(s[i])) return false;
  const std::string_view v(s);
  return Mod97(Mod97(0, v.substr(4)), v.substr(0, 4)) == 1;
}

bool ValidateIban(std::string_view text, std::string* country, std::string* bank,
                  std::string* account, bool keepPrefix) {
  SetIf(country, {});
  SetIf(bank, {});
  SetIf(account, {});
  if (text.empty()) return false;
  std::string code;
  bool polishWithoutPrefix = false;
  std::string_view rest = text;
  if (IsAsciiDigit(text[0])) {
    code = "PL";
    polishWithoutPrefix = true;
  } else {
    if (GetCountryFlags(text) == 0) return false;
    code = std::string(text.substr(0, 2));
    rest = text.substr(2);
  }
  std::string kept;
  for (char c : rest) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c))
      kept += c;
    else if (static_cast<unsigned char>(c) >= 0x80)
      return false;  // a letter outside A-Z has no number in the check
  }
  if (kept.size() < 2 || !IsAsciiDigit(kept[0]) || !IsAsciiDigit(kept[1])) return false;
  IbanCountryInfo info;
  if (!LookupIbanCountry(code, &info) || static_cast<int>(kept.size()) != info.length - 2)
    return false;
  const std::string_view k(kept);
  const std::string_view basic = k.substr(2);
  if (Mod97(Mod97(Mod97(0, basic), code), k.substr(0, 2)) != 1) return false;
  if (code == "PL" && !IsValidBankSortCode(basic.substr(0, 8))) return false;
  SetIf(country, code);
  SetIf(bank, std::string(basic.substr(info.bankStart, info.bankLength)));
  SetIf(account, polishWithoutPrefix && !keepPrefix ? kept : code + kept);
  return true;
}

bool IsZusNbpAccount(std::string_view text) {
  std::string country, account;
  if (!ValidateIban(text, &country, nullptr, &account, true) || country != "PL") return false;
  return account.compare(4, 11, "60000002026") == 0;
}

bool IsValidBic(std::string_view text, std::string* country) {
  SetIf(country, {});
  if (text.size() != 8 && text.size() != 11) return false;
  for (int i = 0; i < 4; ++i)
    if (!IsAsciiUpper(text[i])) return false;
  if (GetCountryFlags(text.substr(4, 2)) == 0) return false;
  for (std::size_t i = 6; i < text.size(); ++i)
    if (!IsAsciiUpper(text[i]) && !IsAsciiDigit(text[i])) return false;
  SetIf(country, std::string(text.substr(4, 2)));
  return true;
}

bool IsValidSwiftCode(std::string_view text) { return IsValidBic(text, nullptr); }

bool SplitAccountAndBic(std::string_view text, std::string* country, std::string* bic,
                        std::string* account) {
  SetIf(country, {});
  SetIf(bic, {});
  SetIf(account, {});
  const std::size_t slash = text.rfind('/');
  if (slash == std::string_view::npos) return false;
  std::string bicCountry;
  const std::string_view code = text.substr(slash + 1);
  if (!IsValidBic(code, &bicCountry)) return false;
  SetIf(country, bicCountry);
  SetIf(bic, std::string(code));
  SetIf(account, std::string(text.substr(0, slash)));
  return true;
}
