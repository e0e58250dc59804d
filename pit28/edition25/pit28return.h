#pragma once

#include <cstdint>
#include <string>

#include "edeclarations/xml/idblocks.h"
#include "ownertax/attachments/pit28b.h"
#include "ownertax/spouse.h"
#include "pit28/edition25/pit28pg.h"

namespace PIT28_25 {

// The whole return of edition 25 without its windows: the main page, the
// persons, the address and the PIT-28/B page, with the e-declaration
// document both ways. The sheet of the user interface holds one.
class PIT28Return {
 public:
  PIT28Return(std::int32_t ownerId, std::int16_t taxYear);
  PIT28Return(const PIT28Return&) = delete;
  PIT28Return& operator=(const PIT28Return&) = delete;

  std::int32_t Owner;
  TaxpayerIdFields Persons[2];
  XmlAddress Address;
  std::string TaxOfficeCode, TaxOfficeName, StoredDeclRef;
  PIT28Pg Page;
  PIT28BPg Partnerships;

  int Variant() const { return Page.VariantIndex; }
  std::string FormName(int variant) const;
  std::string Symbol() const { return Page.IsPit28S ? "PIT-28S" : "PIT-28"; }

  // The document of the tax year's variant; false after the message (a
  // refused question, a failed check, a wrong person or numbering).
  bool WriteXml(XmlElemRef& declaration, std::string& formName, std::string& symbol, bool sending);
  // The identification, header and positions into a printout (mode 0 the
  // forms, 1 the list); the caller opens and makes the output.
  void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const;
  // A stored document; false after the message when fromRegister.
  bool ReadXml(const XmlElemRef& root, bool fromRegister);
};

std::string DeclarationNamespace(int variant, bool pit28s);

}  // namespace PIT28_25
