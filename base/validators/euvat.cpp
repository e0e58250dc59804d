#include "base/validators/euvat.h"

#include "base/text/identifiers.h"
#include "base/text/utf8.h"
#include "base/validators/countries.h"
#include "base/validators/polishnumbers.h"
#include "platform/win/utf8.h"

namespace {

// One check of a VAT number: the text as characters, the reason and the range
// found so far.
class VatCheck {
 public:
  explicit VatCheck(std::string_view text) : text_(text), t_(ToCodePoints(text)) {}

  std::string Run(bool foreignOnly);
  ErrorRange range() const { return range_; }

 private:
  int size() const { return static_cast<int>(t_.size()); }
  bool DigitAt(int i) const { return i < size() && IsDigitAscii(t_[i]); }
  bool UpperAt(int i) const { return i < size() && IsUpperAscii(t_[i]); }
  std::string Prefix(int n) const { return FromCodePoints(std::u32string_view(t_).substr(0, n)); }

  std::string Fail(std::string reason, ErrorRange range) {
    range_ = range;
    return reason;
  }
  std::string BadChar(int i, bool expectDigit = false) {
    return Fail(FormatBadCharReason(t_[i], i, expectDigit), MakeErrorRange(i, i + 1));
  }

  // Exactly count digits from start, then the end of the text.
  std::string CheckDigitRun(int start, int count, bool explain);
  // Digits at positions [from, to), the text may go on after them.
  std::string CheckDigits(int from, int to);
  // All characters after the prefix are digits and their count is allowed.
  bool DigitsOnlyAfterPrefix(int minCount, int maxCount, int* count) const;

  std::string CheckBritish(const char* suffix);
  std::string CheckSpain();
  std::string CheckFrance();
  std::string CheckIreland();
  std::string CheckNetherlands();
  std::string CheckCyprus();

