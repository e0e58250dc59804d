/*
 * Checks that a computed settlement names its payer, and if not, builds the message and asks the
 * user whether to go on.
 */
#include "zus/dra/payername.h"

#include "base/msgbox/msgbox.h"
#include "firms/firmrecord.h"
#include "zus/dra/zusdra.h"

std::string UnnamedPayerText(const ZusDra& dra) {
  if (!dra.payerShortName.empty() || !dra.payerSurname.empty()) return {};
  if (!dra.isFirm)
    return "Płatnik nie ma nazwy: w danych właściciela pola „Nazwisko” i „Nazwa skrócona dla ZUS” są "
           "puste.\nUzupełnij je, zanim DRA trafi do ZUS.";
  // A firm of a natural person is named by its sole owner too.
  FirmRecord firm;
  // When the firm cannot be loaded, legalPerson is false, so the text also mentions the missing
  // sole owner.
  const bool legalPerson = firm.LoadZusPayer(dra.payerId) && firm.IsLegalPerson();
  return std::string("Płatnik nie ma nazwy: w danych firmy (strona „Kadry i płace”) pole „Nazwa skrócona "
                     "dla ZUS” jest puste") +
         (legalPerson ? "" : ", a firma nie ma przypisanego jedynego właściciela") +
         ".\nUzupełnij to pole, zanim DRA trafi do ZUS.";
}

bool ConfirmPayerNamed(const ZusDra& dra) {
  const std::string text = UnnamedPayerText(dra);
  // A named payer gives an empty text, and the message box is then not opened.
  return text.empty() ||
         MsgBox(text + "\nCzy mimo to kontynuować?", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}
