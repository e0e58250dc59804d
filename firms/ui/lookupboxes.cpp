/*
 * Validates a typed tax number locally, asks a network client about it and reports the outcome in
 * a message box. In both functions the format check comes first, so a malformed number costs no
 * connection, and the client is closed before the answer is shown.
 */
#include "firms/ui/lookupboxes.h"

#include <memory>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "firms/net/vatstatus.h"
#include "firms/net/vies.h"

bool ViesCheckVat(QWidget*, std::string_view nipText, bool wantName, bool wantAddress,
                  std::string& name, std::string& address) {
  std::string number;
  for (char c : NormalizeSpaces(nipText))
    if (c != ' ' && c != '-') number += c;
  const std::string reason = ValidateEuVatNumber(number, false);
  if (!reason.empty()) {
    MsgBox("Niepoprawny numer VAT \"" + number + "\":\n" + reason, MB_ICONWARNING);
    return false;
  }
  const std::string country = CountryFromTaxNumber(number);
  if (country == "PL") {
    MsgBox("Polskich numerów NIP nie sprawdza się w VIES.", MB_ICONINFORMATION);
    return false;
  }
  ViesClient vies;
  if (!vies.Open()) return false;
  // Validation has to come before this line: substr(2) throws on fewer than two characters. It
  // cuts the prefix, so DE123456789 is asked as 123456789.
  const ViesClient::Verdict verdict = vies.CheckVat(country, std::string_view(number).substr(2));
  vies.Close();
  // A missing answer is kept apart from a negative one, so that silence from VIES is not reported
  // as a wrong number.
  if (!verdict.answered) return false;
  if (!verdict.valid) {
    MsgBox("Numer VAT " + number + " nie jest poprawny według VIES.", MB_ICONWARNING);
    return false;
  }
  std::string text = "Numer VAT " + number + " jest poprawny według VIES.";
  if (!verdict.name.empty()) text += "\nNazwa: " + verdict.name;
  if (!verdict.address.empty()) text += "\nAdres: " + verdict.address;
  MsgBox(text, MB_ICONINFORMATION);
  if (wantName && !verdict.name.empty()) name = verdict.name;
  if (wantAddress && !verdict.address.empty()) address = verdict.address;
  return !verdict.name.empty() || !verdict.address.empty();
}

int ShowVatStatusOfNip(QWidget*, std::string_view nipText) {
  if (!IsValidNip(nipText, false)) {
    MsgBox("Niepoprawny NIP");
    return -1;
  }
  const std::unique_ptr<StatusVAT> client = MakeStatusVAT();
  // Open returns an error text, empty on success. On failure that text is what the user sees, and
  // status stays 0, which gives the warning icon.
  std::string text = client->Open();
  int status = 0;
  if (text.empty()) {
    status = client->Check(nipText, text);
    client->Close();
  }
  MsgBox(text, status == 2 ? MB_ICONINFORMATION : MB_ICONWARNING);
  return status;
}
