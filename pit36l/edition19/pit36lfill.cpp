#include "base/app/desktop.h"
#include "base/xml/xmldom.h"
#include "firms/ownerparams.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/sourcelists.h"
#include "pit36l/edition19/pit36lreturn.h"
#include "pit36l/edition19/variants.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L19 {

bool PIT36LReturn::FillNewReturn(const CIncomeSrcList0& sources, bool ask) {
  WaitCursorScope wait;
  IsNewlyFilled = true;
  const int year = Page.TaxYear;
  Page.VariantIndex = FormVariantByYear(year);
  SetAttachmentEditions(Page.VariantIndex);
  if (!PitB.FillFromSources(sources, ShareAnswer)) return false;

  std::uint8_t flatRate = 0, advanceKind = 0;
  if (!GetOwnerPitParams(Owner, year, &flatRate, &advanceKind)) return false;
  const bool simplified = advanceKind == 1;
  Page.Mark[17] = advanceKind == 2;
  Page.Mark[18] = simplified;

  Pit5LYear months{};
  if (!ReadPit5LFile(Owner, year, months)) return false;
  flat::AdvanceMonths a = flat::TakePit5LMonths(months, simplified, flat::MonthNames::Abbreviated);
  if (ask && !flat::AcceptMissingMonths(a.missing)) return false;
  if (simplified) flat::TakeSimplifiedAdvances(Owner, year, a);
  Page.LossesFromBooks = a.losses;
  Page.SocialFromBooks = a.social;
  Page.HealthFromBooks = a.health;
  Page.P(50) = a.lostDeductions;
  Page.Interest = a.interest;
  Page.Due = a.due;
  Page.Paid = a.paid;
  Page.P(32) = a.dueTotal;
  Page.P(137) = a.paidTotal.Truncate(0);
  Page.LossSources = "pozarolnicza działalność gospodarcza";

  if (!Wz.FillFromBooks(sources)) return false;

  if (ask && a.reliefs != 0) {
    const CAmount x = flat::Min(PitB.GetTotalIncome(), flat::Zl(flat::kExemptCap));
    if (CAmount() < x) {
      const int p = (a.reliefs & 2) ? 23 : (a.reliefs & 4) ? 25 : (a.reliefs & 8) ? 27 : 0;
      if (p) Page.P(p) = x;
    }
  }
  if (Page.VariantIndex > 0) TakePreviousYearHealth();

  Page.RecalcAllAndAccount();
  PitO.RecalcAll();
  return true;
}

// From 2023: what of last year's health contributions under the flat rate
// was deducted above what was due comes back as 8531.
void PIT36LReturn::TakePreviousYearHealth() {
  const int previous = Page.TaxYear - 1;
  CAmount monthly, annual;
  if (!flat::ReadLinearHealth(Owner, previous, monthly, annual)) return;
  if (!(annual < monthly)) return;
  CAmount deducted = flat::Min(monthly, flat::Zl(kVariants[FormVariantByYear(previous)].healthLimit));
  const std::string text =
      EdekRegKey(1, Owner, "").FindLatestFiled(Symbol(), MakePackedDate(previous, 12, 31), false, nullptr);
  const XmlElemRef root = text.empty() ? XmlElemRef() : ParseXml(text, "Deklaracja", false);
  if (root && root.GetName() == "Deklaracja") {
    PIT36LReturn last(Owner, 0);
    if (last.ReadXml(root, EdekFillerData{}, false)) deducted = last.Page.P(41);
  }
  Page.RefundAddition = flat::Max0(deducted - annual);
}

}  // namespace PIT36L19