  std::string_view text_;
  std::u32string t_;
  ErrorRange range_ = kWholeTextRange;
};

std::string VatCheck::CheckDigitRun(int start, int count, bool explain) {
  std::string reason;
  bool early = false;
  for (int i = start; i < start + count && reason.empty(); ++i) {
    if (i >= size()) {
      reason = Fail("za mało cyfr", kNoErrorRange);
      early = true;
    } else if (!IsDigitAscii(t_[i])) {
      reason = BadChar(i);
    }
  }
  if (reason.empty() && size() > start + count)
    reason = Fail("za dużo znaków", MakeErrorRange(start + count, kRangeToEnd));
  if (reason.empty() || !explain) return reason;
  const bool many = count > 4;
  reason += " (po \"" + Prefix(start) + (many ? "\" powinno być " : "\" powinny być ");
  if (!early) reason += "tylko i wyłącznie ";
  reason += std::to_string(count) + (many ? " cyfr)" : " cyfry)");
  return reason;
}

std::string VatCheck::CheckDigits(int from, int to) {
  for (int i = from; i < to; ++i) {
    if (i >= size()) return Fail("za mało cyfr", kNoErrorRange);
    if (!IsDigitAscii(t_[i])) return BadChar(i);
  }
  return {};
}

bool VatCheck::DigitsOnlyAfterPrefix(int minCount, int maxCount, int* count) const {
  for (int i = 2; i < size(); ++i)
    if (!IsDigitAscii(t_[i])) return false;
  *count = size() - 2;
  return *count >= minCount && *count <= maxCount;
}

std::string VatCheck::CheckBritish(const char* suffix) {
  const int rest = size() - 2;
  if (rest >= 2 && ((t_[2] == U'G' && t_[3] == U'D') || (t_[2] == U'H' && t_[3] == U'A')))
    return CheckDigitRun(4, 3, true);
  std::string reason = CheckDigitRun(2, rest <= 10 ? 9 : 12, false);
  if (!reason.empty()) reason += suffix;
  return reason;
}

std::string VatCheck::CheckSpain() {
  if (size() - 2 != 9)
    return Fail("po \"ES\" musi być dokładnie 9 znaków", MakeErrorRange(11, kRangeToEnd));
  if (!IsLetterOrDigitPl(t_[2]))
    return Fail("po \"ES\" musi być litera lub cyfra", MakeErrorRange(2, 3));
  if (!IsLetterOrDigitPl(t_[10]))
    return Fail("na ostatnim miejscu musi być litera lub cyfra", MakeErrorRange(10, 11));
  for (int i = 3; i <= 9; ++i)
    if (!IsDigitAscii(t_[i])) return BadChar(i, true);
  return {};
}

std::string VatCheck::CheckFrance() {
  for (int i = 2; i <= 3 && i < size(); ++i) {
    const char32_t c = t_[i];
    const bool ok = IsDigitAscii(c) || (IsLetterPl(c) && c != U'I' && c != U'O');
    if (!ok)
      return Fail(
          "na " + std::to_string(i + 1) + ". miejscu musi być cyfra lub litera inna niż 'I' i 'O'",
          MakeErrorRange(i, i + 1));
  }
  std::string reason = CheckDigitRun(4, 9, false);
  if (!reason.empty())
    reason += " (po \"FR\" powinno być 11 znaków, z czego ostatnich 9 to muszą być cyfry)";
  return reason;
}

std::string VatCheck::CheckIreland() {
  const int rest = size() - 2;
  if (rest == 9) {
    if (std::string r = CheckDigits(2, 9); !r.empty()) return r;
    if (!UpperAt(9)) return Fail("na 10. miejscu powinna być litera", MakeErrorRange(9, 10));
    if (t_[10] != U'A' && t_[10] != U'H')
      return Fail("na 11. miejscu powinna być litera 'A' lub 'H'", MakeErrorRange(10, 11));
    return {};
  }
  if (rest == 8) {
    if (!DigitAt(2)) return Fail("pierwszy znak po \"IE\" musi być cyfrą", MakeErrorRange(2, 3));
    const char32_t c = t_[3];
    if (!IsDigitAscii(c) && !IsUpperAscii(c) && c != U'+' && c != U'*')
      return Fail("drugi znak po \"IE\" to musi być cyfra, litera, plus lub gwiazdka",
                  MakeErrorRange(3, 4));
    if (std::string r = CheckDigits(4, 9); !r.empty()) return r;
    if (!UpperAt(9))
      return Fail("na ostatnim - 10. miejscu powinna być litera", MakeErrorRange(9, 10));
    return {};
  }
  return Fail("po \"IE\" musi być 7 lub 8 znaków (żadnych spacji)", kWholeTextRange);
}

std::string VatCheck::CheckNetherlands() {
  if (std::string r = CheckDigits(2, 11); !r.empty()) return r;
  if (size() <= 11 || t_[11] != U'B')
    return Fail("na 12. miejscu powinna być litera 'B'", MakeErrorRange(11, 12));
  if (std::string r = CheckDigits(12, 14); !r.empty()) return r;
  if (t_[12] == U'0' && t_[13] == U'0')
    return Fail("jedna z dwóch ostatnich cyfr musi być różna od zera", MakeErrorRange(12, 14));
  if (size() > 14)
    return Fail("po \"NL\" powinno być dokładnie 12 znaków", MakeErrorRange(14, kRangeToEnd));
  return {};
}

std::string VatCheck::CheckCyprus() {
  if (std::string r = CheckDigits(2, 10); !r.empty()) return r;
  if (!UpperAt(10)) return Fail("na 11. miejscu powinna być litera", MakeErrorRange(10, 11));
  if (size() > 11)
    return Fail("po \"CY\" powinno być dokładnie 9 znaków", MakeErrorRange(11, kRangeToEnd));
  return {};
}

std::string VatCheck::Run(bool foreignOnly) {
  if (size() < 2) return Fail("za mało znaków", kNoErrorRange);
  if (IsDigitAscii(t_[0])) {
    if (foreignOnly) return Fail("brak kodu kraju", 0);
    return ValidateNip(text_, false, false, &range_);
  }
  if (!IsUpperAscii(t_[0]) || !IsUpperAscii(t_[1]))
    return Fail("na początku muszą być dwie litery kodu kraju", MakeErrorRange(0, 2));
  if (size() > 2 && (t_[2] == U' ' || t_[2] == U'-'))
    return Fail("między kodem kraju a numerem nie może być spacji ani myślnika",
                MakeErrorRange(2, 3));
  const std::string cc = Prefix(2);
  if (cc == "PL") {
    if (foreignOnly) return Fail("wymagany NIP zagraniczny", MakeErrorRange(0, 2));
    return ValidateNip(text_, true, true, &range_);
  }
  int n = 0;
  if (cc == "AT" && size() > 2 && t_[2] == U'U') return CheckDigitRun(3, 8, true);
  if (cc == "BE") {
    const bool ok = DigitsOnlyAfterPrefix(9, 10, &n) && (n == 9 || t_[2] == U'0' || t_[2] == U'1');
    return ok ? std::string()
              : Fail("po \"BE\" powinno być 9 cyfr lub 10 z zerem lub '1' na początku",
                     kWholeTextRange);
  }
  if (cc == "BG")
    return DigitsOnlyAfterPrefix(9, 10, &n)
               ? std::string()
               : Fail("po \"BG\" powinno być tylko i wyłącznie 9 lub 10 cyfr", kWholeTextRange);
  if (cc == "DE" || cc == "EL" || cc == "PT" || cc == "EE") return CheckDigitRun(2, 9, true);
  if (cc == "DK" || cc == "FI" || cc == "LU" || cc == "MT" || cc == "SI" || cc == "HU")
    return CheckDigitRun(2, 8, true);
  if (cc == "HR" || cc == "IT" || cc == "LV") return CheckDigitRun(2, 11, true);
  if (cc == "SE") return CheckDigitRun(2, 12, true);
  if (cc == "ES") return CheckSpain();
  if (cc == "FR") return CheckFrance();
  if (cc == "GB")
    return CheckBritish(" (po \"GB\" powinno być 9 lub 12 cyfr, albo \"GD\" lub \"HA\" i 3 cyfry)");
  if (cc == "XI") {
    const int rest = size() - 2;
    if (rest == 7 || (rest == 9 && IsUpperAscii(t_[7]) && (t_[8] == U'A' || t_[8] == U'H')))
      return CheckDigitRun(2, 7, true);
    return CheckBritish(" (po \"XI\" powinno być 9 lub 12 cyfr, albo \"GD\" lub \"HA\" i 3 cyfry)");
  }
  if (cc == "IE") return CheckIreland();
  if (cc == "NL") return CheckNetherlands();
  if (cc == "RO")
    return DigitsOnlyAfterPrefix(2, 10, &n)
               ? std::string()
               : Fail("po \"RO\" powinno być od 2 do 10 cyfr", kWholeTextRange);
  if (cc == "CY") return CheckCyprus();
  if (cc == "CZ")
    return DigitsOnlyAfterPrefix(8, 10, &n)
               ? std::string()
               : Fail("po \"CZ\" powinno być od 8 do 10 cyfr", kWholeTextRange);
  if (cc == "LT")
    return DigitsOnlyAfterPrefix(9, 12, &n) && (n == 9 || n == 12)
               ? std::string()
               : Fail("po \"LT\" powinno być 9 lub 12 cyfr", kWholeTextRange);
  if (cc == "SK")
    return DigitsOnlyAfterPrefix(9, 10, &n)
               ? std::string()
               : Fail("po \"SK\" powinno być 9 lub 10 cyfr", kWholeTextRange);
  return Fail("nieznany kod kraju", MakeErrorRange(0, 2));
}

}  // namespace

