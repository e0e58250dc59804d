#include "pit28/pagechecks.h"

#include <cstdio>

#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"

namespace pit28 {
namespace {
constexpr int kIban = 2552, kSwift = 2553, kCurrency = 8292;
}

int FailAt(const std::string& text, int control) {
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  return control;
}

bool NegativeAt(CAmount a, const char* format, const char* rate) {
  if (!a.IsNegative()) return false;
  char text[160];
  std::snprintf(text, sizeof text, format, rate);
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

int CheckOpp(CAmount& oppAmount, CAmount allowed, const std::string& krs, int questionId) {
  if (oppAmount.IsZero()) return 0;
  if (allowed < oppAmount && MsgBoxId(questionId, MB_YESNO | MB_ICONSTOP) == IDYES) {
    oppAmount = allowed;
    return kOppEdit;
  }
  if (krs.size() != 10) return FailAt("Trzeba podać 10-cyfrowy numer KRS", kKrsEdit);
  return 0;
}

int CheckRefundAccount(CAmount overpayment, const RefundAccount& a) {
  if (!(CAmount() < overpayment) || a.holder.empty()) return 0;
  if (!IsValidIban(a.iban)) return FailAt("Niepoprawny numer IBAN", kIban);
  if (a.iban.rfind("PL", 0) != 0) {
    const std::string country = a.iban.substr(0, 2);
    if (LookupCodeText("country", country, true).empty() &&
        MsgBox("Nieznany kod kraju banku", MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
      return kIban;
    if (!IsValidSwiftCode(a.swift)) {
      MsgBoxId(65283, MB_OK | MB_ICONEXCLAMATION);
      return kSwift;
    }
    if (a.swift.substr(4, 2) != country &&
        MsgBox("Kod SWIFT nie zgadza się z numerem IBAN", MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
      return kSwift;
  }
  if (!a.currency.empty()) {
    bool threeCapitals = a.currency.size() == 3;
    for (char c : a.currency) threeCapitals = threeCapitals && c >= 'A' && c <= 'Z';
    if (!threeCapitals) return FailAt("Błędny symbol waluty rachunku", kCurrency);
  }
  return 0;
}

}  // namespace pit28
