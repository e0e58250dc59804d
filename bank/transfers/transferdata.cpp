#include "bank/transfers/transferdata.h"

#include "base/dates/date.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"

namespace {

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int TwoDigits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The national bank's sort code and the constant of the tax accounts.
constexpr std::string_view kTaxAccountBank = "10100071";
constexpr std::string_view kTaxAccountConstant = "222";

// 26 digits: the check digits of the Polish IBAN rule before the 24 given.
std::string WithCheckDigits(const std::string& basic) {
  int remainder = 0;
  for (char c : basic + "252100") remainder = (remainder * 10 + (c - '0')) % 97;
  const int check = 98 - remainder;
  return std::string(1, static_cast<char>('0' + check / 10)) + static_cast<char>('0' + check % 10) +
         basic;
}

std::string TaxAccount(char kind, const std::string& digits) {
  std::string basic =
      std::string(kTaxAccountBank) + std::string(kTaxAccountConstant) + kind + digits;
  basic.append(24 - basic.size(), '0');
  return WithCheckDigits(basic);
}

}  // namespace

char TaxIdTypeLetter(int type) {
  if (type < 0 || type >= static_cast<int>(kTaxIdTypes.size())) return ' ';
  return kTaxIdTypes[static_cast<std::size_t>(type)];
}

std::string MakeTaxTransferTitle(const TransferData& transfer) {
  std::string title = "/TI/";
  if (transfer.idType != ' ' && transfer.idType != '\0') title += transfer.idType;
  title += transfer.id;
  title += "/OKR/" + transfer.period;
  title += "/SFP/" + transfer.formSymbol;
  title += "/TXT/" + transfer.taxText;
  return title;
}

bool IsValidTaxPeriod(std::string_view period) {
  if (period == "0") return true;
  if (period.size() < 3 || !IsDigits(period.substr(0, 2))) return false;
  const char kind = period[2];
  const std::string_view rest = period.substr(3);
  if (kind == 'R') return rest.empty();
  if (!IsDigits(rest)) return false;
  const int year = 2000 + TwoDigits(period, 0);
  switch (kind) {
    case 'P':
      return rest.size() == 2 && TwoDigits(rest, 0) >= 1 && TwoDigits(rest, 0) <= 2;
    case 'K':
      return rest.size() == 2 && TwoDigits(rest, 0) >= 1 && TwoDigits(rest, 0) <= 4;
    case 'M':
      return rest.size() == 2 && TwoDigits(rest, 0) >= 1 && TwoDigits(rest, 0) <= 12;
    case 'D':
      return rest.size() == 4 && TwoDigits(rest, 0) >= 1 && TwoDigits(rest, 0) <= 3 &&
             TwoDigits(rest, 2) >= 1 && TwoDigits(rest, 2) <= 12;
    case 'J':
      return rest.size() == 4 && !CDate(year, TwoDigits(rest, 2), TwoDigits(rest, 0)).IsNull();
    default:
      return false;
  }
}

std::string IndividualTaxAccountOfNip(std::string_view nip) {
  const std::string digits = DigitsOnly(nip);
  if (digits.size() != 10 || !IsValidNip(digits, true)) return {};
  return TaxAccount('2', digits);
}

std::string IndividualTaxAccountOfPesel(std::string_view pesel) {
  if (pesel.size() != 11 || !IsDigits(pesel) || !IsValidPesel(pesel)) return {};
  return TaxAccount('1', std::string(pesel));
}