std::string ValidateEuVatNumber(std::string_view text, bool foreignOnly, ErrorRange* errorRange) {
  VatCheck check(text);
  std::string reason = check.Run(foreignOnly);
  if (errorRange) *errorRange = check.range();
  return reason;
}

bool IsValidEuVatNumber(std::string_view text, bool foreignOnly) {
  return ValidateEuVatNumber(text, foreignOnly).empty();
}

bool CheckEuVatNumberMsg(std::string_view text, bool foreignOnly, ErrorRange* errorRange) {
  ErrorRange range = kWholeTextRange;
  const std::string reason = ValidateEuVatNumber(text, foreignOnly, &range);
  if (reason.empty()) return false;
  if (!AskToCorrectNumber("NIP", text, reason)) return false;
  if (errorRange) *errorRange = range;
  return true;
}

std::string CountryFromTaxNumber(std::string_view text) {
  if (text.empty()) return {};
  if (GetCountryFlags(text) != 0)
    return IsValidEuVatNumber(text, false) ? std::string(text.substr(0, 2)) : std::string();
  if (IsValidNip(text, false)) return "PL";
  if (text.substr(0, 2) == "EL" && IsValidEuVatNumber(text, false)) return "GR";
  return {};
}

namespace {

// The characters of a VAT number: separators dropped, ASCII letters in
// capitals; anything else kept as it is.
std::string PackedVatText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '-' || c == '.') continue;
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

