#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/xml/idblocks.h"

class FirmRecord;
class CMakeSth;

// What the VAT declarations share: the taxpayer of a firm, the tax office's
// code, the printout of amounts, the reading of P_ positions.

// The firm itself for a legal person, else the firm's sole owner when there
// is one (a natural person), else the firm. NIPs are digits only. With
// address and country the owner's or the firm's address is given too.
struct FirmTaxpayer {
  XmlSubject subject;
  std::int32_t ownerId = 0;
  XmlAddress address;
  std::string countryName;
};
FirmTaxpayer LoadFirmTaxpayer(const FirmRecord& firm);
// The firm's own seat as a declaration's address (province, county and
// commune only in Poland) and its country text, whoever the taxpayer is.
XmlAddress FirmSeatAddress(const FirmRecord& firm, std::string& countryName);

// The four-digit code of the firm's tax office (by its name); empty when not found.
std::string TaxOfficeCodeOf(const FirmRecord& firm);

// Reads the taxpayer of a Podmiot1 block (and the address that follows it)
// by local names, so a stored document reads alike whether its prefixes were
// kept or stripped when it was parsed.
void ReadDeclarationSubject(const XmlElemRef& element, XmlSubject& s, XmlAddress* address);

// The register target of a firm's declaration of the period.
EdekTarget FirmDeclarationTarget(std::int32_t firmId, const std::string& displayName,
                                 PackedDate firstDay, PackedDate lastDay, bool correction,
                                 const EdekFillerData& filler, PackedDate birth);

// The ORD-ZU identity of a declaration's taxpayer (the NIP as identifier).
OrdZuIdentity OrdZuIdentityOfSubject(const XmlSubject& s);

// "Nazwisko Imię, data" or the full name as a form shows its taxpayer.
std::string NaturalIdentityLine(const XmlSubject& s, bool withBirth);

// The amount as a printout field: whole złoty, '.' and no grouping in mode 2
// (the forms program), the locale separators otherwise; empty for 0 unless
// shown.
std::string PrintAmount(CAmount amount, int mode, bool showZero);

// The number of a P_ element ("P_12" gives 12); -1 for other names and for
// names not ending in a digit. Prefixes ("vzd:") are ignored.
int PositionNumberOf(const std::string& name);
// The element's name without its prefix.
std::string LocalName(const std::string& name);
inline std::string LocalNameOf(const XmlElemRef& e) { return LocalName(e.GetName()); }
// The first child of that local name (any prefix); null when none.
XmlElemRef ChildByLocalName(const XmlElemRef& parent, std::string_view name);
// The text of that child; empty when none.
inline std::string ChildText(const XmlElemRef& parent, std::string_view name) {
  return ChildByLocalName(parent, name).GetText();
}

// An amount below 0 as 0.
inline CAmount NotNegative(CAmount a) { return a.IsNegative() ? CAmount() : a; }

