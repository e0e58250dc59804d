/*
 * Builds, fills, checks, files and prints the flat-rate return around the page and the PIT/B it
 * owns. A new return takes PIT/B from the sources first, then the PIT-5L months go to the page,
 * whose recalculation closes the chain. The variant index picks the row that gives PIT/B its
 * edition, so the edition is set again before PIT/B is checked, written or read. Checking, writing
 * and reading stop at the first failure and pass it up as false.
 */
#include "pit36l/edition9/pit36lreturn.h"

#include "annualreturn/commands.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/ownerparams.h"
#include "ownertax/advances/pit5ldata.h"
#include "pit36l/edition9/variants.h"

namespace PIT36L09 {

namespace {
// Sets the focus and gives false, so that a failing check can do both in one return statement.
bool Fails(flat::FlatFocus& focus, flat::FlatPageId page, int control) {
  focus = {page, control};
  return false;
}
}  // namespace

PIT36LReturn::PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear, bool estate)
    : flat::FlatReturn(estate ? kEstateEdition : kEdition, ownerId, taxYear), Business(ownerId, Persons) {
  Page.Estate = estate;
  Page.Business = &Business;
  SetPage(&Page);
  // Up to 2016 the answer starts at -1, from 2017 at 0; ReadAttachments sets it again by the same
  // split before PIT/B is read.
  ShareAnswer = taxYear <= 2016 ? -1 : 0;
}

void PIT36LReturn::SetBusinessEdition(int variant) {
  // VariantForYear gives 7 from 2019 while the rows end at 6; such an index is ignored and PIT/B
  // keeps the edition it had.
  if (variant >= GetEdition().variantCount) return;
  Business.variant = static_cast<std::uint8_t>(Row(variant).pitBVariant);
  Business.taxYear = static_cast<std::uint16_t>(TaxYear());
}

bool PIT36LReturn::HasAttachments(int) const {
  // The justification counts only with a purpose above 0, so a text kept while the purpose is 0
  // makes no attachment.
  return HasBusiness() || PitZg.CountCountries() > 0 || (Page.Purpose > 0 && !Justification.empty());
}

bool PIT36LReturn::FillNewReturn(const CIncomeSrcList0& sources, bool ask) {
  WaitCursorScope wait;
  IsNewlyFilled = true;
  const int year = TaxYear();
  // The year fixes the variant first, because the editions below and the tests for index 6 further
  // down depend on it.
  Page.VariantIndex = VariantForYear(year);
  SetAttachmentEditions(Page.VariantIndex);
  SetBusinessEdition(Page.VariantIndex);
  // PIT/B's rows and sums come from the sources alone.
  Business.ClearActivities();
  Business.ClearPartnerships();
  Business.totalRevenue = Business.totalCosts = CAmount();
  // A false from here on leaves PIT/B changed, since nothing is put back.
  if (!Business.FillFromSources(sources, ShareAnswer)) return false;
  std::uint8_t flatRate = 0, advanceKind = 0;
  if (!GetOwnerPitParams(Owner, year, &flatRate, &advanceKind)) return false;
  const bool simplified = advanceKind == 1;
  Pit5LYear months{};
  if (!ReadPit5LFile(Owner, year, months)) return false;
  const flat::EarlyMonthRules rules{year, advanceKind == 2, IsEstate() && Page.VariantIndex == 6};
  flat::AdvanceMonths a = flat::TakePit5LMonths(months, simplified, flat::MonthNames::Abbreviated, &rules);
  if (ask && !flat::AcceptMissingMonths(a.missing)) return false;
  // The simplified advances by month are on the form from (15) only.
  if (simplified && flat::TakeSimplifiedAdvances(Owner, year, a) && Page.VariantIndex < 6) a.due = {};
  Page.TakeMonths(a);
  Page.RecalcAllAndAccount();
  return true;
}

bool PIT36LReturn::ValidateReturn(int variant, flat::FlatFocus& focus) {
  using flat::FlatPageId;
  // The checks go from the main page outwards and the first failure decides the focus; attachments
  // are looked at only once the page has passed.
  if (!CheckTaxOfficeCode(TaxOfficeCode, true)) return Fails(focus, FlatPageId::Main, 4323);
  if (const int c = Page.Validate(variant)) return Fails(focus, FlatPageId::Main, c);
  if (HasBusiness()) {
    // The variant being checked can differ from the one the return was filled in, so PIT/B takes
    // that variant's edition before its own check.
    SetBusinessEdition(variant);
    if (const int c = Business.Validate()) return Fails(focus, FlatPageId::PitB, c);
  }
  if (PitZg.CountCountries() > 0) {
    PitZg.variantIndex = static_cast<std::uint8_t>(Row(variant).pitZgVariant);
    if (const int c = PitZg.Validate()) return Fails(focus, FlatPageId::PitZg, c);
  }
  return true;
}

