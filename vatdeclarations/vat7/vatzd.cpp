/*
 * Fills and reads the fixed text fields of a bad-debt entry and brings a debtor's tax number to
 * the annex's form; each setter clears its whole field first, so a shorter text leaves no bytes of
 * a longer one behind.
 */
#include "vatdeclarations/vat7/vatzd.h"

#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "firms/blockfields.h"

void VatZdEntry::SetNumber(std::string_view text) {
  number.fill(0);
  SetBlockText(number.data(), 0, kNumberWidth, text);
}

void VatZdEntry::SetNip(std::string_view text) {
  nip.fill(0);
  SetBlockText(nip.data(), 0, kNipWidth, text);
}

void VatZdEntry::SetName(std::string_view text) {
  name.fill(0);
  SetBlockText(name.data(), 0, kNameWidth, text);
}

std::string VatZdEntry::Number() const { return GetBlockText(number.data(), 0, kNumberWidth); }
std::string VatZdEntry::Nip() const { return GetBlockText(nip.data(), 0, kNipWidth); }
std::string VatZdEntry::Name() const { return GetBlockText(name.data(), 0, kNameWidth); }

std::string VatZdDebtorNip(std::string_view text) {
  // The size test keeps a bare "PL" out of this branch.
  if (text.size() > 2 && text.substr(0, 2) == "PL" && IsValidNip(text.substr(2), true))
    return std::string(text.substr(2));
  if (IsValidNip(text, false)) return DigitsOnly(text);
  return std::string(text);
}