bool StartsWithCode(std::string_view text, std::string_view code) {
  return code.size() == 2 && text.size() > 2 && text.substr(0, 2) == code;
}

}  // namespace

std::string VatIdKey(std::string_view country, std::string_view number) {
  std::string n = PackedVatText(number);
  std::string code = PackedVatText(country);
  if (n.empty()) return {};
  // A number that is an EU VAT number with its own prefix keeps it.
  if (n.size() > 2 && n[0] >= 'A' && n[0] <= 'Z' && n[1] >= 'A' && n[1] <= 'Z' &&
      IsValidEuVatNumber(n, false))
    return n;
  if (code.empty()) {
    if (n[0] >= '0' && n[0] <= '9') return "PL" + DigitsOnly(n);
    return StartsWithCode(n, "GR") ? "EL" + n.substr(2) : n;
  }
  if (code == "GR" || code == "EL") {
    if (StartsWithCode(n, "GR") || StartsWithCode(n, "EL")) n.erase(0, 2);
    return "EL" + n;
  }
  if (StartsWithCode(n, code)) n.erase(0, 2);
  return code + n;
}

std::string BuyerVatNumber(std::string_view country, std::string_view nip) {
  const unsigned char flags = GetCountryFlags(country);
  if (nip.empty() || !(flags & kCountryEu) || (flags & kCountryHome)) return std::string(nip);
  // A number of that state may begin with a letter (ES B…, AT U…, a French
  // key of letters): the state's rules decide, not the first character.
  const std::string id = VatIdKey(country, nip);
  if (IsValidEuVatNumber(id, false)) return id;
  if (!(nip[0] >= '0' && nip[0] <= '9')) return std::string(nip);
  return IsValidNip(nip, false) ? std::string(nip) : id;
}

std::string MakeVatIdWithPrefix(std::string_view text) {
  return std::string(platform::win::Utf8Prefix(VatIdKey({}, text), 15));
}

std::string PartyVatKey(std::string_view country, std::string_view nip) {
  return MakeVatIdWithPrefix(BuyerVatNumber(country, nip));
}

bool IsPartyUnderOlderKey(std::string_view rowCountry, std::string_view rowNip,
                          std::string_view key) {
  if (key.empty()) return false;
  if (PartyVatKey(rowCountry, rowNip) == key) return true;
  return PackedVatText(rowCountry).empty() && !rowNip.empty() && !IsValidNip(rowNip, false);
}

bool CheckPartyVatNumberMsg(std::string_view country, std::string_view nip,
                            ErrorRange* errorRange) {
  const std::string number = BuyerVatNumber(country, nip);
  if (number == nip) return CheckEuVatNumberMsg(nip, false, errorRange);
  const std::string reason = ValidateEuVatNumber(number, false);
  if (reason.empty()) return false;
  if (!AskToCorrectNumber("NIP", number, reason)) return false;
  if (errorRange) *errorRange = kWholeTextRange;
  return true;
}