bool PIT36LReturn::AcceptVariant(int h, bool sending, flat::FlatFocus& focus) {
  if (Variant() < 6 && h == 6) {
    MsgBox("Ministerstwo Finansów wymaga by zeznanie było postaci " + FormName(h) +
               ".\nNie można wykonać automatycznego przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // WritePositions writes kR3 only up to index 4. A return of (13), index 4, with a non-zero kR3
  // would lose it in (14), index 5, so the change is refused and the focus put on the field.
  if (FormName(h) != FormName(Variant()) && (h == 5 || h == 6) && !Page.P(kR3).IsZero()) {
    focus = {flat::FlatPageId::Main, ctl::kR3};
    MsgBox("Zeznanie należy " + std::string(sending ? "wysłać" : "zarejestrować") + " w postaci " + FormName(h) +
               ", ale nie można tego zrobić gdy podatek zapłacony za granicą wg art.30a ust.10 ustawy jest niezerowy",
           MB_OK | MB_ICONSTOP);
    return false;
  }
  return flat::FlatReturn::AcceptVariant(h, sending, focus);
}

bool PIT36LReturn::WriteAttachments(XmlElemRef& attachments, int h, const flat::AttachFlags& flags) {
  const bool estate = EstateDocument(h);
  if (flags.pitB) {
    SetBusinessEdition(h);
    if (!Business.WriteXml(attachments, true, estate)) return false;
  }
  return flags.zgCountries == 0 || PitZg.WriteXml(attachments, estate);
}

bool PIT36LReturn::ReadAttachments(const XmlElemRef& attachments, bool interactive) {
  ShareAnswer = TaxYear() < 2017 ? -1 : 0;
  SetBusinessEdition(Variant());
  // A negative result is the failure; zero or more lets the reading go on to PIT/ZG.
  if (Business.ReadXml(attachments, interactive, Persons[0].nip, TaxYear(), ShareAnswer) < 0) return false;
  return PitZg.ReadXml(attachments, interactive) >= 0;
}

void PIT36LReturn::AppendTail(XmlElemRef& root, XmlElemRef& attachments, int h) const {
  if (h >= 3) {
    root.AddChildText("Pouczenia", "1");
  } else {
    // Up to (11) the texts themselves are filed: (9) gets three elements, (10) and (11) two, with
    // the penalty sentence as the second.
    root.AddChildText("Pouczenie1", Row(h).instruction);
    root.AddChildText("Pouczenie2", h == 0 ? kSecondInstruction9 : kPenalty);
    if (h == 0) root.AddChildText("Pouczenie3", kPenalty);
  }
  if (attachments) root.AppendChild(attachments);
}

std::string PIT36LReturn::Instruction(int h) const {
  std::string text(Row(h).instruction);
  // The penalty sentence follows; (9) has a second instruction before it.
  if (h == 0) text += "\n\n" + std::string(kSecondInstruction9);
  return text;
}

void PIT36LReturn::PrintInto(CMakeSth& out, bool printDocNumber) const {
  // The position list (41985) formats the amounts by the locale.
  const int kept = Page.PrintMode;
  // The mode is switched for this call only and put back at the end; a return added in between
  // would leave the page in list mode.
  if (PrintingList()) Page.PrintMode = 1;
  out.SetField("1", Persons[0].nip);
  if (printDocNumber && !StoredDeclRef.empty()) out.SetField("2", StoredDeclRef);
  // (15) strikes out the other of the two forms printed on one sheet.
  if (Variant() == 6 && Page.PrintMode == 0) {
    if (IsEstate()) out.SetField("0", "____________");
    else out.SetField("0S", "__________________");
  }
  out.SetField("4", std::to_string(TaxYear()));
  out.SetField("5", TaxOfficeName);
  out.SetCheckField("6", Page.Purpose == 0 ? "010" : "001");
  out.SetField("7", Persons[0].lastName);
  out.SetField("8", Persons[0].firstName);
  out.SetField("9", FormatDateDMY(Persons[0].birthDate));
  flat::PrintCounts counts;
  counts.pitBPages = Business.GetPageCount();
  counts.zgCountries = PitZg.CountCountries();
  Page.PrintPositionsInto(out, counts);
  Page.PrintMode = kept;
}

bool PIT36LReturn::ConfirmAttachmentsMadeElsewhere() {
  return annual::ConfirmMadeElsewhere(!Page.P(32).IsZero(), false);
}

bool PIT36LReturn::PrintAttachments(int command) {
  bool made = false;
  // The print call stands left of the ||, so it runs even when made is already true; the other way
  // round PIT/ZG would be skipped once PIT/B had printed.
  if (HasBusiness()) made = Business.PrintByCommand(command) || made;
  if (PitZg.CountCountries() > 0) made = PitZg.PrintByCommand(command) || made;
  return made;
}

}  // namespace PIT36L09
