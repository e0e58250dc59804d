/*
 * Takes a return from a user command to the e-declaration kit or the printer, with the small
 * helpers both paths share. RunCommand and PrintRun describe the return through KitEdition and
 * KitTarget, then give the kit a callback that writes the XML or fills the printout. The
 * e-declaration path picks the variant by the tax year, the print path takes the one the page
 * holds. Checks answer with a control number, 0 meaning passed, and the focus carries the failing
 * place back to the caller.
 */
#include "annualreturn/commands.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmservices.h"
#include "pit36l/flat/documentcommand.h"
#include "pit36l/flat/flatreturn.h"

namespace flat {

// Handing the control back lets a check show its message and fail in one expression. The control
// must not be 0, which callers read as a pass.
int FailAt(const std::string& text, int control) {
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  return control;
}

// A zero amount passes without a look at the KRS number. Accepting the question lowers the amount
// to the limit and still returns the amount's control, so the caller stops and the user sees the
// new figure: with 120 typed and 100 allowed it becomes 100. With another answer the typed amount
// stands and the number's length is checked.
int CheckOpp(CAmount& oppAmount, CAmount allowed, const std::string& krs, const std::string& question) {
  if (oppAmount.IsZero()) return 0;
  if (allowed < oppAmount && MsgBox(question, MB_YESNO | MB_ICONSTOP) == IDYES) {
    oppAmount = allowed;
    return 2535;
  }
  if (krs.size() != 10) return FailAt("Trzeba podać 10-cyfrowy numer KRS", 2532);
  return 0;
}

// A number starting with a digit is taken as Polish and gets the PL prefix before the IBAN check.
// Without an account, or with one that fails the check, both outputs keep what they held.
void FlatPage::TakeOwnAccount(std::string& holder, std::string& iban) const {
  if (OwnAccount.empty()) return;
  const bool digit = OwnAccount[0] >= '0' && OwnAccount[0] <= '9';
  std::string number = (digit ? "PL" : "") + OwnAccount;
  std::erase(number, ' ');
  if (!IsValidIban(number)) return;
  holder = Person ? Person->firstName + " " + Person->lastName : std::string();
  iban = number;
}

// Each field depends on the one before it: no overpayment hides them all, a missing holder hides
// the IBAN and what follows. The SWIFT code shows for a valid IBAN that does not begin with PL.
AccountFields VisibleAccountFields(CAmount overpayment, const std::string& holder, const std::string& iban) {
  AccountFields f;
  f.holder = CAmount() < overpayment;
  f.iban = f.holder && !holder.empty();
  f.currency = f.iban && IsValidIban(iban);
  f.swift = f.currency && iban.rfind("PL", 0) != 0;
  return f;
}

EdekEdition FlatReturn::KitEdition(int variant) const {
  const VariantRow& v = Row(variant);
  EdekEdition e;
  e.symbol = Symbol(variant);
  e.name = FormName(variant);
  e.systemCode = std::string(v.systemCode);
  e.schemaVersion = std::string(v.schemaVersion);
  e.variant = std::string(v.formVariant);
  e.nameSpace = DeclarationNamespace(variant);
  e.formFile = std::string(v.printTemplate);
  return e;
}

EdekFillerData ReturnFiller(const std::string& officeName, const TaxpayerIdFields& taxpayer) {
  EdekFillerData filler;
  filler.US = officeName;
  filler.first_name = taxpayer.firstName;
  filler.last_name = taxpayer.lastName;
  return filler;
}

OrdZuIdentity TaxpayerIdentity(const TaxpayerIdFields& taxpayer) {
  OrdZuIdentity identity;
  identity.taxpayer.isNip = !taxpayer.nip.empty();
  // The NIP goes first and PESEL stands in when it is empty; isNip above must follow the same
  // choice, as it tells which of the two the id holds.
  identity.taxpayer.id = taxpayer.nip.empty() ? taxpayer.pesel : taxpayer.nip;
  identity.taxpayer.firstName = taxpayer.firstName;
  identity.taxpayer.surname = taxpayer.lastName;
  identity.taxpayer.birth = taxpayer.birthDate;
  return identity;
}

EdekTarget ReturnTarget(const TaxpayerIdFields& taxpayer, std::int32_t owner, int taxYear, int purpose,
                        const EdekFillerData& filler) {
  EdekTarget t;
  t.displayName = taxpayer.lastName + " " + taxpayer.firstName;
  t.owner = 1;
  t.id = owner;
  t.firstDay = MakePackedDate(taxYear, 1, 1);
  t.lastDay = MakePackedDate(taxYear, 12, 31);
  // Purposes 1 and 2 both make a correction here; the difference between them is not passed to the
  // kit.
  t.korekta = purpose > 0 ? 1 : 0;
  t.filler = filler;
  t.birthHint = taxpayer.birthDate;
  t.pdfPassword = GetOwnerNameById(owner);
  return t;
}

EdekTarget FlatReturn::KitTarget() const {
  return ReturnTarget(Persons[0], Owner, TaxYear(), page_->Purpose, FillerData());
}

bool FlatReturn::RunCommand(int command, FlatFocus& focus) {
  const bool sending = command == edekcmd::kSendSigned || command == edekcmd::kSendAuthData;
  // The attachments this program does not make stop a send.
  if (sending && !page_->ResearchCosts().IsZero()) {
    MsgBox("Nie można wysłać PIT-36L z niezerowymi kosztami kwalifikowanymi wg PIT/BR dopóki ten załącznik jest "
           "nieobsługiwany",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (sending && !page_->PitIpTax().IsZero()) {
    MsgBox("Nie można wysłać PIT-36L z niezerowym podatkiem wykazanym w PIT/IP dopóki ten załącznik jest "
           "nieobsługiwany",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // A year the edition does not know gives an index at or past variantCount, which must be caught
  // before Row(v) indexes the table.
  const int v = edition_.variantByYear(TaxYear());
  if (v >= edition_.variantCount) {
    MsgBox(kNewerEditionMessage, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  annual::ReturnCommand context;
  // HasAttachments counts PIT/WZ while it goes inside the declaration, so its pages are asked for
  // as well to cover the one sent apart.
  context.hasAttachments = HasAttachments(v) || WzPageCount(v) > 0;
  context.nip = Persons[0].nip;
  context.pesel = Persons[0].pesel;
  context.year = TaxYear();
  context.income = page_->BusinessRevenue();
  context.instruction = Instruction(v);
  context.penalty = Row(v).penalty;
  // The kit supplies WriteXml's leading arguments and the lambda adds focus last, so a failed
  // check inside the writing still reaches the caller.
  return RunDocumentCommand(command, KitEdition(v), KitTarget(), context, StoredDeclRef,
                            [&](auto&... written) { return WriteXml(written..., focus); });
}

bool FlatReturn::PrintRun(int command, bool printDocNumber, FlatFocus& focus) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFilledPdf)
    return false;
  const bool withAttachments = MsgBoxId(61216, MB_YESNO | MB_ICONQUESTION) == IDYES;
  const int v = Variant();
  // With attachments the whole return is checked, without them just the main page, so an error on
  // an attachment does not stop the form from being printed alone.
  if (withAttachments) {
    if (!ValidateReturn(v, focus)) return false;
    if (!ConfirmAttachmentsMadeElsewhere()) return false;
  } else if (const int c = page_->Validate(v)) {
    focus = {FlatPageId::Main, c};
    return false;
  }
  // Set around the form's printing so that PrintInto can ask PrintingList(); it is down again
  // before the attachments are printed.
  printingList_ = command == edekcmd::kPrintPositions;
  bool made = PrintEdekForm(command, KitEdition(v), KitTarget(), [&](CMakeSth& out) {
    PrintInto(out, printDocNumber);
    return true;
  });
  printingList_ = false;
  if (!withAttachments) return made;
  // The call stands before "|| made" because the other order would skip the attachments once the
  // form was made. The result is true when at least one part was made.
  made = PrintAttachments(command) || made;
  if (command != edekcmd::kPrintPositions) made = PrintJustification() || made;
  return made;
}

// Each non-zero amount brings its own question, and Cancel at PIT/BR's ends the run before
// PIT/IP's is asked.
bool FlatReturn::ConfirmAttachmentsMadeElsewhere() {
  if (!page_->ResearchCosts().IsZero() &&
      MsgBox("Załącznik PIT/BR trzeba sporządzić poza programem", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return false;
  return page_->PitIpTax().IsZero() ||
         MsgBox("Załącznik PIT/IP trzeba sporządzić poza programem", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool FlatReturn::PrintAttachments(int command) {
  bool made = false;
  if (PitB.HasData()) made = PitB.PrintByCommand(command) || made;
  if (PitZg.CountCountries() > 0) made = PitZg.PrintByCommand(command) || made;
  if (NeedsPitO()) made = PitO.PrintByCommand(command) || made;
  const int v = Variant();
  if (WzPageCount(v) > 0)
    made = (WzOf(v) == WzKind::Earlier ? Wz1.PrintByCommand(command) : Wz.PrintByCommand(command)) || made;
  return made;
}

bool FlatReturn::PrintJustification() const {
  // Purpose 0 is a first filing, which has nothing to justify.
  if (page_->Purpose == 0 || Justification.empty()) return false;
  return !PrintOrdZu({true, Owner}, StoredDeclRef, TaxpayerIdentity(Persons[0]), Justification).empty();
}

}  // namespace flat
