#include "pit36l/edition19/pit36lreturn.h"

#include "base/xml/xmldom.h"
#include "ownertax/yearfigures.h"
#include "pit36l/edition19/variants.h"

namespace PIT36L19 {

PIT36LReturn::PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear)
    : flat::FlatReturn(kEdition, ownerId, taxYear) {
  SetPage(&Page);
}

void PIT36LReturn::FillMore(bool ask, const flat::AdvanceMonths& a) {
  if (ask && a.reliefs != 0) {
    const CAmount x = flat::Min(PitB.GetTotalIncome(), Zloty(flat::kExemptCap));
    const int p = (a.reliefs & 2) ? 23 : (a.reliefs & 4) ? 25 : (a.reliefs & 8) ? 27 : 0;
    if (CAmount() < x && p) Page.P(p) = x;
  }
  if (Page.VariantIndex > 0) TakePreviousYearHealth();
}

// From 2023: what of last year's health contributions under the flat rate
// was deducted above what was due comes back as 8531.
void PIT36LReturn::TakePreviousYearHealth() {
  const int previous = Page.TaxYear - 1;
  CAmount monthly, annual;
  if (!flat::ReadLinearHealth(Owner, previous, monthly, annual)) return;
  if (!(annual < monthly)) return;
  CAmount deducted = flat::Min(monthly, LinearHealthLimit(previous).value_or(CAmount()));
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
