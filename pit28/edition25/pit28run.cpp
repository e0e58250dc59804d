#include "pit28/edition25/pit28return.h"
#include "pit28/edition25/variants.h"

namespace PIT28_25 {

EdekEdition PIT28Return::KitEdition(int variant) const {
  const PIT28_25::Variant& v = kVariants[variant];
  EdekEdition e;
  e.symbol = Symbol();
  e.name = FormName(variant);
  e.systemCode = std::string(Page.IsPit28S ? v.systemCodeS : v.systemCode);
  e.schemaVersion = std::string(v.schemaVersion);
  e.variant = std::string(v.formVariant);
  e.nameSpace = DeclarationNamespace(variant, Page.IsPit28S);
  e.formFile = std::string(v.printTemplate);
  return e;
}

EdekFillerData PIT28Return::FillerData() const {
  EdekFillerData filler;
  filler.US = TaxOfficeName;
  filler.kraj1 = CountryName;
  filler.kraj2 = Page.ExemptAdditions.FormatPlain(true, 2);
  return filler;
}

EdekTarget PIT28Return::KitTarget() const { return Target(FillerData(), Page.Purpose > 0); }

bool PIT28Return::WriteDocument(XmlElemRef& declaration, std::string& side, bool sending, Pit28Focus& focus) {
  XmlElemRef wz;
  std::string formName, symbol;
  EdekFillerData filler;
  if (!WriteXml(declaration, wz, formName, filler, symbol, sending, focus)) return false;
  if (wz) side = wz.ToXmlText(true);
  return true;
}

}  // namespace PIT28_25
