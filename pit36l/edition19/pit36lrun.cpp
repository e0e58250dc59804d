#include "annualreturn/commands.h"
#include "base/msgbox/msgbox.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmservices.h"
#include "pit36l/edition19/pit36lreturn.h"
#include "pit36l/edition19/variants.h"

namespace PIT36L19 {

EdekEdition PIT36LReturn::KitEdition(int variant) const {
  const VariantRow& v = kVariants[variant];
  EdekEdition e;
  e.symbol = Symbol();
  e.name = FormName(variant);
  e.systemCode = std::string(v.systemCode);
  e.schemaVersion = std::string(v.schemaVersion);
  e.variant = std::string(v.formVariant);
  e.nameSpace = DeclarationNamespace(variant);
  e.formFile = std::string(v.printTemplate);
  return e;
}

EdekTarget PIT36LReturn::KitTarget() const {
  EdekTarget t;
  t.displayName = Persons[0].lastName + " " + Persons[0].firstName;
  t.owner = 1;
  t.id = Owner;
  t.firstDay = MakePackedDate(Page.TaxYear, 1, 1);
  t.lastDay = MakePackedDate(Page.TaxYear, 12, 31);
  t.korekta = Page.Purpose > 0 ? 1 : 0;
  t.filler = FillerData();
  t.birthHint = Persons[0].birthDate;
  t.pdfPassword = GetOwnerNameById(Owner);
  return t;
}

bool PIT36LReturn::RunCommand(int command, Pit36LFocus& focus) {
  const bool sending = command == edekcmd::kSendSigned || command == edekcmd::kSendAuthData;
  // The attachments this program does not make stop a send.
  if (sending && !Page.P(43).IsZero()) {
    MsgBox("Nie można wysłać PIT-36L z niezerowymi kosztami kwalifikowanymi wg PIT/BR dopóki ten załącznik jest "
           "nieobsługiwany",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (sending && !Page.P(143).IsZero()) {
    MsgBox("Nie można wysłać PIT-36L z niezerowym podatkiem wykazanym w PIT/IP dopóki ten załącznik jest "
           "nieobsługiwany",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int v = FormVariantByYear(Page.TaxYear);
  annual::ReturnCommand context;
  context.hasAttachments = HasAttachments(v) || Wz.GetPageCount() > 0;
  context.nip = Persons[0].nip;
  context.pesel = Persons[0].pesel;
  context.year = Page.TaxYear;
  context.income = Page.P(28);
  context.instruction = std::string(kVariants[v].instruction);
  context.penalty = v == 0;
  std::string side, ref;
  const bool written = annual::RunReturnCommand(
      command, KitEdition(v), KitTarget(),
      [&](bool send) {
        XmlElemRef declaration, wz;
        std::string formName, symbol;
        EdekFillerData filler;
        side.clear();
        if (!WriteXml(declaration, wz, formName, filler, symbol, send, focus)) return XmlElemRef();
        if (wz) side = wz.ToXmlText(true);
        return declaration;
      },
      &side, context, ref);
  if (written && !ref.empty()) StoredDeclRef = ref;
  return written;
}

bool PIT36LReturn::PrintRun(int command, bool printDocNumber, Pit36LFocus& focus) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFilledPdf)
    return false;
  const bool withAttachments = MsgBoxId(61216, MB_YESNO | MB_ICONQUESTION) == IDYES;
  const int v = Page.VariantIndex;
  if (withAttachments) {
    if (!ValidateReturn(v, focus)) return false;
    if (!Page.P(143).IsZero() &&
        MsgBox("Załącznik PIT/IP trzeba sporządzić poza programem", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return false;
  } else if (const int c = Page.Validate(v)) {
    focus = {Pit36LPage::Main, c};
    return false;
  }
  bool made = PrintEdekForm(command, KitEdition(v), KitTarget(), [&](CMakeSth& out) {
    PrintInto(out, printDocNumber);
    return true;
  });
  if (!withAttachments) return made;
  if (PitB.HasData()) made = PitB.PrintByCommand(command) || made;
  if (PitZg.CountCountries() > 0) made = PitZg.PrintByCommand(command) || made;
  if (NeedsPitO()) made = PitO.PrintByCommand(command) || made;
  if (Wz.GetPageCount() > 0) made = Wz.PrintByCommand(command) || made;
  if (command != edekcmd::kPrintPositions && Page.Purpose > 0 && !Justification.empty()) {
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

}  // namespace PIT36L19
