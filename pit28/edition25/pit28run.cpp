#include "annualreturn/commands.h"
#include "base/msgbox/msgbox.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmservices.h"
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

EdekTarget PIT28Return::KitTarget() const {
  EdekTarget t;
  t.displayName = Persons[0].lastName + " " + Persons[0].firstName;
  t.owner = 1;
  t.id = Owner;
  t.firstDay = MakePackedDate(Page.TaxYear, 1, 1);
  t.lastDay = MakePackedDate(Page.TaxYear, 12, 31);
  t.korekta = Page.Purpose > 0 ? 1 : 0;
  t.filler = FillerData();
  t.birthHint = Persons[0].birthDate;
  // Both passwords of the filled form: the owner's text while the program
  // protects PDFs with passwords, else none.
  t.pdfPassword = GetOwnerNameById(Owner);
  return t;
}

bool PIT28Return::RunCommand(int command, Pit28Focus& focus) {
  annual::ReturnCommand context;
  context.hasAttachments = HasAttachments(false);
  context.nip = Persons[0].nip;
  context.pesel = Persons[0].pesel;
  context.year = Page.TaxYear;
  context.income = Page.P(62);
  std::string side, ref;
  const bool written = annual::RunReturnCommand(
      command, KitEdition(VariantOfYear(Page.TaxYear)), KitTarget(),
      [&](bool sending) {
        XmlElemRef declaration, wz;
        std::string formName, symbol;
        EdekFillerData filler;
        side.clear();
        if (!WriteXml(declaration, wz, formName, filler, symbol, sending, focus)) return XmlElemRef();
        if (wz) side = wz.ToXmlText(true);
        return declaration;
      },
      &side, context, ref);
  if (written && !ref.empty()) StoredDeclRef = ref;
  return written;
}

bool PIT28Return::PrintRun(int command, bool printDocNumber, Pit28Focus& focus) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFilledPdf)
    return false;
  const bool withAttachments = MsgBoxId(61216, MB_YESNO | MB_ICONQUESTION) == IDYES;
  const int v = Page.VariantIndex;
  if (!withAttachments) {
    if (const int c = Page.ValidateMainPage(v)) {
      focus = {Pit28Page::Main, c};
      return false;
    }
  } else if (!ValidateReturn(v, focus)) {
    return false;
  }
  const int mode = command == edekcmd::kPrintPositions ? 1 : 0;
  bool made = PrintEdekForm(command, KitEdition(v), KitTarget(), [&](CMakeSth& out) {
    PrintInto(out, mode, printDocNumber);
    return true;
  });
  if (!withAttachments) return made;
  if (Partnerships.GetPageCount() > 0) made = Partnerships.PrintByCommand(command) || made;
  if (HasPitO()) made = PitO.PrintByCommand(command) || made;
  if (HasPitD()) {
    made = PitD.PrintByCommand(command) || made;
    if (PitD.NeedsPit2K()) made = Pit2K.PrintByCommand(command) || made;
  }
  if (Wz.GetPageCount() > 0) made = Wz.PrintByCommand(command) || made;
  if (mode == 0 && Page.Purpose > 0 && !Justification.empty()) {
    OrdZuIdentity identity;
    const TaxpayerIdFields& me = Persons[0];
    identity.taxpayer.isNip = !me.nip.empty();
    identity.taxpayer.id = me.nip.empty() ? me.pesel : me.nip;
    identity.taxpayer.firstName = me.firstName;
    identity.taxpayer.surname = me.lastName;
    identity.taxpayer.birth = me.birthDate;
    made = !PrintOrdZu({true, Owner}, StoredDeclRef, identity, Justification).empty() || made;
  }
  return made;
}

}  // namespace PIT28_25
